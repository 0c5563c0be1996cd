#pragma once

#include "editor/look/DisplayUnits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace drumsUI
{
/** A knob of a rack card: its caption, its row in VoiceEffects::specs, its unit and tooltip (a
    second tooltip, when set, is the kit rack's). */
struct EffectKnob
{
    const char* caption;
    int row;
    Unit unit;
    const char* tooltip;
    const char* kitTooltip = nullptr;
};

/** One card of the effect rack: a stage of the chain with its three knobs; styledEffect is the
    stage's index in styledEffects, -1 for a stage without styles. */
struct EffectCard
{
    const char* name;
    const char* hint;
    int styledEffect;
    std::array<EffectKnob, 3> knobs;

    bool styled() const noexcept { return styledEffect >= 0; }
};

/** The six cards in the order the engine chains the stages: crush, chorus, phaser above, delay,
    reverb, compressor below. */
extern const std::array<EffectCard, 6> effectCards;

/** Paints a card's body, name and hint; a styled card leaves room on the right for its picker
    and Details button. */
void paintEffectCard (juce::Graphics&, juce::Rectangle<int> area, const EffectCard&);
} // namespace drumsUI
