#pragma once

#include "engine/dsp/LinearRamp.h"
#include "engine/dsp/DelayLine.h"
#include "engine/dsp/TapCrossfade.h"
#include "engine/dsp/PeakFollower.h"
#include "engine/dsp/PhaserSweep.h"
#include "engine/dsp/SilenceFloor.h"
#include "engine/dsp/SineBank.h"
#include "engine/RawValues.h"
#include "engine/effects/EffectSpec.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <limits>

/** One voice's mono effect chain: crush, chorus, phaser, delay, reverb and compressor.

    Runs one sample at a time on the audio thread. prepare allocates; configure takes the
    parameter values once per block and ramps towards them over 10 ms; nothing else allocates.
    A chain whose mixes are all at rest goes idle and then only keeps its level follower moving. */
class VoiceEffects
{
public:
    static constexpr int numSpecs = 20;
    static constexpr int numStages = 6;
    using Values = std::array<float, numSpecs>;

    /** Positions in specs, and in every Values array. */
    enum Row
    {
        crushMix, crushBits, crushRate,
        chorusMix, chorusRate, chorusDepth,
        phaserMix, phaserRate, phaserDepth,
        delayMix, delayTime, delayFeedback, delaySync, delayDivision,
        reverbMix, reverbRoom, reverbDamping,
        compressorMix, compressorThreshold, compressorRatio
    };

    enum Stage { crushStage, chorusStage, phaserStage, delayStage, reverbStage, compressorStage };

    /** The chain's parameters, in the order in which the engine hands their values to it. */
    static const std::array<EffectSpec, numSpecs> specs;

    /** Synced delay lengths in beats, indexed by the division value: a sixteenth, an eighth, a
        dotted eighth, a quarter, a half and an eighth triplet. */
    static constexpr float delayBeats[6] = { 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 1.0f / 3.0f };

    /** Sizes the lines for the rate, puts every ramp at its default and empties the chain. */
    void prepare (double newSampleRate);

    /** Takes the block's twenty plain values; reset snaps the ramps instead of ramping. */
    void configure (const Values& values, double bpm, bool reset) noexcept;

    /** One sample through the whole chain, held to -4..4. An idle chain only moves its level
        follower, here where the caller can inline it: most voices run with nothing on. */
    float process (float x) noexcept
    {
        if (idle)
        {
            auto follower = idleFollower();
            const float y = follower.pass (x);
            keep (follower);
            return y;
        }
        return processStages (x);
    }

    /** All that an idle chain does to a sample, as a value that a loop keeps in registers: the
        level follower moves, and the sample is held to -4..4. */
    struct IdleFollower
    {
        float envelope, attack, release;

        float pass (float x) noexcept
        {
            followPeak (envelope, std::abs (x), attack, release);
            return limit (x);
        }
    };

    /** The idle path's follower as it stands; keep hands its moved envelope back. */
    IdleFollower idleFollower() const noexcept { return { envelope, attack, release }; }
    void keep (const IdleFollower& follower) noexcept { envelope = follower.envelope; }

    /** process of an idle chain over n samples in place: the follower's steps, then the limits
        side by side. */
    void passIdleSpan (float* x, int n) noexcept
    {
        auto follower = idleFollower();
        for (int i = 0; i < n; ++i)
            (void) follower.pass (x[i]); // the limit's results are left to the loop below
        keep (follower);
        for (int i = 0; i < n; ++i)
            x[i] = limit (x[i]);
    }

    /** One stage with the given current values; other stage numbers pass x unchanged. */
    float processStage (float x, int stage, const Values& v) noexcept
    {
        switch (stage)
        {
            case crushStage:      return crush (x, v);
            case chorusStage:     return chorus (x, v);
            case phaserStage:     return phaser (x, v);
            case delayStage:      return delay (x, v);
            case reverbStage:     return reverb (x, v);
            case compressorStage: return compressor (x, v);
            default:              return x;
        }
    }

    /** processStage over n samples in place, with values that hold for all of them. */
    void processStageSpan (float* x, int n, int stage, const Values& v) noexcept;

