#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace drumsUI
{
/** Sets a label's text colour only when it differs. The framework names each colour by a pooled
    string that it looks up, under a lock, on every set, even of the colour already there: a
    refresh that recolours nothing should cost nothing. */
void setTextColourIfChanged (juce::Label&, juce::Colour);
} // namespace drumsUI
