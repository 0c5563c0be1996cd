#include "editor/look/TextField.h"
#include "support/ComponentSearch.h"
#include "support/OnDesktop.h"

#include <gtest/gtest.h>

namespace
{
/** The box's caret, which blinks on a timer of its own; nullptr when the box has none. */
juce::CaretComponent* caretOf (juce::Component& component)
{
    return findFirstOfType<juce::CaretComponent> (component);
}
} // namespace

TEST (TextField, hasABlinkingCaretOnlyWhileItHasTheKeyboardFocus)
{
    juce::Component window;
    window.setSize (300, 100);
    // The window keeps the focus it gets, instead of handing it to the first box.
    window.setWantsKeyboardFocus (true);
    drumsUI::TextField field, other;
    field.setBounds (10, 10, 200, 30);
    other.setBounds (10, 50, 200, 30);
    field.setText ("kit name");
    window.addAndMakeVisible (field);
    window.addAndMakeVisible (other);
    const OnDesktop shown (window);

    ASSERT_FALSE (field.hasKeyboardFocus (false));
    EXPECT_EQ (caretOf (field), nullptr) << "laid out but unfocused: no caret timer";

    field.grabKeyboardFocus();
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    auto* caret = caretOf (field);
    ASSERT_NE (caret, nullptr);
    EXPECT_TRUE (caret->isVisible()) << "the caret shows at once, as in any text box";

    other.grabKeyboardFocus();
    EXPECT_EQ (caretOf (field), nullptr);
    EXPECT_NE (caretOf (other), nullptr);

    // Typing still goes where the caret is.
    other.insertTextAtCaret ("typed");
    EXPECT_EQ (other.getText(), "typed");
}
