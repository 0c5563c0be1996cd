#pragma once

#include "editor/look/Control.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class Radir;

/** What the effect rack and its details view share: how a field becomes a parameter ID, the three
    effects that have styles, their pickers, and how a widget is bound so that its component ID is
    its learn key. Message thread only. */
namespace drumsUI
{
/** "kit_" + field on the kit bus, else the voice's own field ("v3_fxDelay"). */
juce::String effectParameterId (bool kit, int voice, const juce::String& field);

/** The field name of a row of VoiceEffects::specs (the rack's fields) or of
    ExtendedDrumEffects::specs (the styles' extra fields). */
juce::String baseField (int row);
juce::String extendedField (int row);

/** Chorus, delay and reverb, in that order: the name that titles their tabs, pickers and Details
    buttons, and the row of their style field in ExtendedDrumEffects::specs. */
struct StyledEffect
{
    const char* name;
    int styleRow;
};
extern const std::array<StyledEffect, 3> styledEffects;

/** Replaces the picker's items with the effect's three styles (item IDs 1..3) and titles it. */
void fillStylePicker (juce::ComboBox&, int effect);

/** Gives the picker the synced delay's divisions (item IDs 1..6) and its title. */
void fillDivisionPicker (juce::ComboBox&);

using BoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

/** Binds the widget to the parameter; its component ID becomes the parameter ID. The picker must
    hold its items already, since the binding spreads the parameter's range over them. */
std::unique_ptr<BoxAttachment> bind (Radir&, juce::ComboBox&, const juce::String& parameterID);
std::unique_ptr<ButtonAttachment> bind (Radir&, juce::Button&, const juce::String& parameterID);

/** Adds a knob to an effect page, visible, and appends it to the page's controls; its slider
    carries the bare parameter ID as its component ID. */
void addEffectKnob (juce::Component& page, std::vector<std::unique_ptr<Control>>& controls, Radir&,
                    const juce::String& caption, const juce::String& parameterID, Unit, const juce::String& tooltip);
} // namespace drumsUI
