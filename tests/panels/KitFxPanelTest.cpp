/*
 * Drives the kit effects page inside a live editor and checks its layout, its parameter bindings
 * and the life of the window for the earlier delay. The tests open the editor first, because
 * page() reaches through it. They then write parameters through the probe and call timerCallback
 * by hand where the page needs a refresh to catch up. The button follows the delay send at each
 * refresh, while the window stays as it is until it is closed.
 */
#include "panels/KitFxPanel.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

class KitEffectsPage : public EditorFixture
{
protected:
    drumsUI::KitFxPanel& page() { return editor->content.kitFx; }

    // The lookup goes by component ID, so these tests depend on "earlier-delay" staying the ID of
    // that button. It needs an open editor, as page() does.
    juce::Button& earlierDelayButton() { return *findAs<juce::Button> (page(), "earlier-delay"); }

    // Bound to radir, which the base class must have built by now, since bases are constructed
    // before members.
    ParameterProbe probe { radir->parameters };
};

TEST_F (KitEffectsPage, laysOutTheMasterStripAndBypassOverTheKitRack)
{
    open();
    auto& kit = page();
    // The page is sized directly, and the bounds below hold for this size. Eight knobs of 104 take
    // 832 of the width; a gap of 12 and buttons of 148 fill the rest up to 992.
    kit.setSize (992, 690);
    EXPECT_EQ (kit.getComponentID(), "kit-fx");
    EXPECT_TRUE (kit.rack.kit);

    // The order of the rows is the order on screen from left to right, because the index gives the
    // expected x.
    const std::tuple<drumsUI::Control*, const char*, const char*> strip[] = {
        { &kit.saturation, "Saturation", "kit_saturation" }, { &kit.drive, "Drive", "kit_drive" },
        { &kit.trim, "FX output", "kit_trim" },              { &kit.lowCut, "Low cut", "kit_highpass" },
        { &kit.highCut, "High cut", "kit_lowpass" },         { &kit.width, "Width", "kit_width" },
        { &kit.tremolo, "Tremolo", "kit_tremolo" },          { &kit.tremoloRate, "Tremolo Hz", "kit_tremoloRate" },
    };
    for (int k = 0; k < 8; ++k)
    {
        const auto& [control, caption, parameterID] = strip[k];
        EXPECT_EQ (control->label.getText(), caption);
        EXPECT_EQ (control->getComponentID(), "control-" + juce::String (parameterID));
        EXPECT_NE (control->attachment, nullptr) << parameterID;
        EXPECT_FALSE (control->horizontal);
        // The knobs touch without gaps: the last one, k = 7, spans 728 to 832.
        EXPECT_EQ (control->getBounds(), juce::Rectangle<int> (104 * k, 0, 104, 110)) << parameterID;
    }
    EXPECT_EQ (kit.lowCut.slider.getTooltip(),
               "Remove sub-bass across the kit. 20 Hz switches this filter off. Double-click to reset; type a value for precision.");

    EXPECT_EQ (kit.bypassButton.getComponentID(), "kit_bypass");
    EXPECT_TRUE (kit.bypassButton.getClickingTogglesState());
    EXPECT_EQ (kit.bypassButton.getBounds(), juce::Rectangle<int> (844, 38, 148, 32));
    EXPECT_EQ (kit.earlierDelayButton.getBounds(), juce::Rectangle<int> (844, 78, 148, 28));
    // The rack starts 8 below the strip of 110 and reaches the bottom edge: 118 + 572 = 690.
    EXPECT_EQ (kit.rack.getBounds(), juce::Rectangle<int> (0, 118, 992, 572));

    probe.set ("kit_bypass", 1.0f);
    EXPECT_TRUE (kit.bypassButton.getToggleState());
}

