#include "engine/effects/VoiceEffects.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/WideVectors.h"
#include "engine/SpanLength.h"

const std::array<EffectSpec, VoiceEffects::numSpecs> VoiceEffects::specs { {
    { "fxCrush",         "Crush mix",             0.0f,   1.0f,     0.0f,     1.0f },
    { "fxBits",          "Bit depth",             4.0f,   16.0f,    12.0f,    1.0f },
    { "fxRate",          "Crush sample rate",     500.0f, 48000.0f, 12000.0f, 0.4f },
    { "fxChorus",        "Chorus mix",            0.0f,   1.0f,     0.0f,     1.0f },
    { "fxChorusRate",    "Chorus rate",           0.05f,  5.0f,     0.7f,     0.5f },
    { "fxChorusDepth",   "Chorus depth",          0.0f,   1.0f,     0.4f,     1.0f },
    { "fxPhaser",        "Phaser mix",            0.0f,   1.0f,     0.0f,     1.0f },
    { "fxPhaserRate",    "Phaser rate",           0.05f,  5.0f,     0.4f,     0.5f },
    { "fxPhaserDepth",   "Phaser depth",          0.0f,   1.0f,     0.5f,     1.0f },
    { "fxDelay",         "Delay mix",             0.0f,   0.8f,     0.0f,     1.0f },
    { "fxDelayTime",     "Delay time",            0.01f,  2.0f,     0.25f,    0.4f },
    { "fxFeedback",      "Delay feedback",        0.0f,   0.85f,    0.3f,     1.0f },
    { "fxDelaySync",     "Delay sync",            0.0f,   1.0f,     1.0f,     1.0f },
    { "fxDivision",      "Delay division",        0.0f,   5.0f,     1.0f,     1.0f },
    { "fxReverb",        "Reverb mix",            0.0f,   0.8f,     0.0f,     1.0f },
    { "fxRoom",          "Room size",             0.0f,   0.95f,    0.5f,     1.0f },
    { "fxDamping",       "Reverb damping",        0.0f,   1.0f,     0.5f,     1.0f },
    { "fxCompressor",    "Compressor mix",        0.0f,   1.0f,     0.0f,     1.0f },
    { "fxThreshold",     "Compressor threshold", -48.0f,  0.0f,    -24.0f,    1.0f },
    { "fxRatio",         "Compressor ratio",      1.0f,   12.0f,    4.0f,     1.0f },
} };

#include "engine/dsp/AllPass.h"
#include "engine/dsp/Decibels.h"
#include "engine/dsp/ChoiceIndex.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr double rampSeconds = 0.01;
constexpr int mixRows[] = { VoiceEffects::crushMix, VoiceEffects::chorusMix, VoiceEffects::phaserMix,
                            VoiceEffects::delayMix, VoiceEffects::reverbMix, VoiceEffects::compressorMix };

/** The room's settings: wet only, at a third, full width. */
juce::Reverb::Parameters roomSettings (float roomSize, float damping) noexcept
{
    juce::Reverb::Parameters parameters;
    parameters.roomSize = roomSize;
    parameters.damping = damping;
    parameters.wetLevel = 1.0f / 3.0f;
    parameters.dryLevel = 0.0f;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
    return parameters;
}

/** A stretch of stage samples runs in the 256-bit build where the processor has it; a single
    sample (the mono chain's) stays in the plain code, inline. */
bool takesWideBuild (int n) noexcept
{
    return n > 1 && wideVectorsAvailable();
}

/** The phaser's two loops over a stretch, as plain code and built for 256-bit vectors; both do
    the same arithmetic in the same order. */
