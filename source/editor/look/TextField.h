#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace drumsUI
{
/** A text box whose caret exists only while the box has the keyboard focus. The framework's caret
    blinks on a timer of its own from the box's first layout on, focused or not, and so wakes an
    idle application a few times a second for every box it has ever laid out, though an unfocused
    caret never shows. Message thread only. */
class TextField : public juce::TextEditor
{
public:
    TextField();

    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
};
} // namespace drumsUI
