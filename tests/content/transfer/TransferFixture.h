#pragma once

#include "content/transfer/SampleTransfer.h"

#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** An answer of the upload server as a client sees it. */
struct TransferResponse
{
    int code = 0;          // 0: no answer at all
    std::string head;      // status line and headers
    std::string body;
    juce::String message;  // the body's JSON string, when it is one

    static TransferResponse parse (const std::string& bytes);
    juce::String header (const juce::String& name) const;
};

/** WAV files built byte by byte, so that they may break the rules the audio writers keep. */
namespace wavBytes
{
/** 16-bit PCM; every frame differs with the seed. */
std::string pcm (int channels, int rate, int frames, int seed = 0);

/** Mono 32-bit float with these values. */
std::string floats (const std::vector<float>& values, int rate = 22050);
} // namespace wavBytes

/** A server on the loopback interface with an inbox of its own in a temporary sample library,
    short waits, and a clock the test may drive. */
struct TransferFixture : ::testing::Test
{
    /** A memory-backed folder where the system has a roomy one: the server syncs every file it
        writes to the disk, and the tests are about the server, not the disk's speed. */
    static juce::File scratchParent();

    testAudio::Folder folder { scratchParent() };
    juce::File library = folder.file ("Sample Library");
    juce::File inbox = library.getChildFile ("Wi-Fi Imports");

    /** The server's clock in milliseconds while manualClock is set; else the real one. */
    std::atomic<double> clockMs { 0.0 };
    bool manualClock = false;

    std::unique_ptr<SampleTransfer> server;
    int port = 0;

    void TearDown() override { server.reset(); }

    /** Waits short enough for the tests; nothing in them waits for a deadline unless it means to.
        The inbox lock keeps its usual wait, under the name of inboxLockName(). */
    SampleTransfer::Options options();

    /** The inbox lock of this test binary's shard: the machine-wide lock is shared with every
        process on the machine, and another shard's or another build's uploads holding it would
        make the tests here wait or be refused as busy. */
    static juce::String inboxLockName();

    /** Makes and starts a server (localOnly); fails the test when it does not start. */
    void start (SampleTransfer::Options chosen);
    void start() { start (options()); }

    juce::String host() const { return "127.0.0.1:" + juce::String (port); }
    juce::String code() const { return server->accessCode; }

    /** A request head: the request line, Host, the extra lines, the blank line. */
    std::string head (const std::string& requestLine, const std::string& extraLines = {}) const;

    /** The head of an upload of length bytes, with the current code unless another is given. */
    std::string uploadHead (const juce::String& name, const juce::String& category, juce::int64 length,
                            const std::string& extraLines = {}) const;

    /** Sends the bytes, closes the writing side and reads the answer. */
    TransferResponse exchange (const std::string& request, const char* fromAddress = "127.0.0.1") const;

    /** curl with its arguments plus the server's address path; the answer. */
    TransferResponse curl (const juce::StringArray& arguments, const juce::String& path) const;

    /** An upload of the file with curl; code: the access code to send (the current one when unset). */
    TransferResponse curlUpload (const juce::File& file, const juce::String& name, const juce::String& category,
                                 const juce::String* code = nullptr) const;

    /** Writes the bytes to a file among the files sent. */
    juce::File sentFile (const juce::String& fileName, const std::string& bytes) const;

    /** A short WAV of the given length, whose content differs with seed; its bytes in the file. */
    juce::File sampleFile (const juce::String& fileName, int seed = 0, int frames = 2205,
                           testAudio::Format format = testAudio::Format::wav) const;

    /** Every file and folder of the test's folder (hidden ones included, the files sent left out)
        with its content; equal snapshots mean nothing was written anywhere. */
    std::map<juce::String, juce::MemoryBlock> snapshot() const;

    /** The inbox's catalogue records; empty when there is no catalogue. */
    juce::Array<juce::var> records() const;
};