namespace phaserStretch
{
/** The coefficients of `count` samples on from `phase`; returns the phase after them. */
[[gnu::always_inline]] inline double sweep (SineBank<1>& sine, const PhaserSweep& table, double phase, double step,
                                            double depth, float* coefficients, int count) noexcept
{
    int rotations = sine.rotationsAhead (step); // the calls that only rotate
    for (int j = 0; j < count; ++j)
    {
        phase = wrappedPhase (phase + step);
        const auto& sines = rotations-- > 0 ? sine.rotate() : sine.at (phase, step);
        coefficients[j] = table.coefficientAt (sines[0] * depth);
    }
    return phase;
}

/** The four sections over a stretch in place, each sample with its own coefficient. */
[[gnu::always_inline]] inline void filter (float (&state)[4], const float* coefficients, float* samples, int count,
                                           float mix) noexcept
{
    float s0 = state[0], s1 = state[1], s2 = state[2], s3 = state[3];
    for (int j = 0; j < count; ++j)
    {
        const float a = coefficients[j];
        float y = samples[j];
        y = allPassSection (s0, y, a);
        y = allPassSection (s1, y, a);
        y = allPassSection (s2, y, a);
        y = allPassSection (s3, y, a);
        samples[j] = samples[j] + (y - samples[j]) * mix * 0.5f;
    }
    state[0] = s0;
    state[1] = s1;
    state[2] = s2;
    state[3] = s3;
}

#if ZURE_WIDE_VECTORS
[[gnu::target ("avx2")]] double sweepWide (SineBank<1>& sine, const PhaserSweep& table, double phase, double step,
                                           double depth, float* coefficients, int count) noexcept
{
    return sweep (sine, table, phase, step, depth, coefficients, count);
}

[[gnu::target ("avx2")]] void filterWide (float (&state)[4], const float* coefficients, float* samples, int count,
                                          float mix) noexcept
{
    filter (state, coefficients, samples, count, mix);
}
#endif
} // namespace phaserStretch

/** The crusher's loop, as plain code and built for 256-bit vectors; both do the same arithmetic in
    the same order. */
namespace crushStretch
{
/** The crusher's state, held by the chain. */
struct Crusher
{
    double& phase;
    float& held;
    float& bitsNow;
    float& steps;
};

/** Holds each sample that the crush rate's phase wraps on, rounded to the bit depth's steps, and
    mixes the held samples into the stretch in place. */
[[gnu::always_inline]] inline void crush (const Crusher& crusher, double advance, float bits, float mix, float* x,
                                          int n) noexcept
{
    double phase = crusher.phase;
    float held = crusher.held;
    for (int i = 0; i < n; ++i)
    {
        phase += advance;
        if (phase >= 1.0)
        {
            phase -= std::floor (phase);
            if (bits != crusher.bitsNow)
            {
                crusher.bitsNow = bits;
                crusher.steps = std::exp2 (bits - 1.0f);
            }
            held = std::round (x[i] * crusher.steps) / crusher.steps;
        }
        x[i] = x[i] + (held - x[i]) * mix;
    }
    crusher.phase = phase;
    crusher.held = held;
}

#if ZURE_WIDE_VECTORS
[[gnu::target ("avx2")]] void crushWide (const Crusher& crusher, double advance, float bits, float mix, float* x,
                                         int n) noexcept
{
    crush (crusher, advance, bits, mix, x, n);
}
#endif
} // namespace crushStretch

/** The compressor's loop, as plain code and built for 256-bit vectors; both do the same
    arithmetic in the same order. */
namespace compressorStretch
{
struct Settings
{
    float attack, release, threshold, exponent, mix;
};

/** The level follower and the gain it sets over a stretch in place. */
[[gnu::always_inline]] inline void compress (const Settings& settings, float& envelope, float* x, int n) noexcept
{
    float level = envelope;
    for (int i = 0; i < n; ++i)
    {
        followPeak (level, std::abs (x[i]), settings.attack, settings.release);
        float gain = 1.0f;
        if (level > 1e-10f && level > settings.threshold)
            gain = std::pow (level / settings.threshold, settings.exponent);
        x[i] = x[i] * ((gain - 1.0f) * settings.mix + 1.0f);
    }
    envelope = level;
}

#if ZURE_WIDE_VECTORS
[[gnu::target ("avx2")]] void compressWide (const Settings& settings, float& envelope, float* x, int n) noexcept
{
    compress (settings, envelope, x, n);
}
#endif
} // namespace compressorStretch
} // namespace

