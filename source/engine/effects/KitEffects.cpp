/*
 * Runs the summed kit through cuts, saturation, a voice-style effect chain, a linked compressor,
 * width, tremolo, trim and bypass. configure sets the ramps' targets and settles whether the bus
 * runs in full or rests, with just cuts, followers, trim and bypass to do. process and processSpan
 * choose their path by that, and a silent sample that leaves nothing audible behind puts the bus
 * to sleep. prepare comes first, then configure, before sound is run.
 */
#include "engine/effects/KitEffects.h"
#include "engine/SpanLength.h"

#include "engine/dsp/Decibels.h"
#include "engine/dsp/PhaseSteps.h"
#include "engine/dsp/FastSine.h"
#include "engine/dsp/LibraryTanh.h"
#include "engine/dsp/SilenceFloor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void KitEffects::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    chain().prepare (sampleRate);

    const int steps = (int) std::floor (0.01 * sampleRate);
    for (auto* ramp : rampsOf (*this))
        ramp->reset (steps);

    attack = followerCoefficient (0.005, sampleRate);
    release = followerCoefficient (0.1, sampleRate);
    clear();
}

// Lays the bus values out as plain floats, so that configure can compare them bit for bit; a
// struct may carry padding bytes that differ between equal values.
std::array<float, 9> KitEffects::busRow (const Values& values) noexcept
{
    return { values.lowCutHz, values.highCutHz, values.saturation, values.drive, values.width,
             values.tremoloDepth, values.tremoloHz, values.trimDb, values.bypass ? 1.0f : 0.0f };
}

void KitEffects::configure (const Values& values, double bpm, bool reset) noexcept
{
    // Settings given again to a sleeping bus would leave it exactly as it is (its ramps are at
    // rest, or it would not sleep); any change still reaches it in this block.
    const auto bus = busRow (values);
    const bool busRepeats = std::memcmp (bus.data(), givenBus.data(), sizeof bus) == 0;
    givenBus = bus;
    // repeats stands first because it also records the new settings; behind a false condition it
    // would be skipped and the next block compared with stale ones.
    if (givenChain.repeats (values.chain, values.styles, bpm) && busRepeats && ! reset && asleep)
    {
        settleRest(); // the ramps have landed since they were last given a target
        return;
    }

    lowCutCoefficient.snapOrRamp ((float) onePoleCoefficient (std::min (0.45 * sampleRate, (double) values.lowCutHz), sampleRate), reset);
    highCutCoefficient.snapOrRamp ((float) onePoleCoefficient (std::min (0.45 * sampleRate, (double) values.highCutHz), sampleRate), reset);
    // A low cut up to 20.01 Hz or a high cut from 19999 Hz up counts as off. The amount ramps, so
    // a cut coming on blends in instead of clicking.
    lowCutOn.snapOrRamp (values.lowCutHz > 20.01f ? 1.0f : 0.0f, reset);
    highCutOn.snapOrRamp (values.highCutHz < 19999.0f ? 1.0f : 0.0f, reset);

    width.snapOrRamp (values.width, reset);
    tremoloDepth.snapOrRamp (values.tremoloDepth, reset);
    tremoloRate.snapOrRamp (values.tremoloHz, reset);
    saturation.snapOrRamp (values.saturation, reset);
    drive.snapOrRamp (values.drive, reset);
    trim.snapOrRamp (decibelsToGain (values.trimDb), reset);
    active.snapOrRamp (values.bypass ? 0.0f : 1.0f, reset);

    // The linked compressor below takes over from the chains' own compressor stages.
    auto fx = values.chain;
    compressorMix.snapOrRamp (fx[VoiceEffects::compressorMix], reset);
    threshold.snapOrRamp (decibelsToGain (fx[VoiceEffects::compressorThreshold]), reset);
    ratio.snapOrRamp (fx[VoiceEffects::compressorRatio], reset);
    // Zeroed in the copy alone, so the chain does not compress a second time, while givenChain
    // goes on comparing the values as they were given.
    fx[VoiceEffects::compressorMix] = 0.0f;

    chain().configure (fx, values.styles, bpm, reset);

    // A ramp that starts, or a stage that comes on, must run from this sample on.
    settleRest();
    // Must follow settleRest, because holdsNoSound reads resting. A sleeping bus wakes here when,
    // for example, a style was just chosen or a ramp began to move.
    asleep = asleep && holdsNoSound();
}

