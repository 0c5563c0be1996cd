#pragma once

#include "editor/look/Control.h"

/** The value box under a Control's knob or beside its bar; throws when there is none. */
juce::Label& valueBox (drumsUI::Control&);

/** Types a value into a Control's value box and confirms it, as a user would. */
void typeValue (drumsUI::Control&, const juce::String& text);
