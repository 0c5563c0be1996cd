/*
 * Holds the parameter table of the styled chorus, echo and reverb and steers the three units.
 * configure turns the block's values into styles and settings; a changed style leaves a flag for
 * the base stages to be emptied and starts a fade from the last output. The flags are collected
 * through takePendingResets and the fade runs through fadeStyleChange. prepare must run first,
 * since it sizes the lines and sets the fade length.
 */
#include "engine/effects/ExtendedDrumEffects.h"

#include "engine/dsp/ChoiceIndex.h"
#include "engine/dsp/Crossfade.h"

#include <algorithm>

const std::array<EffectSpec, ExtendedDrumEffects::numSpecs> ExtendedDrumEffects::specs { {
    { "fxChorusStyle",    "Chorus style",     0.0f,    2.0f,     0.0f,    1.0f },
    { "fxChorusTone",     "Chorus tone",      800.0f,  18000.0f, 9000.0f, 0.4f },
    { "fxChorusWidth",    "Chorus width",     0.0f,    1.5f,     1.0f,    1.0f },
    { "fxChorusCentre",   "Chorus delay",     0.001f,  0.03f,    0.007f,  0.5f },
    { "fxChorusFeedback", "Chorus feedback",  0.0f,    0.7f,     0.1f,    1.0f },
    { "fxDelayStyle",     "Delay style",      0.0f,    2.0f,     0.0f,    1.0f },
    { "fxDelayTone",      "Echo tone",        800.0f,  18000.0f, 6000.0f, 0.4f },
    { "fxDelayLowCut",    "Echo low cut",     20.0f,   1200.0f,  100.0f,  0.4f },
    { "fxDelayDuck",      "Echo ducking",     0.0f,    1.0f,     0.25f,   1.0f },
    { "fxDelayDiffuse",   "Echo diffusion",   0.0f,    1.0f,     0.65f,   1.0f },
    { "fxDelayMotion",    "Echo movement",    0.0f,    1.0f,     0.25f,   1.0f },
    { "fxDelayPingPong",  "Ping-pong",        0.0f,    1.0f,     0.0f,    1.0f },
    { "fxReverbStyle",    "Reverb style",     0.0f,    2.0f,     0.0f,    1.0f },
    { "fxReverbPreDelay", "Reverb pre-delay", 0.0f,    0.2f,     0.02f,   0.5f },
    { "fxReverbDecay",    "Reverb decay",     0.4f,    24.0f,    6.0f,    0.4f },
    { "fxReverbLowCut",   "Reverb low cut",   20.0f,   1200.0f,  120.0f,  0.4f },
    { "fxReverbDuck",     "Reverb ducking",   0.0f,    1.0f,     0.2f,    1.0f },
    { "fxReverbWidth",    "Reverb width",     0.0f,    1.5f,     1.0f,    1.0f },
    { "fxReverbMotion",   "Reverb movement",  0.0f,    1.0f,     0.25f,   1.0f },
    { "fxReverbFreeze",   "Freeze reverb",    0.0f,    1.0f,     0.0f,    1.0f },
} };

ExtendedDrumEffects::Kind ExtendedDrumEffects::kindOf (int row) noexcept
{
    switch (row)
    {
        case 0: case 5: case 12: return Kind::choice;
        case 11: case 19:        return Kind::toggle;
        default:                 return Kind::continuous;
    }
}

int ExtendedDrumEffects::styleOffset (int row) noexcept
{
    // The style names stand in threes, so the triples start at 0, 3 and 6. Row 12 takes the last
    // branch, and so would a row without a style: pass style rows only.
    return row == 0 ? 0 : (row == 5 ? 3 : 6);
}

ExtendedDrumEffects::ExtendedDrumEffects() noexcept : values (defaultValues (specs))
{
}