void VoiceEffects::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    sweep.prepare (sampleRate);
    delayLine.allocate ((std::size_t) std::floor (2.1 * sampleRate) + 3);
    chorusLine.allocate ((std::size_t) std::floor (0.05 * sampleRate) + 3);

    // Parameters before the rate, so that the rate change snaps the reverb's own gain ramps.
    reverbUnit.setParameters (roomSettings (specs[reverbRoom].defaultValue, specs[reverbDamping].defaultValue));
    reverbUnit.setSampleRate (sampleRate);

    attack = followerCoefficient (0.005, sampleRate);
    release = followerCoefficient (0.1, sampleRate);

    chorusSine.setLayout ({ 1.0 }, { 0.0 });
    phaserSine.setLayout ({ 1.0 }, { 0.0 });
    rampSteps = (int) std::floor (rampSeconds * sampleRate);
    rampSamplesLeft = 0;
    for (int r = 0; r < numSpecs; ++r)
    {
        // The delay time jumps; the delay crossfades its taps over the ramp length instead.
        ramps[(size_t) r].reset (r == delayTime ? 0 : rampSteps);
        ramps[(size_t) r].setCurrentAndTargetValue (specs[(size_t) r].defaultValue);
        currentValues[(size_t) r] = specs[(size_t) r].defaultValue;
    }
    delayFade.prepare (rampSteps);

    clear();
}

void VoiceEffects::configure (const Values& values, double bpm, bool reset) noexcept
{
    auto targets = values;
    if (isOn (values[delaySync]))
    {
        const float seconds = delayBeats[choiceIndex (values[delayDivision], 5)] * (float) (60.0 / bpm);
        targets[delayTime] = seconds < 0.01f ? 0.01f : std::min (seconds, 2.0f);
    }

    bool moving = false;
    for (int r = 0; r < numSpecs; ++r)
    {
        auto& ramp = ramps[(size_t) r];
        ramp.snapOrRamp (targets[(size_t) r], reset);
        moving = moving || ramp.isSmoothing();
    }
    rampSamplesLeft = moving ? rampSteps : 0;
    if (! moving)
        for (int r = 0; r < numSpecs; ++r)
            currentValues[(size_t) r] = ramps[(size_t) r].getTargetValue();

    bool silent = ! moving;
    for (int row : mixRows)
        silent = silent && ramps[(size_t) row].getCurrentValue() == 0.0f && ramps[(size_t) row].getTargetValue() == 0.0f;

    idle = silent;
    if (idle)
    {
        chorusLine.clear();
        clearDelay();
        std::fill (std::begin (phaserState), std::end (phaserState), 0.0f);
        if (reverbActive)
            clearReverb();
    }

    reverbUnit.setParameters (roomSettings (values[reverbRoom], values[reverbDamping]));

    // A reset only follows prepare: restating the unchanged rate lets the reverb's own smoothing
    // land at once too, and neither allocates nor empties anything that still held sound.
    if (reset)
        reverbUnit.setSampleRate (sampleRate);
}

void VoiceEffects::stepRamps() noexcept
{
    // Every ramp lands within one ramp length of the configure that started it, on its target.
    --rampSamplesLeft;
    for (int r = 0; r < numSpecs; ++r)
        currentValues[(size_t) r] = ramps[(size_t) r].getNextValue();
}

float VoiceEffects::processStages (float x) noexcept
{
    const auto& v = nextValues();
    for (int stage = 0; stage < numStages; ++stage)
        x = processStage (x, stage, v);
    return limit (x);
}

void VoiceEffects::processStageSpan (float* x, int n, int stage, const Values& v) noexcept
{
    // The stage is chosen once; the heavier ones work out what holds for the span before their loop.
    switch (stage)
    {
        case crushStage:      crushSpan (x, n, v); break;
        case chorusStage:     for (int i = 0; i < n; ++i) x[i] = chorus (x[i], v); break;
        case phaserStage:     phaserSpan (x, n, v); break;
        case delayStage:      for (int i = 0; i < n; ++i) x[i] = delay (x[i], v); break;
        case reverbStage:     for (int i = 0; i < n; ++i) x[i] = reverb (x[i], v); break;
        case compressorStage: compressorSpan (x, n, v); break;
        default:              break;
    }
}

