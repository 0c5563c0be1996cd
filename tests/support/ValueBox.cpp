/*
 * Finds the text label among the children of a Control's slider and edits it through the label's
 * own text editor.
 */
#include "support/ValueBox.h"

#include <gtest/gtest.h>

#include <stdexcept>

juce::Label& valueBox (drumsUI::Control& control)
{
    for (auto* child : control.slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;
    throw std::runtime_error ("no value box");
}

void typeValue (drumsUI::Control& control, const juce::String& text)
{
    auto& box = valueBox (control);
    box.showEditor();
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_NE (box.getCurrentTextEditor(), nullptr);
    box.getCurrentTextEditor()->setText (text, false);
    // Passing false keeps the typed text instead of discarding it.
    box.hideEditor (false);
}
