/*
 * Checks the editor's parameter control against a live instance: how it is built and bound, how
 * its size picks its shape, and how mouse and keyboard edits reach the parameter. Values pass both
 * ways through the slider's attachment: the tests write with the probe and read the value box, or
 * act on the slider and read the probe. Gesture counts come from a write log that covers just the
 * scope it is declared in.
 */
#include "editor/look/Control.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/ValueBox.h"
#include "support/WriteLog.h"

class ParameterControl : public EditorFixture
{
protected:
    ParameterProbe probe { radir->parameters };
};

TEST_F (ParameterControl, isBuiltAroundItsParameter)
{
    drumsUI::Control control (*radir, "Tune", Radir::id (2, "tune"), drumsUI::Unit::semitones, "Pitch of the clap.");

    // The component ID is "control-" plus the parameter ID, so voice index 2 and "tune" give
    // "v2_tune".
    EXPECT_EQ (control.getComponentID(), "control-v2_tune");
    EXPECT_EQ (control.label.getText(), "Tune");
    // Both flags start true, so the check passes only if the label reports false for each.
    bool clicks = true, childClicks = true;
    control.label.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
    EXPECT_EQ (control.slider.getName(), "Tune");
    EXPECT_EQ (control.slider.getTitle(), "Tune");
    EXPECT_EQ (control.slider.getTooltip(), "Pitch of the clap. Double-click to reset; type a value for precision.");
    EXPECT_EQ (control.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (control.slider.isTextBoxEditable());
    EXPECT_EQ (control.slider.getTextBoxWidth(), 86);
    EXPECT_EQ (control.slider.getTextBoxHeight(), 25);
    EXPECT_FALSE (control.slider.isScrollWheelEnabled());
    EXPECT_NE (control.attachment, nullptr);

    // The unit's conversions replace the binding's, and the slider follows the parameter.
    probe.set (Radir::id (2, "tune"), 3.0f);
    EXPECT_EQ (valueBox (control).getText(), "+3.0 st");
    EXPECT_DOUBLE_EQ (control.slider.getDoubleClickReturnValue(), probe.defaultOf (Radir::id (2, "tune")));

    drumsUI::Control bar (*radir, "Swing", "swing", drumsUI::Unit::percent, "Groove.", true);
    EXPECT_EQ (bar.slider.getTextBoxPosition(), juce::Slider::TextBoxRight);
    EXPECT_EQ (bar.slider.getSliderStyle(), juce::Slider::LinearHorizontal);
}

TEST_F (ParameterControl, laysOutAKnobFromNinetyTwoPixelsAndABarBelow)
{
    drumsUI::Control control (*radir, "Decay", Radir::id (0, "decay"), drumsUI::Unit::time, "Length.");
    drumsUI::Control bar (*radir, "Swing", "swing", drumsUI::Unit::percent, "Groove.", true);

    // The caption takes up to 22 rows and the slider the rest, inset 5 pixels on each side: 120 x
    // 92 leaves 110 x 70. At height 20 the caption takes everything and the slider gets no rows.
    struct Case { int height; juce::Slider::SliderStyle style; juce::Rectangle<int> caption, slider; };
    const Case cases[] = {
        { 92, juce::Slider::RotaryHorizontalVerticalDrag, { 0, 0, 120, 22 }, { 5, 22, 110, 70 } },
        { 91, juce::Slider::LinearHorizontal, { 0, 0, 120, 22 }, { 5, 22, 110, 69 } },
        { 150, juce::Slider::RotaryHorizontalVerticalDrag, { 0, 0, 120, 22 }, { 5, 22, 110, 128 } },
        { 20, juce::Slider::LinearHorizontal, { 0, 0, 120, 20 }, { 5, 20, 110, 0 } },
    };
    // One control goes through all the heights in turn, so it must change from knob to bar and
    // back again, not just start out right.
    for (const auto& c : cases)
    {
        control.setBounds (0, 0, 120, c.height);
        EXPECT_EQ (control.slider.getSliderStyle(), c.style) << c.height;
        EXPECT_EQ (control.label.getBounds(), c.caption) << c.height;
        EXPECT_EQ (control.slider.getBounds(), c.slider) << c.height;
        EXPECT_EQ (control.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow) << "the value box stays below";

        bar.setBounds (0, 0, 120, c.height);
        EXPECT_EQ (bar.slider.getSliderStyle(), juce::Slider::LinearHorizontal) << "a bar stays a bar";
    }

    // Two 5 pixel insets exceed a width of 4; the slider must end at zero width, not a negative
    // one.
    control.setBounds (0, 0, 4, 10);
    EXPECT_EQ (control.slider.getWidth(), 0);
}

TEST_F (ParameterControl, doubleClickResetAndATypedValueAreOneGestureEach)
{
    juce::Component window;
    window.setSize (200, 200);
    drumsUI::Control control (*radir, "Decay", Radir::id (0, "decay"), drumsUI::Unit::time, "Length.");
    control.setBounds (0, 0, 150, 150);
    window.addAndMakeVisible (control);
    OnDesktop onDesktop (window);
    const auto id = Radir::id (0, "decay");

    // Set before the log exists, so this write is not counted with the reset.
    probe.set (id, 0.9f);
    {
        WriteLog log (*radir);
        // The slider is 140 x 128, so this hits (70, 44), on the knob and well above the value box
        // in the bottom 25 rows.
        input.doubleClick (control.slider, control.slider.getLocalBounds().toFloat().getCentre().translated (0.0f, -20.0f));
        EXPECT_TRUE (log.oneGesture (id)) << log.writtenGestures (id) << " written gestures, " << log.bare (id) << " bare";
        EXPECT_TRUE (log.gesturesClosed());
        EXPECT_FLOAT_EQ (probe (id), probe.defaultOf (id));
    }
    {
        WriteLog log (*radir);
        typeValue (control, "250 ms");
        EXPECT_TRUE (log.oneGesture (id)) << log.writtenGestures (id) << " written gestures, " << log.bare (id) << " bare";
        // The parameter holds seconds, so "250 ms" arrives as 0.25.
        EXPECT_NEAR (probe (id), 0.25f, 1.0e-4f);
        EXPECT_EQ (valueBox (control).getText(), "250 ms");
        EXPECT_EQ (log.written(), juce::StringArray (id));
    }
}

TEST_F (ParameterControl, anUnknownParameterLeavesTheSliderUnbound)
{
    drumsUI::Control control (*radir, "Nothing", "no_such_parameter", drumsUI::Unit::percent, "None.");
    EXPECT_EQ (control.attachment, nullptr);
    EXPECT_EQ (control.getComponentID(), "control-no_such_parameter");
    // With no attachment the slider must still accept a value, and its text still comes from the
    // unit: 0.5 reads "50%".
    control.slider.setValue (0.5);
    EXPECT_EQ (control.slider.getTextFromValue (0.5), "50%");
}
