#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

/** An immutable mono or stereo drum sample, shared as a pointer to const; any thread may read it. */
class DrumSample
{
public:
    /** The played region: frames [start, end). */
    struct Trim
    {
        int32_t start = 0;
        int32_t end = 0;

        /** One 64-bit word, start in the low half, for atomic exchange between threads. */
        uint64_t word() const noexcept { return (uint64_t) (uint32_t) start | ((uint64_t) (uint32_t) end << 32); }
        static Trim fromWord (uint64_t w) noexcept { return { (int32_t) (uint32_t) w, (int32_t) (uint32_t) (w >> 32) }; }

        bool operator== (const Trim& other) const noexcept { return start == other.start && end == other.end; }
        bool operator!= (const Trim& other) const noexcept { return ! operator== (other); }
    };

    struct StereoFrame
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    struct OverviewBin
    {
        float min = 0.0f;
        float max = 0.0f;
    };

    static constexpr int minFrames = 2;
    static constexpr int maxFrames = 11'520'000;
    static constexpr double minRate = 8000.0;
    static constexpr double maxRate = 192000.0;
    static constexpr double maxSeconds = 60.0;
    static constexpr float maxMagnitude = 32.0f;
    static constexpr int maxNameLength = 160;
    static constexpr int overviewBins = 1024;

    /** Half-width of the band-limited reader in source frames; it reads 2 x this many taps. */
    static constexpr int kernelHalfWidth = 16;
    static constexpr int kernelSteps = 128;
    static constexpr int kernelPoints = kernelHalfWidth * kernelSteps + 1;
    static constexpr int kernelTables = 65;

    /** Windowed-sinc tables, one per cutoff from 1/64 to the full band, built once per process. */
    struct Kernel
    {
        float tables[kernelTables][kernelPoints];
    };

    /** True for 1 or 2 channels at 8-192 kHz with 2 frames up to 60 seconds of them; a NaN rate
        fails. Every way in for a sample checks its layout with this before reading any audio. */
    static bool withinLimits (int64_t channels, double rate, int64_t frames) noexcept;

    /** Gives a checked sample its name from the name it came with and its audio: the caller's
        knowledge of known sounds (the factory collection's display names, for one) stays with
        the caller. It returns the name unchanged for a sound it does not know. */
    using Naming = juce::String (*) (const juce::String& name, const juce::AudioBuffer<float>& audio);

    /** A Naming that keeps every name: for audition and validation, where nobody sees the name. */
    static juce::String keepName (const juce::String& name, const juce::AudioBuffer<float>&) { return name; }

    /** Checks and adopts the audio; null with a message in error when it is unfit. The buffer
        must own its data. */
    static std::shared_ptr<const DrumSample> create (juce::AudioBuffer<float> audio, double rate,
                                                     juce::String name, juce::String& error,
                                                     Naming naming = keepName);

    /** Reads WAV, AIFF or FLAC whatever the file's extension. */
    static std::shared_ptr<const DrumSample> import (const juce::File& file, Naming naming, juce::String& error);

    /** The same, asking `cancelled` between stretches of decoding; when it says yes the import
        gives up and returns null with an empty error. */
    static std::shared_ptr<const DrumSample> import (const juce::File& file, Naming naming, juce::String& error,
                                                     const std::function<bool()>& cancelled);

    /** The kit's "Sample" child back into a sample. */
    static std::shared_ptr<const DrumSample> fromTree (const juce::ValueTree& child, Naming naming, juce::String& error);

    /** The "Sample" child that stores this sample for the given voice. */
    juce::ValueTree tree (int voice) const;

    /** What a read needs of its speed, worked out once for as long as the speed holds: the rows
        of the kernel table whose cutoff suits it, and of the next table when it lies between two. */
    struct ReadSpeed
    {
        const float* rows = nullptr;      // SincPhaseRows of the lower table
        const float* nextRows = nullptr;  // and of the next one, read when blend > 0
        const float* sums = nullptr;      // their row sums
        const float* nextSums = nullptr;
        float blend = 0.0f;
        bool unity = false;               // speed 1: a read on a whole frame is that frame

        static ReadSpeed of (double speed) noexcept;
    };

    /** One stereo frame at a fractional source position, band-limited for the speed, with frames
        outside [start, end) counted as silence. Audio thread: no allocation, no lock. */
    StereoFrame read (double position, double speed, int start, int end) const noexcept;

    /** The same for a speed worked out beforehand. */
    StereoFrame read (double position, const ReadSpeed& speed, int start, int end) const noexcept;

    static const Kernel& kernel();

    /** The fewest frames a hit plays, however close the trims lie (a shorter sample plays whole). */
    static constexpr int shortestSpan = 3;

    /** The played region for the start and end handles (fractions of the sample, in any order):
        at least min(frames, shortestSpan) frames long, computed in single precision. */
    static Trim trimFor (int frames, float startHandle, float endHandle) noexcept;

    int frames() const noexcept { return audio.getNumSamples(); }
    int channels() const noexcept { return audio.getNumChannels(); }

    juce::AudioBuffer<float> audio;
    juce::String name;
    double rate = 48000.0;
    float peak = 0.0f;
    std::array<OverviewBin, overviewBins> overview {};

private:
    DrumSample() = default;
};