float VoiceEffects::crush (float x, const Values& v) noexcept
{
    crushSpan (&x, 1, v);
    return x;
}

void VoiceEffects::crushSpan (float* x, int n, const Values& v) noexcept
{
    const float mix = v[crushMix];
    if (! isMixing (mix))
        return;

    const double advance = std::min (sampleRate, (double) v[crushRate]) / sampleRate;
    crushStretch::Crusher crusher { crushPhase, crushHeld, crushBitsNow, crushSteps };
#if ZURE_WIDE_VECTORS
    if (takesWideBuild (n))
    {
        crushStretch::crushWide (crusher, advance, v[crushBits], mix, x, n);
        return;
    }
#endif
    crushStretch::crush (crusher, advance, v[crushBits], mix, x, n);
}

float VoiceEffects::chorus (float x, const Values& v) noexcept
{
    if (! isMixing (v[chorusMix]))
    {
        chorusLine.clear();
        return x;
    }

    const double step = v[chorusRate] / sampleRate;
    chorusPhase = wrappedPhase (chorusPhase + step);
    const double delaySamples = (chorusSine.at (chorusPhase, step)[0] * v[chorusDepth] * 0.008 + 0.012) * sampleRate;
    const float tap = chorusLine.tap (delaySamples, (double) chorusLine.size() - 2.0);
    chorusLine.push (x);
    return x + (tap - x) * v[chorusMix] * 0.5f;
}

float VoiceEffects::phaser (float x, const Values& v) noexcept
{
    phaserSpan (&x, 1, v);
    return x;
}

void VoiceEffects::phaserSpan (float* x, int n, const Values& v) noexcept
{
    const float mix = v[phaserMix];
    if (! isMixing (mix))
    {
        std::fill (std::begin (phaserState), std::end (phaserState), 0.0f);
        return;
    }

    VoiceEffects* const channels[] { this };
    float* const samples[] { x };
    runPhaser (channels, samples, &mix, 1, n, v);
}

void VoiceEffects::phaserSpans (VoiceEffects& left, float* leftSamples, const Values& leftValues, VoiceEffects& right,
                                float* rightSamples, const Values& rightValues, int n) noexcept
{
    if (! left.sweepsAsPhaser (right, leftValues, rightValues))
    {
        left.phaserSpan (leftSamples, n, leftValues);
        right.phaserSpan (rightSamples, n, rightValues);
        return;
    }

    VoiceEffects* const channels[] { &left, &right };
    float* const samples[] { leftSamples, rightSamples };
    const float mixes[] { leftValues[phaserMix], rightValues[phaserMix] };
    runPhaser (channels, samples, mixes, 2, n, leftValues);
    right.phaserSine = left.phaserSine;
}

bool VoiceEffects::sweepsAsPhaser (const VoiceEffects& other, const Values& v, const Values& otherValues) const noexcept
{
    // Bit for bit: only then does the other channel's sweep give the very same coefficients.
    const auto same = [] (auto a, auto b) { return std::memcmp (&a, &b, sizeof a) == 0; };
    return isMixing (v[phaserMix]) && isMixing (otherValues[phaserMix]) && same (sampleRate, other.sampleRate)
        && same (v[phaserRate], otherValues[phaserRate]) && same (v[phaserDepth], otherValues[phaserDepth])
        && same (phaserPhase, other.phaserPhase) && phaserSine.sameState (other.phaserSine);
}

