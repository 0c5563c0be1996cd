#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace drumsUI
{
/** Fills a voice page's drum picker: the twelve drums in display order, each item's ID being its
    voice index + 1. The page selects an item without notification when its voice changes. */
void fillVoicePicker (juce::ComboBox&);

/** Makes a pick in the picker call the page's onVoiceChanged (when set) with the voice picked.
    The main page answers with the page's setVoice: a page never switches its own voice. */
void forwardVoicePicks (juce::ComboBox&, const std::function<void (int)>& onVoiceChanged);
} // namespace drumsUI