bool KitEffects::anyRampMoves() const noexcept
{
    for (const auto* ramp : rampsOf (*this))
        if (ramp->isSmoothing())
            return true;
    return false;
}

void KitEffects::settleRest() noexcept
{
    resting = restsNow();
    cutsOff = resting && lowCutOn.getTargetValue() == 0.0f && highCutOn.getTargetValue() == 0.0f;
}

// At rest, saturation, compressor, width and tremolo would leave the sound as it is. The tests
// mirror the ones in beforeChain and afterChain, so a NaN saturation, mix or depth counts as off
// in both.
bool KitEffects::restsNow() const noexcept
{
    return ! anyRampMoves() && left.isIdle() && right.isIdle() && ! extended.isActive()
        && ! (saturation.getTargetValue() > 0.0f) && ! (compressorMix.getTargetValue() > 0.0f)
        && width.getTargetValue() == 1.0f && ! (tremoloDepth.getTargetValue() > 0.0f);
}

// Tells whether the bus could be emptied unheard. A resting bus skips the look at the ramps, as
// rest already rules out their movement.
bool KitEffects::holdsNoSound() const noexcept
{
    if (! left.isQuiet() || ! right.isQuiet() || extended.isActive() || ! belowSilenceFloor (envelope))
        return false;

    if (! resting && anyRampMoves())
        return false;

    for (int channel = 0; channel < 2; ++channel)
        if (! belowSilenceFloor (cuts.low[channel]) || ! belowSilenceFloor (cuts.high[channel]))
            return false;
    return true;
}

// Moves the tremolo on as if the silent samples had been run. A ramping rate has a different step
// at each sample and must be walked through.
void KitEffects::skipSilence (int numSamples) noexcept
{
    if (tremoloRate.isSmoothing())
    {
        for (int i = 0; i < numSamples; ++i)
            advanceTremolo();
        return;
    }

    advanceRestingTremolo (numSamples);
}

void KitEffects::advanceRestingTremolo (int numSamples) noexcept
{
    // A resting rate gives the same step every sample: the quotient once, the same sums after it.
    tremoloPhase = phaseAfterSteps (tremoloPhase, tremoloRate.getTargetValue() / sampleRate, numSamples);
}

[[gnu::always_inline]] inline void KitEffects::filter (CutStates& states, float& l, float& r, float lowCutAmount,
                                                       float highCutAmount, float lowCutOnNow, float highCutOnNow) noexcept
{
    for (int channel : { 0, 1 })
    {
        float& x = channel == 0 ? l : r;
        x -= lowPass (states.low[channel], x, lowCutAmount) * lowCutOnNow;
        x += (lowPass (states.high[channel], x, highCutAmount) - x) * highCutOnNow;
    }
}

KitEffects::RestState KitEffects::restState() const noexcept
{
    return { cuts, left.idleFollower(), right.idleFollower(), envelope, 0.0f, 0.0f };
}

KitEffects::RestSettings KitEffects::restSettings() const noexcept
{
    return { lowCutCoefficient.getTargetValue(), highCutCoefficient.getTargetValue(), lowCutOn.getTargetValue(),
             highCutOn.getTargetValue(), trim.getTargetValue(), active.getTargetValue(), attack, release };
}

void KitEffects::keep (const RestState& state) noexcept
{
    cuts = state.cuts;
    left.keep (state.left);
    right.keep (state.right);
    envelope = state.envelope;
}

