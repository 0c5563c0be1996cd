#include "engine/effects/VoiceEffects.h"
#include "engine/dsp/PhaseWrap.h"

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
    // The stage is chosen once, and its body inlined into the loop.
    switch (stage)
    {
        case crushStage:      for (int i = 0; i < n; ++i) x[i] = crush (x[i], v); break;
        case chorusStage:     for (int i = 0; i < n; ++i) x[i] = chorus (x[i], v); break;
        case phaserStage:     for (int i = 0; i < n; ++i) x[i] = phaser (x[i], v); break;
        case delayStage:      for (int i = 0; i < n; ++i) x[i] = delay (x[i], v); break;
        case reverbStage:     for (int i = 0; i < n; ++i) x[i] = reverb (x[i], v); break;
        case compressorStage: for (int i = 0; i < n; ++i) x[i] = compressor (x[i], v); break;
        default:              break;
    }
}

float VoiceEffects::crush (float x, const Values& v) noexcept
{
    if (! isMixing (v[crushMix]))
        return x;

    crushPhase += std::min (sampleRate, (double) v[crushRate]) / sampleRate;
    if (crushPhase >= 1.0)
    {
        crushPhase -= std::floor (crushPhase);
        if (v[crushBits] != crushBitsNow)
        {
            crushBitsNow = v[crushBits];
            crushSteps = std::exp2 (crushBitsNow - 1.0f);
        }
        crushHeld = std::round (x * crushSteps) / crushSteps;
    }
    return x + (crushHeld - x) * v[crushMix];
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
    if (! isMixing (v[phaserMix]))
    {
        std::fill (std::begin (phaserState), std::end (phaserState), 0.0f);
        return x;
    }

    const double step = v[phaserRate] / sampleRate;
    phaserPhase = wrappedPhase (phaserPhase + step);
    const float a = sweep.coefficientAt (phaserSine.at (phaserPhase, step)[0] * v[phaserDepth]);

    float y = x;
    for (auto& state : phaserState)
        y = allPassSection (state, y, a);
    return x + (y - x) * v[phaserMix] * 0.5f;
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
    followLevel (x);
    if (! isMixing (v[compressorMix]))
        return x;

    if (v[compressorThreshold] != thresholdDb)
    {
        thresholdDb = v[compressorThreshold];
        thresholdGain = decibelsToGain (thresholdDb);
    }

    float gain = 1.0f;
    if (envelope > 1e-10f && envelope > thresholdGain)
        gain = std::pow (envelope / thresholdGain, 1.0f / v[compressorRatio] - 1.0f);
    return x * ((gain - 1.0f) * v[compressorMix] + 1.0f);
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