void VoiceEffects::runPhaser (VoiceEffects* const* channels, float* const* samples, const float* mixes, int numChannels,
                              int n, const Values& v) noexcept
{
    // The sweep does not hear the input: each stretch's coefficients are worked out first (by the
    // first channel, for all of them), then each channel's sections run over the stretch with
    // their states and the phase in registers.
    auto& sweeping = *channels[0];
    const double step = v[phaserRate] / sweeping.sampleRate;
    const double depth = v[phaserDepth];
    double phase = sweeping.phaserPhase;
    float coefficients[longestSpan];
    const bool wide = takesWideBuild (n);
    for (int from = 0; from < n; from += longestSpan)
    {
        const int count = std::min (longestSpan, n - from);
#if ZURE_WIDE_VECTORS
        if (wide)
        {
            phase = phaserStretch::sweepWide (sweeping.phaserSine, sweeping.sweep, phase, step, depth, coefficients, count);
            for (int c = 0; c < numChannels; ++c)
                phaserStretch::filterWide (channels[c]->phaserState, coefficients, samples[c] + from, count, mixes[c]);
            continue;
        }
#endif
        phase = phaserStretch::sweep (sweeping.phaserSine, sweeping.sweep, phase, step, depth, coefficients, count);
        for (int c = 0; c < numChannels; ++c)
            phaserStretch::filter (channels[c]->phaserState, coefficients, samples[c] + from, count, mixes[c]);
    }
    for (int c = 0; c < numChannels; ++c)
        channels[c]->phaserPhase = phase;
}

float VoiceEffects::delay (float x, const Values& v) noexcept
{
    if (! isMixing (v[delayMix]))
    {
        clearDelay();
        return x;
    }

    delayFade.follow ((double) v[delayTime] * sampleRate);
    const double longest = (double) delayLine.size() - 2.0;
    const float tap = delayFade.read ([&] (double at) { return delayLine.tap (at, longest); });

    delayLine.push (x + v[delayFeedback] * tap);
    return x + tap * v[delayMix];
}

float VoiceEffects::reverb (float x, const Values& v) noexcept
{
    if (! isMixing (v[reverbMix]))
    {
        if (reverbActive)
            clearReverb();
        return x;
    }

    float wet = x;
    reverbUnit.processMono (&wet, 1);
    reverbActive = true;
    return x + wet * v[reverbMix];
}

float VoiceEffects::compressor (float x, const Values& v) noexcept
{
    compressorSpan (&x, 1, v);
    return x;
}

void VoiceEffects::compressorSpan (float* x, int n, const Values& v) noexcept
{
    const float mix = v[compressorMix];
    if (! isMixing (mix))
    {
        for (int i = 0; i < n; ++i)
            followLevel (x[i]);
        return;
    }

    if (v[compressorThreshold] != thresholdDb)
    {
        thresholdDb = v[compressorThreshold];
        thresholdGain = decibelsToGain (thresholdDb);
    }

    const compressorStretch::Settings settings { attack, release, thresholdGain, 1.0f / v[compressorRatio] - 1.0f, mix };
#if ZURE_WIDE_VECTORS
    if (takesWideBuild (n))
    {
        compressorStretch::compressWide (settings, envelope, x, n);
        return;
    }
#endif
    compressorStretch::compress (settings, envelope, x, n);
}

void VoiceEffects::feedSilence() noexcept
{
    if (belowSilenceFloor (envelope))
        envelope = 0.0f;
    else
        followLevel (0.0f);
}

void VoiceEffects::clear() noexcept
{
    chorusPhase = phaserPhase = 0.0;
    chorusSine.restart();
    phaserSine.restart();
    crushPhase = 1.0;
    crushHeld = envelope = 0.0f;
    clearDelay();
    chorusLine.clear();
    std::fill (std::begin (phaserState), std::end (phaserState), 0.0f);
    clearReverb();
}

void VoiceEffects::clearChorus() noexcept
{
    chorusLine.clear();
    chorusPhase = 0.0;
    chorusSine.restart();
}

void VoiceEffects::clearDelay() noexcept
{
    delayLine.clear();
    delayFade.forget();
}

void VoiceEffects::clearReverb() noexcept
{
    // The room's lines only hold sound once it has run; emptying them is some hundred kilobytes
    // of stores, which a kit reset would otherwise spend on every silent chain.
    if (reverbActive)
        reverbUnit.reset();
    reverbActive = false;
}