// The envelope still tracks the signal, so a compressor turned on later starts from the true
// level. The chain output is noted before trim and bypass, because a style crossfade starts from
// that level.
template <bool cutsAreOff>
[[gnu::always_inline]] inline void KitEffects::restStep (RestState& state, const RestSettings& settings,
                                                         float& leftSample, float& rightSample) noexcept
{
    const float dryLeft = leftSample, dryRight = rightSample;
    float l = dryLeft, r = dryRight;
    if constexpr (cutsAreOff)
    {
        // An off cut passes its input exactly; its state still follows.
        for (int channel : { 0, 1 })
        {
            const float x = channel == 0 ? l : r;
            lowPass (state.cuts.low[channel], x, settings.lowCut);
            lowPass (state.cuts.high[channel], x, settings.highCut);
        }
    }
    else
    {
        filter (state.cuts, l, r, settings.lowCut, settings.highCut, settings.lowCutOn, settings.highCutOn);
    }

    l = state.left.pass (l);
    r = state.right.pass (r);
    state.chainLeft = l;
    state.chainRight = r;
    followPeak (state.envelope, std::max (std::abs (l), std::abs (r)), settings.attack, settings.release);

    leftSample = trimmed (dryLeft, l, settings.trim, settings.on);
    rightSample = trimmed (dryRight, r, settings.trim, settings.on);
}

void KitEffects::passAtRest (float& leftSample, float& rightSample) noexcept
{
    const bool silentIn = leftSample == 0.0f && rightSample == 0.0f;
    extended.takePendingResets (left, right);
    auto state = restState();
    const auto settings = restSettings();
    float l = leftSample, r = rightSample;
    cutsOff ? restStep<true> (state, settings, l, r) : restStep<false> (state, settings, l, r);
    keep (state);
    extended.holdOutput (state.chainLeft, state.chainRight);
    advanceTremolo();
    leftSample = l;
    rightSample = r;
    if (silentIn && holdsNoSound())
        fallAsleep();
}

int KitEffects::passAtRestSpan (float* leftSamples, float* rightSamples, int n) noexcept
{
    return cutsOff ? passAtRestSpanOf<true> (leftSamples, rightSamples, n)
                   : passAtRestSpanOf<false> (leftSamples, rightSamples, n);
}

// Returns how many samples it ran, fewer than n when the bus falls asleep on the way: asleep after
// the 11th of 64, it returns 11 and processSpan carries on from there.
template <bool cutsAreOff>
int KitEffects::passAtRestSpanOf (float* leftSamples, float* rightSamples, int n) noexcept
{
    // Only a sample of silence can put the bus to sleep, so only there does the loop hand its
    // state back and look.
    extended.takePendingResets (left, right);
    auto state = restState();
    const auto settings = restSettings();
    int done = 0;
    bool falls = false;
    while (done < n && ! falls)
    {
        const bool silentIn = leftSamples[done] == 0.0f && rightSamples[done] == 0.0f;
        restStep<cutsAreOff> (state, settings, leftSamples[done], rightSamples[done]);
        ++done;
        if (silentIn)
        {
            keep (state);
            falls = holdsNoSound();
        }
    }

    keep (state);
    // With no sample run, the chain outputs are still the zeros from restState and would wipe the
    // held output.
    if (done > 0)
        extended.holdOutput (state.chainLeft, state.chainRight);
    advanceRestingTremolo (done);
    if (falls)
        fallAsleep();
    return done;
}

[[gnu::always_inline]] inline void KitEffects::beforeChain (float& l, float& r) noexcept
{
    const float amount = saturation.getNextValue();
    const float k = drive.getNextValue();
    filter (cuts, l, r, lowCutCoefficient.getNextValue(), highCutCoefficient.getNextValue(), lowCutOn.getNextValue(),
            highCutOn.getNextValue());

    if (amount > 0.0f)
    {
        // Dividing by the root of the drive takes back part of its gain: at a drive of 4 quiet
        // sound is doubled, and loud sound levels off at 0.5.
        const float root = std::sqrt (k);
        l += (libraryTanh (k * l) / root - l) * amount;
        r += (libraryTanh (k * r) / root - r) * amount;
    }
}

