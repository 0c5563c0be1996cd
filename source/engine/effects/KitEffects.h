#pragma once

#include "engine/dsp/LinearRamp.h"
#include "engine/effects/ChainSettings.h"
#include "engine/effects/VoiceEffectChain.h"

#include <array>

/** The kit-wide effect bus on the summed stereo output.

    In order: low cut, high cut, saturation, the voice-style chain with the styled stereo stages,
    a stereo-linked compressor, width, tremolo and trim, all behind a bypass that crossfades over
    10 ms. A bypassed bus keeps running, so its tails are still there when it comes back. */
class KitEffects
{
public:
    /** The bus's plain values for one block. */
    struct Values
    {
        VoiceEffects::Values chain {};          // the voice-style chain; its compressor rows drive the linked compressor
        ExtendedDrumEffects::Values styles {};  // the chain's styled stages
        float lowCutHz = 0.0f, highCutHz = 0.0f;
        float saturation = 0.0f, drive = 0.0f;
        float width = 0.0f, tremoloDepth = 0.0f, tremoloHz = 0.0f;
        float trimDb = 0.0f;
        bool bypass = false;
    };

    void prepare (double newSampleRate);

    /** Takes the block's values; reset snaps every ramp instead of ramping. */
    void configure (const Values& values, double bpm, bool reset) noexcept;

    /** One stereo sample in place. */
    void process (float& leftSample, float& rightSample) noexcept;

    /** Empties the chains, the follower, the tremolo phase and the filters; ramps stay. */
    void clear() noexcept;

    /** Silence has come in while the bus held nothing above the silence floor: its state is
        cleared, and silence costs only the tremolo's time until sound comes in again. */
    bool isAsleep() const noexcept { return asleep; }

    /** Moves the tremolo on through silence while asleep, as processing zeros would. */
    void skipSilence (int numSamples) noexcept;

    /** The bus's voice-style chain: the base stages of each channel and the styled stages. */
    VoiceEffects left, right;
    ExtendedDrumEffects extended;

private:
    VoiceEffectChain chain() noexcept { return { left, right, extended }; }

    /** The bus's own settings, apart from its chain, laid out to be compared bit for bit. */
    static std::array<float, 9> busRow (const Values& values) noexcept;

    bool holdsNoSound() const noexcept;
    void advanceTremolo() noexcept;

    float filter (float x, int channel, float lowCutAmount, float highCutAmount, float lowCutOnNow,
                  float highCutOnNow) noexcept;

    LinearRamp<float> saturation, drive, trim, active, compressorMix, threshold, ratio;
    float envelope = 0.0f;
    float attack = 0.0f, release = 0.0f;
    double sampleRate = 48000.0;
    double tremoloPhase = 0.0;
    bool asleep = false;
    float highCutState[2] {}, lowCutState[2] {};
    LinearRamp<float> lowCutCoefficient, highCutCoefficient, lowCutOn, highCutOn, width, tremoloDepth, tremoloRate;

    // What the bus was last given: a sleeping bus handed the very same settings is left alone.
    ChainSettings givenChain;
    std::array<float, 9> givenBus {};
};
