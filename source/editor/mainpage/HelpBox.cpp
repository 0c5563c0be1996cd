#include "editor/mainpage/HelpBox.h"

namespace drumsUI
{
namespace
{
/** The widest the guide's column grows, for lines that read in one sweep of the eye. */
constexpr int widestColumn = 600;

/** Space kept free between the box and the edges of the area it is fitted into. */
constexpr int margin = 30;

/** Space above and below the button. */
constexpr int buttonGap = 14;

/** The framework lays its box out at most 70 % as wide as its parent, with custom components
    across the middle 80 % of it. */
constexpr float widestBoxShare = 0.7f, columnShareOfBox = 0.8f;

/** The framework draws its icon as large as the text area it is given allows, plus 50 pixels: an
    area of this height keeps the icon in the corner, clear of the title beside it and the guide
    below. */
constexpr int iconTextHeight = 14;

/** Where the framework's alert look sets the title: right of the icon's column. */
constexpr int titleLeft = 80;
} // namespace

HelpBox::GuideText::GuideText (const juce::String& guideText) : text (guideText)
{
    setTitle ("Guide");
    setDescription (text);
}

void HelpBox::GuideText::layOut (const juce::Font& font, juce::Colour colour, int width)
{
    juce::AttributedString attributed;
    attributed.append (text, font, colour);
    attributed.setWordWrap (juce::AttributedString::byWord);
    layout.createLayout (attributed, (float) width);
    setSize (width, (int) std::ceil (layout.getHeight()));
}

void HelpBox::GuideText::paint (juce::Graphics& g)
{
    layout.draw (g, getLocalBounds().toFloat());
}

HelpBox::HelpBox (const juce::String& title, const juce::String& guideText, juce::Component& page)
    : juce::AlertWindow (title, {}, juce::MessageBoxIconType::InfoIcon, &page), guide (guideText)
{
    // Tab goes between the guide and the button, not out to the page under the box.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    guideView.setViewedComponent (&guide, false);
    guideView.setScrollBarsShown (true, false);
    guideView.setWantsKeyboardFocus (true);
    guideView.setTitle (title);
    addCustomComponent (&guideView);

    addButton ("Got it", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    // The framework's buttons end the modal state through an asynchronous callback and leave the
    // box on show; closing here hides it in the click.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            gotIt = button;
    jassert (gotIt != nullptr);
    gotIt->onClick = [this] { close(); };
}

void HelpBox::fitWithin (juce::Rectangle<int> area)
{
    auto& look = getLookAndFeel();
    const auto font = look.getAlertWindowMessageFont();
    const int column = juce::jmin (widestColumn, (int) ((float) area.getWidth() * widestBoxShare * columnShareOfBox));
    guide.layOut (font, findColour (textColourId), column - guideView.getScrollBarThickness());
    guideView.setSingleStepSizes (1, juce::roundToInt (font.getHeight()));

    // The framework sets the box's width, the title and the column's place; it puts the button at
    // 95 % of the box's height, which suits a short box only, so the column's height and the
    // button's place below it are set here.
    guideView.setSize (column, 0);
    sendLookAndFeelChange();
    const int top = guideView.getY(), buttonHeight = gotIt->getHeight();
    const int room = area.getHeight() - 2 * margin - (top + 2 * buttonGap + buttonHeight);
    const int lineHeight = juce::roundToInt (font.getHeight());
    guideView.setSize (column, juce::jlimit (lineHeight, juce::jmax (guide.getHeight(), lineHeight), room));
    const int buttonTop = guideView.getBottom() + buttonGap;
    setSize (getWidth(), buttonTop + buttonHeight + buttonGap);
    gotIt->setTopLeftPosition ((getWidth() - gotIt->getWidth()) / 2, buttonTop);
    setCentrePosition (area.getCentre());
}

void HelpBox::open()
{
    guideView.setViewPosition (0, 0);
    setVisible (true);
    toFront (false);
    enterModalState (true, nullptr, false);
    guideView.grabKeyboardFocus();
}

void HelpBox::close()
{
    exitModalState (0);
    setVisible (false);
}

void HelpBox::resized()
{
    auto& look = getLookAndFeel();
    juce::AttributedString title;
    title.append (getName(), look.getAlertWindowTitleFont(), findColour (textColourId));
    title.setJustification (juce::Justification::topLeft);
    titleLayout.createLayout (title, (float) juce::jmax (1, getWidth() - titleLeft - margin));
}

void HelpBox::paint (juce::Graphics& g)
{
    getLookAndFeel().drawAlertBox (g, *this, { 0, 0, getWidth(), iconTextHeight }, titleLayout);
}

bool HelpBox::keyPressed (const juce::KeyPress& key)
{
    // Tab is passed on only after every component above has refused it, so it is taken here.
    if (key.isKeyCode (juce::KeyPress::tabKey))
    {
        if (auto* focused = getCurrentlyFocusedComponent(); focused != nullptr && isParentOf (focused))
            focused->moveKeyboardFocusToSibling (! key.getModifiers().isShiftDown());
        return true;
    }

    // A key the box has no use for goes no further: typed over the guide, it must not play a
    // drum or change the page below.
    juce::AlertWindow::keyPressed (key);
    return true;
}
} // namespace drumsUI
