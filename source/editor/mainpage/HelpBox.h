#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace drumsUI
{
/** The guide to making a first beat in an information box over the main page: the title beside
    the framework's information icon, the guide in a column that scrolls with the mouse wheel and
    the keys (arrows, Page Up and Down, Home, End), and "Got it", which Return and Escape also
    press.

    The framework's own message box sets a long message out at full height and cuts it at the
    screen's edge, with its icon over the first lines; this box is sized to the page it covers,
    keeps the icon small in its corner, and scrolls what does not fit. Closing only hides it;
    its owner deletes it. Message thread only. */
class HelpBox : public juce::AlertWindow
{
public:
    /** The guide's text as the box sets it: laid out at a width, as tall as it needs. */
    class GuideText : public juce::Component
    {
    public:
        explicit GuideText (const juce::String& text);

        /** Sets the text in the font and colour at the width, and takes the height it needs. */
        void layOut (const juce::Font&, juce::Colour, int width);

        const juce::String& getText() const noexcept { return text; }

        void paint (juce::Graphics&) override;

    private:
        juce::String text;
        juce::TextLayout layout;
    };

    /** A box for the page: not yet shown. */
    HelpBox (const juce::String& title, const juce::String& guide, juce::Component& page);

    /** Sizes the box to show as much of the guide as fits in the area (its parent's coordinates)
        and centres it there. */
    void fitWithin (juce::Rectangle<int> area);

    /** Shows the box, modal, with the guide at its top and the keys going to it. */
    void open();

    /** Hides the box and ends its modal state. */
    void close();

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    GuideText guide;
    juce::Viewport guideView;

private:
    juce::TextButton* gotIt = nullptr;
    juce::TextLayout titleLayout;
};
} // namespace drumsUI