TEST_F (KitEffectsPage, theEarlierDelayButtonFollowsTheSendAtEveryRefresh)
{
    open();
    EXPECT_FALSE (earlierDelayButton().isVisible()) << "a new kit has no earlier send";

    // The rows run in order on one editor, so the last one also shows that a visible button goes
    // away again. At 0.004 the text rounds to 0% but the button is still shown: visibility follows
    // the send itself, not the rounded percentage.
    const std::tuple<float, bool, const char*> cases[] = {
        { 0.004f, true, "Earlier delay: 0%" },
        { 0.25f, true, "Earlier delay: 25%" },
        { 0.5f, true, "Earlier delay: 50%" },
        { 0.0f, false, nullptr },
    };
    for (const auto& [send, visible, text] : cases)
    {
        probe.set ("delay", send);
        editor->content.timerCallback();
        EXPECT_EQ (earlierDelayButton().isVisible(), visible) << send;
        if (text != nullptr)
        {
            EXPECT_EQ (earlierDelayButton().getButtonText(), text);
            // The title is what accessibility clients read, so it has to change along with the
            // visible text.
            EXPECT_EQ (earlierDelayButton().getTitle(), text);
        }
    }

    // The page follows the send whatever page is on show.
    editor->content.setPage (MainPage::presets);
    probe.set ("delay", 0.1f);
    editor->content.timerCallback();
    EXPECT_TRUE (earlierDelayButton().isVisible());
}

TEST_F (KitEffectsPage, theEarlierDelayWindowTurnsTheSendOffKeepsItsFeedbackAndIsOnlyEverHidden)
{
    auto& window = open (true);
    window.content.setPage (MainPage::kitFx);
    probe.set ("delay", 0.3f);
    probe.set ("feedback", 0.6f);
    window.content.timerCallback();

    input.click (earlierDelayButton());
    // The raw pointer is kept to compare identity later: the second click has to give this same
    // object, not a new window.
    auto* delayWindow = page().earlierDelayWindow.get();
    ASSERT_NE (delayWindow, nullptr);
    EXPECT_TRUE (delayWindow->isVisible());
    EXPECT_TRUE (delayWindow->isOnDesktop());
    EXPECT_EQ (delayWindow->getName(), "Earlier kit delay");
    // A desktop window has no parent to inherit a look from, so the editor's look has to be set on
    // it explicitly.
    EXPECT_EQ (&delayWindow->getLookAndFeel(), &window.content.look);
    EXPECT_EQ (delayWindow->getWidth(), 480);

    auto* panel = dynamic_cast<drumsUI::EarlierDelayWindow::Panel*> (delayWindow->getContentComponent());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->amount.getComponentID(), "control-delay");
    EXPECT_EQ (panel->feedback.getComponentID(), "control-feedback");
    EXPECT_EQ (panel->amount.label.getText(), "Earlier delay amount");
    EXPECT_EQ (panel->note.getText(),
               "This kit uses the earlier ping-pong delay.\nAdjust it here, or turn it off and use Kit FX > Delay.");
    EXPECT_EQ (panel->turnOffButton.getBounds(), juce::Rectangle<int> (140, 186, 200, 30));

    {
        // The log covers this click alone: it is built after the setup writes and its scope ends
        // before the later ones. The exact list shows that turning off leaves the feedback
        // parameter unwritten.
        WriteLog log (*radir);
        input.click (panel->turnOffButton);
        EXPECT_TRUE (log.oneGesture ("delay"));
        EXPECT_EQ (log.written(), juce::StringArray ("delay"));
    }
    EXPECT_EQ (probe ("delay"), 0.0f);
    EXPECT_FLOAT_EQ (probe ("feedback"), 0.6f);
    EXPECT_TRUE (delayWindow->isVisible()) << "the window stays open";
    EXPECT_TRUE (earlierDelayButton().isVisible()) << "until the next refresh";
    window.content.timerCallback();
    EXPECT_FALSE (earlierDelayButton().isVisible());
    EXPECT_TRUE (delayWindow->isVisible()) << "the page never hides the window";

    // Closing only hides; the button shows the same window at the same place again.
    delayWindow->setTopLeftPosition (delayWindow->getX() + 30, delayWindow->getY() + 20);
    // The window was moved first, so a reopening that placed it afresh would give other bounds
    // than these.
    const auto placed = delayWindow->getBounds();
    delayWindow->closeButtonPressed();
    EXPECT_FALSE (delayWindow->isVisible());

    // The send has to be above zero again before the click, because the refresh at zero hid the
    // button.
    probe.set ("delay", 0.2f);
    window.content.timerCallback();
    input.click (earlierDelayButton());
    EXPECT_EQ (page().earlierDelayWindow.get(), delayWindow);
    EXPECT_TRUE (delayWindow->isVisible());
    EXPECT_EQ (delayWindow->getBounds(), placed);

    // A SafePointer turns null when its component is deleted, so it can be tested after close(),
    // when delayWindow itself would dangle.
    juce::Component::SafePointer<juce::Component> alive (delayWindow);
    close();
    EXPECT_EQ (alive, nullptr) << "dies with the editor";
}
