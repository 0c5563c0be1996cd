/*
 * Runs an upload server for the tests and speaks to it as a client. start() builds the server on
 * the test's own inbox and reads the port it was given; head() and uploadHead() then build raw
 * requests, which exchange() sends over a socket, while curl() and curlUpload() let the real tool
 * write them. Both ways end in TransferResponse::parse(). The rest makes files to send, byte by
 * byte or through the audio writers, and reads back what the server left on disk.
 */
#include "TransferFixture.h"

#include "RawClient.h"

#include "content/samples/SampleCatalogue.h"

#include <cstring>

namespace wavBytes
{
namespace
{
// WAV numbers are little-endian, so the low byte goes first. A negative sample comes out in two's
// complement: -10000 is 0xd8f0 and is written as f0 d8.
void put16 (std::string& out, int value)
{
    out.push_back ((char) (value & 0xff));
    out.push_back ((char) ((value >> 8) & 0xff));
}

void put32 (std::string& out, juce::uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back ((char) ((value >> shift) & 0xff));
}

// Writes the 44 bytes that stand before the samples of a plain WAV file. Nothing is checked, so a
// caller may describe data that does not match what it appends.
std::string header (int format, int channels, int rate, int bits, juce::uint32 dataBytes)
{
    std::string out ("RIFF");
    // The RIFF size leaves out its own eight bytes: 44 - 8 = 36, plus the data. For 300 mono
    // frames of 16 bits that is 36 + 600 = 636.
    put32 (out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32 (out, 16);
    put16 (out, format);
    put16 (out, channels);
    put32 (out, (juce::uint32) rate);
    // Bytes per second, then bytes per frame. At 22050 Hz in 16-bit mono these are 44100 and 2.
    put32 (out, (juce::uint32) (rate * channels * bits / 8));
    put16 (out, channels * bits / 8);
    put16 (out, bits);
    out += "data";
    put32 (out, dataBytes);
    return out;
}
} // namespace

std::string pcm (int channels, int rate, int frames, int seed)
{
    auto out = header (1, channels, rate, 16, (juce::uint32) (frames * channels * 2));
    // Gives values from -10000 to 9999 as long as the seed is not negative. The first sample for
    // seed 1 is 101 - 10000 = -9899. Since 101 shares no factor with 20000, seeds less than 20000
    // apart start with different samples and so give different files.
    for (int f = 0; f < frames; ++f)
        for (int ch = 0; ch < channels; ++ch)
            put16 (out, (f * 37 + seed * 101 + ch * 7) % 20000 - 10000);
    return out;
}

std::string floats (const std::vector<float>& values, int rate)
{
    // Format 3 is IEEE float, against 1 for integer PCM above.
    auto out = header (3, 1, rate, 32, (juce::uint32) (values.size() * 4));
    for (float value : values)
    {
        juce::uint32 bits;
        // Copies the bit pattern unchanged, so infinities, NaN and values beyond full scale reach
        // the file as given.
        std::memcpy (&bits, &value, sizeof (bits));
        put32 (out, bits);
    }
    return out;
}
} // namespace wavBytes

TransferResponse TransferResponse::parse (const std::string& bytes)
{
    TransferResponse response;
    const auto end = bytes.find ("\r\n\r\n");
    // Without the blank line that ends the headers the answer counts as none, and code stays 0.
    if (end == std::string::npos)
        return response;

    response.head = bytes.substr (0, end);
    response.body = bytes.substr (end + 4);

    const auto statusLine = juce::String (response.head.substr (0, response.head.find ("\r\n")));
    // "HTTP/1.1 200 OK" splits into three tokens and the second becomes 200. With fewer tokens the
    // index yields an empty string, which reads as 0.
    response.code = juce::StringArray::fromTokens (statusLine, " ", "")[1].getIntValue();

    // Text that is no JSON, such as the page, parses to a void var and leaves message empty. JSON
    // of another type does the same.
    const auto json = juce::JSON::fromString (juce::String::fromUTF8 (response.body.data(), (int) response.body.size()));
    if (json.isString())
        response.message = json.toString();
    return response;
}

juce::String TransferResponse::header (const juce::String& name) const
{
    // Gives the first line that matches, or an empty string. Only the first colon splits, so
    // values may contain colons themselves; the status line has none and matches no header name.
    for (const auto& line : juce::StringArray::fromLines (juce::String::fromUTF8 (head.data(), (int) head.size())))
        if (line.upToFirstOccurrenceOf (":", false, false).equalsIgnoreCase (name))
            return line.fromFirstOccurrenceOf (":", false, false).trim();
    return {};
}

juce::File TransferFixture::scratchParent()
{
    const juce::File memory ("/dev/shm");
    // Asks for more than 1 GiB free, so that the large uploads do not fill a small memory disk.
    const bool roomy = memory.isDirectory() && memory.hasWriteAccess() && memory.getBytesFreeOnVolume() > ((juce::int64) 1 << 30);
    return roomy ? memory : juce::File::getSpecialLocation (juce::File::tempDirectory);
}

SampleTransfer::Options TransferFixture::options()
{
    SampleTransfer::Options chosen;
    chosen.headMs = 3000;
    chosen.bodyMs = 5000;
    chosen.drainMs = 2000;
    chosen.waitStepMs = 10;
    chosen.lockName = inboxLockName();
    // The lambda keeps a pointer to this fixture, so a server made with these options has to be
    // gone before the fixture is. clockMs is atomic because a test may move it while server
    // threads read it.
    chosen.clock = [this] { return manualClock ? clockMs.load() : juce::Time::getMillisecondCounterHiRes(); };
    return chosen;
}

juce::String TransferFixture::inboxLockName()
{
    // One name per build and shard keeps the number of lock files the system keeps small.
    const auto binary = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    // Shards of one binary run side by side and would otherwise share a lock. An unsharded run has
    // no such variable and uses "all".
    const auto shard = juce::SystemStats::getEnvironmentVariable ("GTEST_SHARD_INDEX", "all");
    return juce::String (InboxLock::name) + "-test-" + juce::String::toHexString (binary.hashCode64()) + "-" + shard;
}

void TransferFixture::start (SampleTransfer::Options chosen)
{
    server = std::make_unique<SampleTransfer> (inbox, std::move (chosen));
    juce::String error;
    ASSERT_TRUE (server->start (error, true)) << error;
    port = server->addresses().fromLastOccurrenceOf (":", false, false).getIntValue();
    ASSERT_GT (port, 0);
}

std::string TransferFixture::head (const std::string& requestLine, const std::string& extraLines) const
{
    // Each extra line has to bring its own line end; the last one added here is the blank line
    // that closes the head.
    return requestLine + "\r\nHost: " + host().toStdString() + "\r\n" + extraLines + "\r\n";
}

std::string TransferFixture::uploadHead (const juce::String& name, const juce::String& category, juce::int64 length,
                                         const std::string& extraLines) const
{
    // The length is declared as given and not measured, so a test can announce more or less than
    // it sends. The name is percent-escaped, which turns "Big Kick" into "Big%20Kick" and keeps
    // the header plain ASCII.
    return head ("POST /upload HTTP/1.1",
                 "Authorization: Bearer " + code().toStdString() + "\r\n"
                 "X-Zure-Filename: " + juce::URL::addEscapeChars (name, true).toStdString() + "\r\n"
                 "X-Zure-Category: " + category.toStdString() + "\r\n"
                 "Content-Length: " + std::to_string (length) + "\r\n" + extraLines);
}

TransferResponse TransferFixture::exchange (const std::string& request, const char* fromAddress) const
{
    RawClient client (port, fromAddress);
    EXPECT_TRUE (client.connected());
    client.send (request);
    // Ends the request for a server still waiting for bytes, while the other direction stays open
    // for the answer.
    client.closeWriting();
    return TransferResponse::parse (client.receiveAll().bytes);
}

TransferResponse TransferFixture::curl (const juce::StringArray& arguments, const juce::String& path) const
{
    // With --include curl prints the headers before the body, the form parse() needs. There is no
    // --fail, so a 4xx answer still exits with 0 and can be examined.
    juce::StringArray command { "curl", "--silent", "--show-error", "--max-time", "30", "--include",
                                "--header", "Expect:" }; // no wait for "100 Continue", which the server never sends
    command.addArray (arguments);
    command.add ("http://" + host() + path);

    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "curl did not start";
        return {};
    }
    // Reading to the end comes before asking for the exit code, since curl has one only after it
    // has finished.
    const auto output = process.readAllProcessOutput();
    EXPECT_EQ (process.getExitCode(), 0u) << output;
    return TransferResponse::parse (output.toStdString());
}

