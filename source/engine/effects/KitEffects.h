#pragma once

#include "engine/effects/ExtendedDrumEffects.h"
#include "engine/dsp/LinearRamp.h"
#include "engine/effects/VoiceEffects.h"

#include <array>

/** The kit-wide effect bus on the summed stereo output.

    In order: low cut, high cut, saturation, the voice-style chain with the styled stereo stages,
    a stereo-linked compressor, width, tremolo and trim, all behind a bypass that crossfades over
    10 ms. A bypassed bus keeps running, so its tails are still there when it comes back. */
class KitEffects
{
public:
    /** The bus's fixed controls besides the chain: low cut, high cut (Hz), width, tremolo depth
        and tremolo rate (Hz). */
    enum FilterAndMotion { lowCutHz, highCutHz, stereoWidth, tremoloAmount, tremoloHz };
    using FilterAndMotionValues = std::array<float, 5>;

    void prepare (double newSampleRate);

    void configure (VoiceEffects::Values fx, double bpm, float saturationAmount, float driveAmount,
                    float trimDb, bool bypass, bool reset, const FilterAndMotionValues& filterAndMotion,
                    const ExtendedDrumEffects::Values& extendedValues) noexcept;

    /** One stereo sample in place. */
    void process (float& leftSample, float& rightSample) noexcept;

    /** Empties the chains, the follower, the tremolo phase and the filters; ramps stay. */
    void clear() noexcept;

    VoiceEffects left, right;
    ExtendedDrumEffects extended;

private:
    float filter (float x, int channel, float lowCutAmount, float highCutAmount, float lowCutOnNow,
                  float highCutOnNow) noexcept;

    LinearRamp<float> saturation, drive, trim, active, compressorMix, threshold, ratio;
    float envelope = 0.0f;
    float attack = 0.0f, release = 0.0f;
    double sampleRate = 48000.0;
    double tremoloPhase = 0.0;
    float highCutState[2] {}, lowCutState[2] {};
    LinearRamp<float> lowCutCoefficient, highCutCoefficient, lowCutOn, highCutOn, width, tremoloDepth, tremoloRate;
};
