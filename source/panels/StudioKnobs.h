#pragma once

#include "editor/look/DisplayUnits.h"

#include <array>

class Radir;

namespace drumsUI
{
/** The voice's sound source and the settings that decide which studio controls apply. */
struct StudioSource
{
    bool sample = false;         // "sampleEnabled": the voice plays its sample
    bool synth = false;          // "synth": the oscillator instead of a drum model
    int wave = 0;                // "wave", rounded: 0 wavetable, 1 sine .. 4 pulse
    bool wavetable = false;      // the oscillator plays the wavetable
    bool family = false;         // "model": a drum family other than "Original"
    bool resonant = false;       // "filterMode": any type but the soft low-pass
    bool sampleEnvelope = false; // "sampleEnvelope": the sample follows the amplitude envelope

    static StudioSource read (const Radir&, int voice);

    /** The source picker's item: 1 drum model, 2..5 sine .. pulse, 6 wavetable, 7 sample. */
    int pickerItem() const noexcept;
};

/** When a studio knob can be used. */
enum class KnobRule
{
    always,
    drumFamily, // a drum family other than "Original" plays
    wavetable,  // the oscillator plays the wavetable
    oscillator, // the oscillator plays
    resonance,  // a resonant filter type
    envelope,   // a synthesised voice, or a sample that follows the envelope
    pitch       // a synthesised voice
};

bool enabled (KnobRule, const StudioSource&) noexcept;

/** The four cards of the studio, in layout order. */
enum class StudioCard { source = 0, wavetable, envelope, filter };

/** One of the sixteen knobs. */
struct StudioKnob
{
    const char* caption;
    const char* field;
    Unit unit;
    const char* tooltip;
    StudioCard card;
    KnobRule rule;
};

/** The knobs in layout order: five source, three wavetable, four envelope and four filter knobs. */
extern const std::array<StudioKnob, 16> studioKnobs;

/** The tune knob's tooltip on the Sub Kick, whose root note the user sequences. */
extern const char* const subKickTuneTooltip;
} // namespace drumsUI