TransferResponse TransferFixture::curlUpload (const juce::File& file, const juce::String& name,
                                              const juce::String& category, const juce::String* accessCode) const
{
    // --data-binary makes the request a POST and sends the file unaltered; the @ tells curl to
    // read a file and not to send the path as text.
    return curl ({ "--header", "Authorization: Bearer " + (accessCode != nullptr ? *accessCode : code()),
                   "--header", "X-Zure-Filename: " + juce::URL::addEscapeChars (name, true),
                   "--header", "X-Zure-Category: " + category,
                   "--header", "Content-Type: application/octet-stream",
                   "--data-binary", "@" + file.getFullPathName() },
                 "/upload");
}

juce::File TransferFixture::sentFile (const juce::String& fileName, const std::string& bytes) const
{
    // Source files live under "sent", the one folder that snapshot() passes over.
    const auto file = folder.file ("sent").getChildFile (fileName);
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    return file;
}

juce::File TransferFixture::sampleFile (const juce::String& fileName, int seed, int frames, testAudio::Format format) const
{
    const auto file = folder.file ("sent").getChildFile (fileName);
    file.getParentDirectory().createDirectory();
    // The seed changes the tone slightly, 0.01 for seed 0 and 0.011 for seed 10, so that different
    // seeds give different bytes and hashes. The default 2205 frames last 0.1 seconds.
    EXPECT_TRUE (testAudio::write (file, testAudio::sine (1, frames, 0.01 + 0.0001 * seed), 22050.0, format, 16));
    return file;
}

std::map<juce::String, juce::MemoryBlock> TransferFixture::snapshot() const
{
    std::map<juce::String, juce::MemoryBlock> files;
    const auto sent = folder.file ("sent");
    for (const auto& entry : juce::RangedDirectoryIterator (folder.root, true, "*", juce::File::findFilesAndDirectories))
    {
        // Leaves out the folder itself too; otherwise a file written to send after the first
        // snapshot would look like a change.
        if (entry.getFile().isAChildOf (sent) || entry.getFile() == sent)
            continue;

        juce::MemoryBlock content;
        // Folders go in with empty content, so even a new empty folder makes two snapshots differ.
        if (! entry.isDirectory())
            entry.getFile().loadFileAsData (content);
        files[entry.getFile().getRelativePathFrom (folder.root)] = content;
    }
    return files;
}

juce::Array<juce::var> TransferFixture::records() const
{
    const auto loaded = SampleCatalogue::load (inbox.getChildFile (SampleCatalogue::fileName));
    if (loaded.status != SampleCatalogue::Status::ok)
        return {};
    // getArray() gives null for anything but an array, so this relies on load() answering ok only
    // when "samples" is one.
    return *loaded.root["samples"].getArray();
}