[[gnu::always_inline]] inline void KitEffects::afterChain (float dryLeft, float dryRight, float& l, float& r) noexcept
{
    // One envelope follows the louder channel and one gain serves both, so compression does not
    // shift the stereo image. It is measured before width and tremolo, which therefore do not
    // drive it.
    followPeak (envelope, std::max (std::abs (l), std::abs (r)), attack, release);
    const float mix = compressorMix.getNextValue();
    const float thresholdGain = threshold.getNextValue();
    const float ratioNow = ratio.getNextValue();
    float compression = 1.0f;
    // With the envelope at 4 times the threshold and a ratio of 4, the power gives 4^-0.75, about
    // 0.354; a mix of 0.5 makes the gain about 0.677.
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
    advanceTremolo();
    if (depth > 0.0f)
    {
        const auto tremoloGain = (float) (1.0 - depth * (0.5 - 0.5 * cosineOfCycles (tremoloPhase)));
        l *= tremoloGain;
        r *= tremoloGain;
    }

    const float gain = trim.getNextValue();
    const float on = active.getNextValue();
    l = trimmed (dryLeft, l * compression, gain, on);
    r = trimmed (dryRight, r * compression, gain, on);
}

void KitEffects::process (float& leftSample, float& rightSample) noexcept
{
    if (resting && ! asleep)
        passAtRest (leftSample, rightSample);
    else
        processInFull (leftSample, rightSample);
}

void KitEffects::processSpan (float* leftSamples, float* rightSamples, int n) noexcept
{
    if (resting)
    {
        // Asleep, a sample at a time until sound wakes it; awake, in one loop until it sleeps.
        for (int i = 0; i < n;)
        {
            if (asleep)
            {
                processInFull (leftSamples[i], rightSamples[i]);
                ++i;
            }
            else
                i += passAtRestSpan (leftSamples + i, rightSamples + i, n - i);
        }
        return;
    }

    // Awake, styled and with no value of the chain ramping: the chain cannot fall asleep or
    // change its stages within the span, so it runs over the span between the bus's own steps.
    if (asleep || resting || ! chain().spansStereo())
    {
        for (int i = 0; i < n; ++i)
            process (leftSamples[i], rightSamples[i]);
        return;
    }

    // The dry copies live in fixed arrays, so a longer span is cut into pieces. beforeChain and
    // afterChain share no ramp or state, so running each in its own loop gives the same samples as
    // taking turns.
    float dryLeft[longestSpan], dryRight[longestSpan];
    for (int from = 0; from < n; from += longestSpan)
    {
        const int count = std::min (longestSpan, n - from);
        float* l = leftSamples + from;
        float* r = rightSamples + from;
        for (int i = 0; i < count; ++i)
        {
            dryLeft[i] = l[i];
            dryRight[i] = r[i];
            beforeChain (l[i], r[i]);
        }
        chain().processStereoSpan (l, r, count);
        for (int i = 0; i < count; ++i)
            afterChain (dryLeft[i], dryRight[i], l[i], r[i]);
    }
}

void KitEffects::processInFull (float& leftSample, float& rightSample) noexcept
{
    const float dryLeft = leftSample, dryRight = rightSample;
    const bool silentIn = dryLeft == 0.0f && dryRight == 0.0f;
    // Asleep, silence costs just a tremolo step, and the zero samples stay as they are. The first
    // sound wakes the bus and is itself processed, through the short path if the bus rests.
    if (asleep)
    {
        if (silentIn)
        {
            advanceTremolo();
            return;
        }
        asleep = false;
        if (resting)
        {
            passAtRest (leftSample, rightSample);
            return;
        }
    }

    float l = dryLeft, r = dryRight;
    beforeChain (l, r);
    chain().processStereo (l, r);
    afterChain (dryLeft, dryRight, l, r);
    leftSample = l;
    rightSample = r;

    if (silentIn && holdsNoSound())
        fallAsleep();
}

// Called once holdsNoSound has agreed, so what is dropped from the envelope and the cuts lies
// below the silence floor.
void KitEffects::fallAsleep() noexcept
{
    envelope = 0.0f;
    cuts = {};
    left.feedSilence();
    right.feedSilence();
    asleep = true;
}

void KitEffects::clear() noexcept
{
    chain().clear();
    asleep = false;
    envelope = 0.0f;
    tremoloPhase = 0.0;
    cuts = {};
}
