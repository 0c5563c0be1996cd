/*
 * Turns a voice's raw parameter values into what the studio page needs to know: which source
 * plays, which picker item stands for it and which knobs apply. read takes a snapshot, and
 * pickerItem and enabled depend on that snapshot alone. The table at the end describes the knobs,
 * and the page creates, enables and places them by their position in it.
 */
#include "panels/StudioKnobs.h"

#include "Plugin.h"

#include <cmath>

namespace drumsUI
{
StudioSource StudioSource::read (const Radir& drums, int voice)
{
    const auto* sound = drums.soundValues[voice];
    StudioSource s;
    s.sample = isOn (drums.sampleValues[voice][Radir::sampleEnabled]);
    s.synth = isOn (sound[sfSynth]);
    // Rounded because the value is a float: a plain cast would turn 2.9999 into 2.
    s.wave = (int) std::lround (load (sound[sfWave]));
    // wave keeps its value while a sample plays, so 0 alone does not mean that the wavetable is
    // heard.
    s.wavetable = ! s.sample && s.synth && s.wave == 0;
    s.family = isOn (sound[sfModel]);
    s.resonant = isOn (sound[sfFilterMode]);
    s.sampleEnvelope = isOn (drums.sampleValues[voice][Radir::sampleEnvelope]);
    return s;
}

int StudioSource::pickerItem() const noexcept
{
    // The sample is tested first because it overrides synth and wave, which keep their settings
    // underneath.
    if (sample)
        return 7;
    if (! synth)
        return 1;
    // The inverse of SoundStudio::pickSource: saw, wave 3, gives item 4. A wave above 4 shows as
    // item 5 and a negative one as item 2.
    return wave == 0 ? 6 : juce::jlimit (2, 5, wave + 1);
}

bool enabled (KnobRule rule, const StudioSource& s) noexcept
{
    switch (rule)
    {
        // The family setting survives a change of source, so it counts only while neither the
        // sample nor the oscillator is on.
        case KnobRule::drumFamily: return ! s.sample && ! s.synth && s.family;
        case KnobRule::wavetable:  return s.wavetable;
        case KnobRule::oscillator: return s.synth;
        case KnobRule::resonance:  return s.resonant;
        case KnobRule::envelope:   return ! s.sample || s.sampleEnvelope;
        case KnobRule::pitch:      return ! s.sample;
        // The default also takes a rule that has no case here, which leaves its knob usable.
        case KnobRule::always:
        default:                   return true;
    }
}

const char* const subKickTuneTooltip = "Sub Kick root is C (32.70 Hz) at zero. Tune transposes it; Step details > Pitch writes a bass line.";

// A row's position ties it to its Control, so controls must be built in this order; within a card,
// rows run from left to right. The array size is written here and in the header. Knob widths
// follow by themselves, because the layout counts the rows of a card.
const std::array<StudioKnob, 16> studioKnobs { {
    { "Tune", "tune", Unit::semitones, "Pitch of this drum.", StudioCard::source, KnobRule::always },
    { "Character", "character", Unit::percent, "Body, harmonics or FM depth of this drum family.", StudioCard::source, KnobRule::drumFamily },
    { "Snap", "snap", Unit::percent, "Transient and noise character of this drum family.", StudioCard::source, KnobRule::drumFamily },
    { "Noise", "noiseMix", Unit::percent, "Blend white noise into the sound source.", StudioCard::source, KnobRule::always },
    { "Drive", "drive", Unit::multiplier, "Saturate the filtered sound.", StudioCard::source, KnobRule::always },
    { "Frame", "scan", Unit::percent, "Morph through the wavetable frames.", StudioCard::wavetable, KnobRule::wavetable },
    { "Frame motion", "sweep", Unit::percent, "Move through frames as the hit decays.", StudioCard::wavetable, KnobRule::wavetable },
    { "Saturation", "fold", Unit::percent, "Add harmonics to the oscillator.", StudioCard::wavetable, KnobRule::oscillator },
    { "Attack", "attack", Unit::time, "Time to the start of the drum hit.", StudioCard::envelope, KnobRule::envelope },
    { "Decay", "decay", Unit::time, "One-shot exponential decay time.", StudioCard::envelope, KnobRule::envelope },
    { "Pitch drop", "pitchEnv", Unit::semitones, "Initial pitch lift above the tuned note.", StudioCard::envelope, KnobRule::pitch },
    { "Pitch decay", "pitchDecay", Unit::time, "Time constant for the pitch drop.", StudioCard::envelope, KnobRule::pitch },
    { "Cutoff", "cutoff", Unit::frequency, "Filter cutoff. Drag the response above to edit.", StudioCard::filter, KnobRule::always },
    { "Resonance", "resonance", Unit::percent, "Emphasise frequencies near cutoff in resonant filter modes.", StudioCard::filter, KnobRule::resonance },
    { "Env amount", "filterEnv", Unit::percent, "Sweep cutoff up or down by up to four octaves at the start of each hit.", StudioCard::filter, KnobRule::always },
    { "Env decay", "filterDecay", Unit::time, "Speed of the cutoff sweep.", StudioCard::filter, KnobRule::always },
} };
} // namespace drumsUI