void ExtendedDrumEffects::prepare (double newSampleRate)
{
    allowWideVectors (true);
    // Ten milliseconds: 480 samples at 48 kHz, and never less than one. It is set before the echo
    // is prepared because the echo takes the same length.
    fadeLength = std::max (1, (int) (0.01 * newSampleRate));
    chorus.prepare (newSampleRate);
    echo.prepare (newSampleRate, fadeLength);
    reverb.prepare (newSampleRate);
    clear();
}

void ExtendedDrumEffects::configure (const Values& extended, const VoiceEffects::Values& base, bool reset) noexcept
{
    values = extended;

    const int chorusChoice = choiceIndex (values[chorusStyle], 2);
    const int delayChoice = choiceIndex (values[delayStyle], 2);
    const int reverbChoice = choiceIndex (values[reverbStyle], 2);

    if (chorusChoice != chorus.style())
    {
        chorus.setStyle (chorusChoice);
        pendingResets |= resetChorus;
        fadePending = fadePending || ! reset;
    }
    if (delayChoice != echo.style())
    {
        echo.setStyle (delayChoice);
        pendingResets |= resetDelay;
        fadePending = fadePending || ! reset;
    }
    if (reverbChoice != reverb.style())
    {
        reverb.setStyle (reverbChoice);
        pendingResets |= resetReverb;
        fadePending = fadePending || ! reset;
    }

    // Several styles changed in one call share one fade. A change during a fade starts it over
    // from lastOutput, which already holds the blended output, so the sound does not jump.
    if (! reset && fadePending)
    {
        fadeRemaining = fadeLength;
        fadeStart[0] = lastOutput[0];
        fadeStart[1] = lastOutput[1];
        fadePending = false;
    }

    chorus.configure ({ values[chorusTone], values[chorusWidth], values[chorusCentre], values[chorusFeedback] });
    echo.configure ({ values[delayTone], values[delayLowCut], values[delayDuck], values[delayDiffuse], values[delayMotion],
                      isOn (values[delayPingPong]) });
    reverb.configure ({ values[reverbPreDelay], values[reverbDecay], values[reverbLowCut], values[reverbDuck],
                        values[reverbWidth], values[reverbMotion], values[reverbFreeze],
                        base[VoiceEffects::reverbRoom], base[VoiceEffects::reverbDamping] },
                      reset);
}

// configure has no access to the base stages, so their clearing waits as bits: a chorus and a
// reverb change together leave 1 + 4 = 5. Without it, a stage handed back would play the old sound
// still in its lines.
void ExtendedDrumEffects::applyPendingResets (VoiceEffects& leftChain, VoiceEffects& rightChain) noexcept
{
    if ((pendingResets & resetChorus) != 0)
    {
        leftChain.clearChorus();
        rightChain.clearChorus();
    }
    if ((pendingResets & resetDelay) != 0)
    {
        leftChain.clearDelay();
        rightChain.clearDelay();
    }
    if ((pendingResets & resetReverb) != 0)
    {
        leftChain.clearReverb();
        rightChain.clearReverb();
    }
    pendingResets = 0;
}

// Needs fadeRemaining above 0. The count drops after the blend, so a 480-sample fade begins with
// 480 of 480 and ends with 1 of 480.
void ExtendedDrumEffects::fadeFromStart (float& left, float& right) noexcept
{
    left = crossfade (left, fadeStart[0], fadeRemaining, fadeLength);
    right = crossfade (right, fadeStart[1], fadeRemaining, fadeLength);
    --fadeRemaining;
}

void ExtendedDrumEffects::clear() noexcept
{
    chorus.clear();
    echo.clear();
    reverb.clear();
    // With the last output at zero, a style change that comes before the next sample fades in from
    // silence, not from sound the lines no longer hold.
    std::fill (std::begin (lastOutput), std::end (lastOutput), 0.0f);
    std::fill (std::begin (fadeStart), std::end (fadeStart), 0.0f);
    fadeRemaining = 0;
    pendingResets = 0;
    fadePending = false;
}
