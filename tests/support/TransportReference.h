#pragma once

#include <cstdint>
#include <vector>

/** Expected transport values worked out from the musical rules alone, so that tests do not take
    them from the engine they check. Positions are in quarter notes. */
namespace transportReference
{
    /** The unwrapped step holding a position: steps come in pairs, and the second step of each pair
        starts `swing` steps late. */
    int64_t stepOf (double beats, int stepsPerBar, double swing);

    /** A step index wrapped into 0 .. length - 1. */
    int wrap (int64_t step, int length);

    struct StepStart
    {
        int sample;
        int64_t step;
    };

    /** Every sample at which a transport moving from startBeat by beatsPerSample per sample enters
        another step; the first sample always counts (a transport that starts plays its step). */
    std::vector<StepStart> stepStarts (double startBeat, double beatsPerSample, int stepsPerBar, double swing,
                                       int numSamples);

    /** Where the hits of a voice on the given steps become audible: a voice's first sample after
        its trigger is silent, so it sounds from the sample after each step start. */
    std::vector<int> hitOnsets (const std::vector<StepStart>& starts, const std::vector<int>& stepsOn, int length);

    /** The metronome click from its first sample: a sine from phase 0 under an 8 ms exponential decay,
        silent once the envelope has fallen to 1e-5. */
    std::vector<float> click (double frequency, float level, double sampleRate, int numSamples);

    /** Undoes the master stage's tanh, giving the sum that went into it. */
    float beforeMaster (float output, float masterGain);
}

/** The engine's random generator, rebuilt for the tests: xorshift32 with shifts 13, 17 and 5, and
    draws of state × 2^-32 in single precision. */
struct ReferenceXorshift
{
    uint32_t state;

    float draw() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) state * (1.0f / 4294967296.0f);
    }
};
