/*
 * Tests the editor test helpers themselves against a small window whose layout is fixed, so that
 * the expected positions, colours and counts can be worked out by hand. Each test builds its own
 * window: one searches it by ID, one sends mouse and key input through it on the desktop, and one
 * draws it into images. The window and its key box record what reaches them in plain counters and
 * fields, which the tests then read.
 */
#include "support/ComponentSearch.h"
#include "support/OnDesktop.h"
#include "support/Snapshot.h"
#include "support/SyntheticInput.h"

#include <gtest/gtest.h>

namespace
{
/** A window with a nested button and a key-hungry box: enough to prove that synthetic input
    travels the user's road. */
struct Window : juce::Component
{
    // Records the input it receives and paints itself red, to stand out from the blue window.
    struct KeyBox : juce::Component
    {
        KeyBox() { setWantsKeyboardFocus (true); }
        // Returning true marks the key as used, so it does not travel on to the parent.
        bool keyPressed (const juce::KeyPress& key) override { keys.add (key); return true; }
        void mouseDoubleClick (const juce::MouseEvent&) override { ++doubleClicks; }
        void mouseDrag (const juce::MouseEvent& e) override { dragged = e.getOffsetFromDragStart(); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
        juce::Array<juce::KeyPress> keys;
        int doubleClicks = 0;
        juce::Point<int> dragged;
    };

    Window()
    {
        inner.setComponentID ("inner");
        button.setComponentID ("button");
        box.setComponentID ("box");
        inner.addAndMakeVisible (button);
        addAndMakeVisible (inner);
        addAndMakeVisible (box);
        button.onClick = [this] { ++clicks; };
        setSize (300, 200);
    }

    void resized() override
    {
        // The tests rely on these numbers: the box covers x 150 to 249 and y 100 to 179 of the
        // window, and the button lies inside inner, not directly in the window.
        inner.setBounds (10, 10, 120, 60);
        button.setBounds (10, 10, 100, 30);
        box.setBounds (150, 100, 100, 80);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::blue); }

    juce::Component inner;
    juce::TextButton button { "Press" };
    KeyBox box;
    int clicks = 0;
};
} // namespace

TEST (EditorHarness, findsComponentsByIdAtAnyDepth)
{
    Window window;
    EXPECT_EQ (findById (window, "button"), &window.button);
    EXPECT_EQ (findAs<juce::TextButton> (window, "button"), &window.button);
    // The ID matches but the type does not, so the cast gives null.
    EXPECT_EQ (findAs<juce::Slider> (window, "button"), nullptr);
    // The box is a sibling of inner, so a search that starts at inner must not reach it.
    EXPECT_EQ (findById (window.inner, "box"), nullptr);
    // The button comes before the box because everything below inner is listed before inner's next
    // sibling.
    EXPECT_EQ (componentIds (window), (juce::StringArray { "inner", "button", "box" }));
}

TEST (EditorHarness, mouseAndKeysTravelThroughTheWindow)
{
    Window window;
    OnDesktop shown (window);
    SyntheticInput input;

    input.click (window.button);
    input.click (window.button);
    EXPECT_EQ (window.clicks, 2);

    // Pressed on the button and released elsewhere is no click.
    input.wait();
    input.press (window.button);
    input.release (window.box);
    EXPECT_EQ (window.clicks, 2);

    input.doubleClick (window.box);
    EXPECT_EQ (window.box.doubleClicks, 1);

    input.wait();
    input.press (window.box, juce::Point<float> (10, 10));
    input.dragTo (window.box, { 40, 30 });
    input.release (window.box, juce::Point<float> (40, 30));
    // From (10, 10) to (40, 30) the offset is 30 across and 20 down, in the box's own coordinates.
    EXPECT_EQ (window.box.dragged, juce::Point<int> (30, 20));

    EXPECT_TRUE (input.key (window.box, juce::KeyPress ('q', {}, 'q')));
    // Ends the test on a wrong count, since the next line reads the first key.
    ASSERT_EQ (window.box.keys.size(), 1);
    EXPECT_EQ (window.box.keys[0].getTextCharacter(), 'q');
}

TEST (EditorHarness, snapshotsShowWhatIsPaintedAndWriteAsPng)
{
    Window window;
    const auto picture = snapshot (window);
    EXPECT_EQ (picture.getWidth(), 300);
    // (5, 150) lies outside both children, so the window's own blue shows; (200, 150) lies in the
    // box.
    EXPECT_TRUE (similarColour (pixel (picture, { 5, 150 }), juce::Colours::blue));
    EXPECT_TRUE (similarColour (pixel (picture, { 200, 150 }), juce::Colours::red));
    // The box is 100 by 80 and filled edge to edge, so exactly 8000 pixels are red.
    EXPECT_EQ (countPixels (picture, { 150, 100, 100, 80 }, juce::Colours::red), 8000);

    const auto doubled = snapshot (window, 2.0f);
    EXPECT_EQ (doubled.getWidth(), 600);
    // The point stays in window coordinates although the image is twice as large; the scale is
    // passed along with it.
    EXPECT_TRUE (similarColour (pixel (doubled, { 200, 150 }, 2.0f), juce::Colours::red));

    const auto file = juce::File::createTempFile (".png");
    ASSERT_TRUE (writePng (picture, file));
    const auto readBack = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    // Compares the size only, not the pixels.
    EXPECT_EQ (readBack.getBounds(), picture.getBounds());
}
