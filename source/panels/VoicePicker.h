#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace drumsUI
{
/** Fills a voice page's drum picker: the twelve drums in display order, each item's ID being its
    voice index + 1. The page selects an item without notification when its voice changes. */
void fillVoicePicker (juce::ComboBox&);
} // namespace drumsUI