    /** The phaser stage of both channels of a stereo chain over n samples, each with its values.
        Where the two sweeps stand alike (as they do unless one channel ran alone), the sweep is
        worked out once for both. */
    static void phaserSpans (VoiceEffects& left, float* leftSamples, const Values& leftValues, VoiceEffects& right,
                             float* rightSamples, const Values& rightValues, int n) noexcept;

    /** Advances every ramp by one sample and returns the values for this sample. Once the
        ramps have landed the values stay put, so a resting chain copies nothing. */
    const Values& nextValues() noexcept
    {
        if (rampSamplesLeft > 0)
            stepRamps();
        return currentValues;
    }

    /** Empties lines, phases, follower and reverb; ramps and line contents stay. */
    void clear() noexcept;

    /** Partial clears asked for when a styled stereo stage takes over or hands back a stage. */
    void clearChorus() noexcept;
    void clearDelay() noexcept;
    void clearReverb() noexcept;

    bool isIdle() const noexcept { return idle; }

    /** Some value is still on its way to the block's target: nextValues moves with each sample. */
    bool isRamping() const noexcept { return rampSamplesLeft > 0; }

    /** Idle, and the level follower has settled at zero: silence in leaves nothing to do. */
    bool isAsleep() const noexcept { return idle && envelope == 0.0f; }

    /** Idle, and the level follower has fallen under the silence floor. */
    bool isQuiet() const noexcept { return idle && belowSilenceFloor (envelope); }

    /** A sample of silence into an idle chain: the follower falls, and under the silence floor
        it is cleared, since no compressor threshold reaches that low. */
    void feedSilence() noexcept;

    /** The crusher mixes in, or ramps in or out, during the current block. */
    bool crushes() const noexcept
    {
        const auto& mix = ramps[(size_t) crushMix];
        return isMixing (mix.getCurrentValue()) || isMixing (mix.getTargetValue());
    }

    /** x held to -4..4, as x < -4 ? -4 : (x > 4 ? 4 : x) holds it: a NaN passes through. */
    static float limit (float x) noexcept { return std::min (std::max (x, -4.0f), 4.0f); }

    /** A stage runs, here or in a styled stereo stage, only while its mix is above silence. */
    static bool isMixing (float mix) noexcept { return mix > 0.000001f; }

private:
    float processStages (float x) noexcept;
    void stepRamps() noexcept;
    float crush (float x, const Values& v) noexcept;
    void crushSpan (float* x, int n, const Values& v) noexcept;
    void phaserSpan (float* x, int n, const Values& v) noexcept;
    bool sweepsAsPhaser (const VoiceEffects& other, const Values& v, const Values& otherValues) const noexcept;
    static void runPhaser (VoiceEffects* const* channels, float* const* samples, const float* mixes, int numChannels,
                           int n, const Values& v) noexcept;
    void compressorSpan (float* x, int n, const Values& v) noexcept;
    float chorus (float x, const Values& v) noexcept;
    float phaser (float x, const Values& v) noexcept;
    float delay (float x, const Values& v) noexcept;
    float reverb (float x, const Values& v) noexcept;
    float compressor (float x, const Values& v) noexcept;
    void followLevel (float x) noexcept
    {
        followPeak (envelope, std::abs (x), attack, release);
    }

    double sampleRate = 48000.0;
    double chorusPhase = 0.0, phaserPhase = 0.0;
    double crushPhase = 1.0;
    float crushHeld = 0.0f;
    float envelope = 0.0f;
    bool reverbActive = false;
    bool idle = false;
    DelayLine delayLine, chorusLine;
    TapCrossfade delayFade;
    PhaserSweep sweep;
    SineBank<1> chorusSine, phaserSine;
    float phaserState[4] {};
    juce::Reverb reverbUnit;
    std::array<LinearRamp<float>, numSpecs> ramps {};
    Values currentValues {};
    int rampSteps = 0, rampSamplesLeft = 0;
    float attack = 0.0f, release = 0.0f;

    // The crusher's step count follows its bit depth; recomputed only when the depth has moved.
    float crushBitsNow = std::numeric_limits<float>::quiet_NaN(), crushSteps = 1.0f;

    // The threshold gain follows its dB ramp; recomputed only when the ramp has moved.
    float thresholdDb = std::numeric_limits<float>::quiet_NaN(), thresholdGain = 1.0f;
};
