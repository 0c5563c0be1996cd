#pragma once

#include "engine/samples/DrumSample.h"
#include "engine/stores/HandOver.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** Auditions a sample file through its own voice, decoded on a loader thread.

    The editor asks for a file or for silence on the message thread; every request and every stop
    gets a new number, and only the newest counts. The loader decodes the newest file and hands it
    to the audio thread as an immutable packet, which plays once, crossfaded over 2 ms whenever the
    request number changes. */
class SamplePreview
{
public:
    /** What the loader hands to the audio thread. */
    struct Packet
    {
        std::shared_ptr<const DrumSample> sample; // null = silence
        juce::int64 request = 0;
        int voice = -1;
    };

    /** What the audio thread plays from during one block: the packet it took at the block start. */
    struct Read
    {
        const Packet* packet = nullptr;
    };

    SamplePreview();
    ~SamplePreview();

    SamplePreview (const SamplePreview&) = delete;
    SamplePreview& operator= (const SamplePreview&) = delete;

    juce::String getThreadName() const;
    bool isThreadRunning() const;

private:
    /** The part of the preview that its loader thread shares. A loader still decoding when the
        preview goes away keeps it alive and finishes on its own, so that the destructor never
        waits for a decode longer than a short bound. */
    struct Loader
    {
        /** The loader thread's loop, until `exiting`. */
        void run();

        mutable juce::CriticalSection lock;
        juce::WaitableEvent wake;
        juce::File path;
        int voice = -1;
        juce::String error;

        std::atomic<juce::int64> requested { 0 }, completed { 0 };
        HandOver<Packet> packets { std::make_unique<Packet>() };

        std::atomic<bool> exiting { false };
    };

    class LoaderThread;

    std::shared_ptr<Loader> loader = std::make_shared<Loader>();
    std::unique_ptr<LoaderThread> thread;

public:
    //==============================================================================
    // Message thread

    /** Asks for a file to be auditioned on a voice; returns the request's number. Starts the
        loader thread on first use. */
    juce::int64 request (const juce::File& file, int voice);

    /** Asks for silence; the sound fades out over 2 ms. */
    void stop();

    /** The message of the newest finished load; empty when it succeeded. */
    juce::String lastError() const;

    /** Number of the newest request or stop. */
    std::atomic<juce::int64>& requested = loader->requested;
    /** Number of the newest request the loader has finished; idle when not below `requested`. */
    std::atomic<juce::int64>& completed = loader->completed;

    //==============================================================================
    // Audio thread

    /** Block start: takes the newest packet for the block. */
    Read acquire() noexcept { return { loader->packets.acquire() }; }

    /** The packet of the current block; no packet outside a block. */
    Read held() const noexcept { return { loader->packets.held() }; }

    /** Block end: the loader may free the packet from now on. */
    void release() noexcept { loader->packets.release(); }

    struct Frame
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    /** The next output frame at the host rate, at most ±0.25 before the voice's level and pan. */
    Frame next (const Read& read, double hostRate) noexcept;

    /** Audio thread: next() would give silence for the whole block, and nothing new was asked
        for; a request that comes during the block starts with the next one. */
    bool isSilent (const Read& read) const noexcept;

    /** Silences the audition in progress, and its packet should it arrive later, at once. */
    void silence() noexcept;

    /** The voice the playing audition was requested for; -1 = none. */
    int playingVoice() const noexcept { return voiceOfPlaying; }

private:
    // Audio thread only.
    juce::int64 seenRequest = 0, playingRequest = 0, silencedRequest = 0;
    double position = 0.0;
    int voiceOfPlaying = -1;
    int fadeRemaining = 0;
    Frame lastOutput, fadeFrom;
};
