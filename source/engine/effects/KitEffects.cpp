#include "engine/effects/KitEffects.h"

#include "engine/dsp/FastSine.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/PeakFollower.h"

#include <algorithm>
#include <cmath>

namespace
{
void snapOrRamp (LinearRamp<float>& ramp, float value, bool reset) noexcept
{
    if (reset)
        ramp.setCurrentAndTargetValue (value);
    else
        ramp.setTargetValue (value);
}

float decibelsToGain (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f;
}
} // namespace

void KitEffects::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    left.prepare (sampleRate);
    right.prepare (sampleRate);
    extended.prepare (sampleRate);

    const int steps = (int) std::floor (0.01 * sampleRate);
    for (auto* ramp : { &saturation, &drive, &trim, &active, &compressorMix, &threshold, &ratio, &lowCutCoefficient,
                        &highCutCoefficient, &lowCutOn, &highCutOn, &width, &tremoloDepth, &tremoloRate })
        ramp->reset (steps);

    attack = followerCoefficient (0.005, sampleRate);
    release = followerCoefficient (0.1, sampleRate);
    clear();
}

void KitEffects::configure (VoiceEffects::Values fx, double bpm, float saturationAmount, float driveAmount,
                            float trimDb, bool bypass, bool reset, const FilterAndMotionValues& filterAndMotion,
                            const ExtendedDrumEffects::Values& extendedValues) noexcept
{
    const double lowCutHzValue = filterAndMotion[lowCutHz];
    const double highCutHzValue = filterAndMotion[highCutHz];
    snapOrRamp (lowCutCoefficient, (float) onePoleCoefficient (std::min (0.45 * sampleRate, lowCutHzValue), sampleRate), reset);
    snapOrRamp (highCutCoefficient, (float) onePoleCoefficient (std::min (0.45 * sampleRate, highCutHzValue), sampleRate), reset);
    snapOrRamp (lowCutOn, filterAndMotion[lowCutHz] > 20.01f ? 1.0f : 0.0f, reset);
    snapOrRamp (highCutOn, filterAndMotion[highCutHz] < 19999.0f ? 1.0f : 0.0f, reset);

    snapOrRamp (width, filterAndMotion[stereoWidth], reset);
    snapOrRamp (tremoloDepth, filterAndMotion[tremoloAmount], reset);
    snapOrRamp (tremoloRate, filterAndMotion[tremoloHz], reset);
    snapOrRamp (saturation, saturationAmount, reset);
    snapOrRamp (drive, driveAmount, reset);
    snapOrRamp (trim, decibelsToGain (trimDb), reset);
    snapOrRamp (active, bypass ? 0.0f : 1.0f, reset);

    // The linked compressor below takes over from the chains' own compressor stages.
    snapOrRamp (compressorMix, fx[VoiceEffects::compressorMix], reset);
    snapOrRamp (threshold, decibelsToGain (fx[VoiceEffects::compressorThreshold]), reset);
    snapOrRamp (ratio, fx[VoiceEffects::compressorRatio], reset);
    fx[VoiceEffects::compressorMix] = 0.0f;

    left.configure (fx, bpm, reset);
    right.configure (fx, bpm, reset);
    extended.configure (extendedValues, fx, reset);
}

float KitEffects::filter (float x, int channel, float lowCutAmount, float highCutAmount, float lowCutOnNow,
                          float highCutOnNow) noexcept
{
    x -= lowPass (lowCutState[channel], x, lowCutAmount) * lowCutOnNow;
    return x + (lowPass (highCutState[channel], x, highCutAmount) - x) * highCutOnNow;
}

void KitEffects::process (float& leftSample, float& rightSample) noexcept
{
    const float dryLeft = leftSample, dryRight = rightSample;

    const float amount = saturation.getNextValue();
    const float k = drive.getNextValue();
    const float gain = trim.getNextValue();
    const float on = active.getNextValue();
    const float lowCutAmount = lowCutCoefficient.getNextValue();
    const float highCutAmount = highCutCoefficient.getNextValue();
    const float lowCutOnNow = lowCutOn.getNextValue();
    const float highCutOnNow = highCutOn.getNextValue();

    float l = filter (leftSample, 0, lowCutAmount, highCutAmount, lowCutOnNow, highCutOnNow);
    float r = filter (rightSample, 1, lowCutAmount, highCutAmount, lowCutOnNow, highCutOnNow);

    if (amount > 0.0f)
    {
        const float root = std::sqrt (k);
        l += (std::tanh (k * l) / root - l) * amount;
        r += (std::tanh (k * r) / root - r) * amount;
    }

    extended.process (l, r, left, right);

    followPeak (envelope, std::max (std::abs (l), std::abs (r)), attack, release);
    const float mix = compressorMix.getNextValue();
    const float thresholdGain = threshold.getNextValue();
    const float ratioNow = ratio.getNextValue();
    float compression = 1.0f;
    if (mix > 0.0f && envelope > 1e-10f && envelope > thresholdGain)
        compression = mix * (std::pow (envelope / thresholdGain, 1.0f / ratioNow - 1.0f) - 1.0f) + 1.0f;

    const float w = width.getNextValue();
    if (w != 1.0f)
    {
        const float mid = (l + r) * 0.5f;
        const float side = (l - r) * 0.5f * w;
        l = mid + side;
        r = mid - side;
    }

    const float depth = tremoloDepth.getNextValue();
    const float rate = tremoloRate.getNextValue();
    tremoloPhase += rate / sampleRate;
    tremoloPhase -= std::floor (tremoloPhase);
    if (depth > 0.0f)
    {
        const auto tremoloGain = (float) (1.0 - depth * (0.5 - 0.5 * cosineOfCycles (tremoloPhase)));
        l *= tremoloGain;
        r *= tremoloGain;
    }

    leftSample = dryLeft + (l * compression * gain - dryLeft) * on;
    rightSample = dryRight + (r * compression * gain - dryRight) * on;
}

void KitEffects::clear() noexcept
{
    left.clear();
    right.clear();
    extended.clear();
    envelope = 0.0f;
    tremoloPhase = 0.0;
    std::fill (std::begin (highCutState), std::end (highCutState), 0.0f);
    std::fill (std::begin (lowCutState), std::end (lowCutState), 0.0f);
}
