#pragma once

#include "content/samples/SampleLibrary.h"
#include "content/dice/SoundDiceState.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace soundDice
{
/** What the worker found: a sample per voice (null where none) and the roll's seed. Movable, and
    destructible on any thread. */
struct Prepared
{
    Samples samples {};
    juce::int64 seed = 0;

    Prepared() = default;
    Prepared (Prepared&& other) noexcept : samples (std::move (other.samples)), seed (other.seed) {}
    Prepared& operator= (Prepared&& other) noexcept
    {
        samples = std::move (other.samples);
        seed = other.seed;
        return *this;
    }
};

/** The dice face 1..6 that a finished roll shows: the seed read as an unsigned 64-bit number,
    mod 6, plus 1 (a seed of -1 shows 4). */
constexpr int diceFace (juce::int64 seed) noexcept
{
    return (int) ((juce::uint64) seed % 6u) + 1;
}

/** Limits of one roll: per sample and for all of them together. */
inline constexpr double maxSeconds = 6.0;
inline constexpr juce::int64 maxChannelSamples = 2097152;
inline constexpr juce::int64 budgetBytes = 33554432;
inline constexpr int maxAttempts = 31;

/** The voices that draw from the library, in drawing order: kick, kick 2, snare, snare 2, clap,
    closed hat, open hat, mid tom, perc. The low and high toms take the mid tom's sample; the sub
    kick never gets one. */
inline constexpr int drawOrder[] = { 0, 10, 1, 8, 2, 3, 4, 9, 7 };

/** Whether a catalogue sound fits the voice: a finite duration of at most maxSeconds and above 0,
    and a category (any case) that the voice plays. */
bool suitable (int voice, const SampleLibrary::Entry& entry);

/** The first output of a SplitMix64 generator whose state is the seed. */
juce::uint64 splitMix64 (juce::uint64 seed) noexcept;

/** The roll's random generator: seeded with splitMix64 of the roll's seed. */
juce::Random randomFor (juce::int64 seed) noexcept;

/** The thread "Drum sound dice" that reads the sample library and picks and decodes a sample per
    voice. It touches no processor state; its owner starts it (at low priority), polls done and
    then moves result out. Deleting it cancels an unfinished roll and waits for the thread. */
class Worker : public juce::Thread
{
public:
    /** current: the samples the voices had when the roll started. Does not start the thread. */
    Worker (Samples current, juce::int64 seed);

    /** Asks the thread to exit and waits for it without a time limit. */
    ~Worker() override;

    void run() override;

    /** The picks for a seed: per voice in drawOrder, up to maxAttempts random candidates among the
        suitable entries, each used once per roll, a voice's own current file avoided unless it is
        the last candidate, within the per-sample limits and the roll's byte budget. Asks
        shouldStop before each voice and before each file is opened, and returns what it has when
        told to stop. Reads and decodes files only. */
    static Prepared prepare (const SampleLibrary& library, const Samples& current, juce::int64 seed,
                             const std::function<bool()>& shouldStop);

    const Samples current;
    const juce::int64 seed;

    /** Written by the worker thread only, complete before done turns true (release). */
    Prepared result;
    std::atomic<bool> done { false };
};
} // namespace soundDice
