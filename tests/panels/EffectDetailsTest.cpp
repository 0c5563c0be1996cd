/*
 * Checks the page that shows one effect's full set of controls, for one drum or for the whole kit.
 * Three tests build the view straight on a processor, open it for a voice and an effect, and read
 * back captions, IDs, enabled states and bounds. Where a test writes a parameter through the
 * probe, it refreshes the view before it reads the enabled states. The last test works through the
 * editor instead, where a click must reach its parameter as a single gesture.
 */
#include "Plugin.h"
#include "panels/EffectDetails.h"
#include "support/ComponentSearch.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

namespace
{
// Joins caption and slider ID for each knob, such as "Mix=v8_fxChorus", so one array comparison
// covers captions, bindings and order. It also expects each control to carry its slider's ID with
// "control-" in front.
juce::StringArray knobsOf (const drumsUI::EffectDetails& view)
{
    juce::StringArray knobs;
    for (const auto& control : view.controls)
    {
        EXPECT_EQ (control->getComponentID(), "control-" + control->slider.getComponentID());
        knobs.add (control->label.getText() + "=" + control->slider.getComponentID());
    }
    return knobs;
}

// Captions of the knobs that can be used now. StringArray equality is ordered, so the expected
// lists must follow the order of the controls.
juce::StringArray enabledKnobs (const drumsUI::EffectDetails& view)
{
    juce::StringArray knobs;
    for (const auto& control : view.controls)
        if (control->isEnabled())
            knobs.add (control->label.getText());
    return knobs;
}
} // namespace

class EffectDetailsView : public ::testing::Test
{
protected:
    // Declared before the probe, which is built from its parameters: members are initialised in
    // this order and destroyed in reverse.
    Radir drums;
    ParameterProbe probe { drums.parameters };
};

// Opens each effect on a drum view and a kit view in turn, against one table for both: the ID
// prefix and the name in the title are what differs.
TEST_F (EffectDetailsView, showsEachEffectsKnobsWidgetsAndTitleForTheDrumOrTheKit)
{
    drumsUI::EffectDetails drum (drums, false), kit (drums, true);
    EXPECT_EQ (drum.getComponentID(), "voice-effect-details");
    EXPECT_EQ (kit.getComponentID(), "kit-effect-details");
    EXPECT_TRUE (drum.controls.empty()) << "no knob before the first open";
    // A refresh before the first open has to cope with a view that holds no knobs.
    drum.refresh();

    struct Case
    {
        int effect;
        const char* title;
        juce::StringArray knobs;
        const char* styleField;
        juce::StringArray styles;
        bool delayWidgets, freeze;
    };
    const Case cases[] = {
        { 0, "Snare 2 / Chorus",
          { "Mix=fxChorus", "Rate=fxChorusRate", "Depth=fxChorusDepth", "Delay=fxChorusCentre", "Tone=fxChorusTone",
            "Width=fxChorusWidth", "Feedback=fxChorusFeedback" },
          "fxChorusStyle", { "Classic", "Dimension", "Super ensemble" }, false, false },
        { 1, "Snare 2 / Delay",
          { "Mix=fxDelay", "Time=fxDelayTime", "Feedback=fxFeedback", "Tone=fxDelayTone", "Low cut=fxDelayLowCut",
            "Ducking=fxDelayDuck", "Diffusion=fxDelayDiffuse", "Movement=fxDelayMotion" },
          "fxDelayStyle", { "Classic", "Dual stereo", "Diffuse echo" }, true, false },
        { 2, "Snare 2 / Reverb",
          { "Mix=fxReverb", "Room=fxRoom", "Damping=fxDamping", "Pre-delay=fxReverbPreDelay", "Decay=fxReverbDecay",
            "Low cut=fxReverbLowCut", "Ducking=fxReverbDuck", "Width=fxReverbWidth", "Movement=fxReverbMotion" },
          "fxReverbStyle", { "Classic room", "Concert hall", "Cloud" }, false, true },
    };
    for (const auto& c : cases)
        for (auto* view : { &drum, &kit })
        {
            const juce::String prefix = view->kit ? "kit_" : "v8_";
            SCOPED_TRACE (prefix + juce::String (c.effect));
            // Both views get voice 8, Snare 2; the kit view must ignore it and stay on its kit_
            // parameters.
            view->open (8, c.effect);

            juce::StringArray knobs;
            // The table's IDs have no prefix, so it goes in after the equals sign: "Mix=fxChorus"
            // becomes "Mix=v8_fxChorus" for the drum and "Mix=kit_fxChorus" for the kit.
            for (const auto& knob : c.knobs)
                knobs.add (knob.replace ("=", "=" + prefix));
            EXPECT_EQ (knobsOf (*view), knobs);
            EXPECT_EQ (view->titleLabel.getText(),
                       view->kit ? juce::String (c.title).replace ("Snare 2", "Kit") : juce::String (c.title));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ (view->tabs[(size_t) i].getToggleState(), i == c.effect);

            EXPECT_EQ (view->stylePicker.getComponentID(), prefix + c.styleField);
            EXPECT_EQ (view->stylePicker.getTitle(), view->tabs[(size_t) c.effect].getButtonText() + " style");
            ASSERT_EQ (view->stylePicker.getNumItems(), 3);
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ (view->stylePicker.getItemText (i), c.styles[i]);
                // IDs start at 1 because a JUCE ComboBox keeps 0 for no selection.
                EXPECT_EQ (view->stylePicker.getItemId (i), i + 1);
            }

            // isVisible reads the widget's own flag, not whether it is on screen, so this works on
            // views that were never shown.
            EXPECT_EQ (view->tempoSyncButton.isVisible(), c.delayWidgets);
            EXPECT_EQ (view->divisionPicker.isVisible(), c.delayWidgets);
            EXPECT_EQ (view->pingPongButton.isVisible(), c.delayWidgets);
            EXPECT_EQ (view->freezeButton.isVisible(), c.freeze);
            if (c.delayWidgets)
            {
                EXPECT_EQ (view->tempoSyncButton.getComponentID(), prefix + "fxDelaySync");
                EXPECT_EQ (view->divisionPicker.getComponentID(), prefix + "fxDivision");
                EXPECT_EQ (view->pingPongButton.getComponentID(), prefix + "fxDelayPingPong");
                // Two toggles, sync and ping-pong, and two pickers, style and division. The chorus
                // was opened on the same view just before, so the counts also show that
                // attachments do not pile up from one open to the next.
                EXPECT_EQ (view->buttonAttachments.size(), 2u);
                EXPECT_EQ (view->boxAttachments.size(), 2u);
            }
            if (c.freeze)
            {
                EXPECT_EQ (view->freezeButton.getComponentID(), prefix + "fxReverbFreeze");
            }
        }

    EXPECT_EQ (findById (drum, "effects-back-to-rack"), &drum.backButton);
    EXPECT_EQ (drum.pingPongButton.getTooltip(), "Feed echoes across the stereo channels.");
    EXPECT_EQ (drum.divisionPicker.getTitle(), "Delay division");
    EXPECT_EQ (drum.divisionPicker.getNumItems(), 6);
    EXPECT_EQ (drum.tabs[1].getComponentID(), "effect-details-tab-1");
    // A click must not flip a tab by itself, because the tab's state says which effect is open.
    EXPECT_FALSE (drum.tabs[1].getClickingTogglesState());
}

// Walks the delay through four pairs of style and sync, then checks for chorus and reverb that
// leaving Classic enables every knob.
TEST_F (EffectDetailsView, enablesTheExtrasForTheChosenStyleAndTheDelaysTimeOrDivisionForItsSync)
{
    drumsUI::EffectDetails view (drums, false);
    const juce::String classicHelp = "Classic keeps the original sound. Choose another style to use the extra controls.";

    view.open (2, 1);
    EXPECT_EQ (enabledKnobs (view), juce::StringArray ({ "Mix", "Feedback" })) << "synced by default";
    EXPECT_TRUE (view.divisionPicker.isEnabled());
    EXPECT_FALSE (view.pingPongButton.isEnabled());
    EXPECT_EQ (view.helpLabel.getText(), classicHelp);

    struct Case { float style, sync; juce::StringArray enabled; bool division, pingPong; };
    // Style 1 adds the extras and ping-pong, and style 2 adds Diffusion to them. Sync 0 swaps the
    // division for the Time knob. The last row shows that 0.5 still counts as unsynced, and that
    // Time does not depend on the style.
    const Case cases[] = {
        { 1.0f, 1.0f, { "Mix", "Feedback", "Tone", "Low cut", "Ducking", "Movement" }, true, true },
        { 2.0f, 1.0f, { "Mix", "Feedback", "Tone", "Low cut", "Ducking", "Diffusion", "Movement" }, true, true },
        { 2.0f, 0.0f, { "Mix", "Time", "Feedback", "Tone", "Low cut", "Ducking", "Diffusion", "Movement" }, false, true },
        { 0.0f, 0.5f, { "Mix", "Time", "Feedback" }, false, false },
    };
    for (const auto& c : cases)
    {
        probe.set (Radir::id (2, "fxDelayStyle"), c.style);
        probe.set (Radir::id (2, "fxDelaySync"), c.sync);
        view.refresh();
        EXPECT_EQ (enabledKnobs (view), c.enabled) << c.style << " " << c.sync;
        EXPECT_EQ (view.divisionPicker.isEnabled(), c.division) << c.style << " " << c.sync;
        EXPECT_EQ (view.pingPongButton.isEnabled(), c.pingPong) << c.style << " " << c.sync;
        EXPECT_EQ (view.helpLabel.getText(), c.style > 0.0f ? "Shape the repeats; use Ducking to keep drum attacks clear."
                                                            : classicHelp);
    }

    const std::tuple<int, const char*, const char*> others[] = {
        { 0, "fxChorusStyle", "Layered stereo movement. Mix at 0% bypasses the chorus." },
        { 2, "fxReverbStyle", "Shape the space; use Ducking and Low cut to keep the kit clear." },
    };
    for (const auto& [effect, field, help] : others)
    {
        // Each effect has a style parameter of its own, so the delay's changes above leave this
        // one on Classic.
        view.open (2, effect);
        EXPECT_EQ (enabledKnobs (view).size(), 3);
        EXPECT_FALSE (view.freezeButton.isEnabled());
        EXPECT_EQ (view.helpLabel.getText(), classicHelp);

        probe.set (Radir::id (2, field), 1.0f);
        view.refresh();
        EXPECT_EQ (enabledKnobs (view).size(), (int) view.controls.size()) << field;
        // The freeze button's enabled state follows the style of the open effect, even on the
        // chorus, where the button is hidden.
        EXPECT_TRUE (view.freezeButton.isEnabled());
        EXPECT_EQ (view.helpLabel.getText(), help);
    }
}

TEST_F (EffectDetailsView, laysOutItsKnobsInFourColumnsThatTurnToBarsWhenRowsAreShort)
{
    drumsUI::EffectDetails view (drums, true);
    view.open (0, 2);

    struct Case { int height, rowHeight, knobHeight; juce::Slider::SliderStyle style; };
    // Rows share the height below the top 146 pixels: at 419 that is 273 / 3 = 91, and the knob
    // gets 10 less, 81. One pixel less gives 272 / 3, cut down to 90. At 452 a row is 102 and the
    // knob 92, enough for the rotary style.
    const Case cases[] = {
        { 146 + 3 * 91, 91, 81, juce::Slider::LinearHorizontal },
        { 146 + 3 * 91 - 1, 90, 80, juce::Slider::LinearHorizontal },
        { 146 + 3 * 102, 102, 92, juce::Slider::RotaryHorizontalVerticalDrag },
        { 572, 142, 132, juce::Slider::RotaryHorizontalVerticalDrag },
    };
    for (const auto& c : cases)
    {
        view.setSize (992, c.height);
        // Columns are 992 / 4 = 248 wide. Knob 5 falls in row 1, column 1, and knob 8, the last of
        // the reverb, in row 2, column 0.
        EXPECT_EQ (view.controls[0]->getBounds(), juce::Rectangle<int> (0, 146, 248, c.knobHeight)) << c.height;
        EXPECT_EQ (view.controls[5]->getBounds(), juce::Rectangle<int> (248, 146 + c.rowHeight, 248, c.knobHeight));
        EXPECT_EQ (view.controls[8]->getBounds(), juce::Rectangle<int> (0, 146 + 2 * c.rowHeight, 248, c.knobHeight));
        EXPECT_EQ (view.controls[8]->slider.getSliderStyle(), c.style) << c.height;
    }

    EXPECT_EQ (view.backButton.getBounds(), juce::Rectangle<int> (0, 0, 150, 34));
    EXPECT_EQ (view.titleLabel.getBounds(), juce::Rectangle<int> (164, 0, 392, 34));
    // Tabs are 132 wide and start every 140, which puts the third at 572 + 280 = 852.
    EXPECT_EQ (view.tabs[0].getBounds(), juce::Rectangle<int> (572, 0, 132, 34));
    EXPECT_EQ (view.tabs[2].getBounds(), juce::Rectangle<int> (852, 0, 132, 34));
    EXPECT_EQ (view.freezeButton.getBounds(), juce::Rectangle<int> (270, 52, 150, 34));
    EXPECT_EQ (view.helpLabel.getBounds(), juce::Rectangle<int> (0, 94, 992, 38));

    // The view already has the size 992 by 572 from the last case, and JUCE does not call resized
    // for an unchanged size, so open itself has to lay out the new knobs. Seven knobs need two
    // rows of (572 - 146) / 2 = 213.
    view.open (0, 0);
    view.setSize (992, 572);
    EXPECT_EQ (view.controls[6]->getBounds(), juce::Rectangle<int> (496, 146 + 213, 248, 203)) << "two rows of chorus";
}

class EffectDetailsWrites : public EditorFixture
{
};

TEST_F (EffectDetailsWrites, togglesAndPickersWriteTheirParameterInOneGesture)
{
    auto& window = open (true);
    window.content.setPage (MainPage::kitFx);
    auto& rack = window.content.kitFx.rack;
    rack.showDetails (1);
    ParameterProbe probe (radir->parameters);

    {
        // Each log lives in its own block, so it covers a single step.
        WriteLog log (*radir);
        input.click (rack.details.pingPongButton);
        EXPECT_TRUE (log.written().isEmpty()) << "disabled while Classic";
    }
    rack.details.stylePicker.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (probe ("kit_fxDelayStyle"), 1.0f);
    // Lets the details take up the new style; without it the next click could land on a button
    // that is still disabled.
    rack.refresh();
    {
        WriteLog log (*radir);
        input.click (rack.details.pingPongButton);
        EXPECT_TRUE (log.oneGesture ("kit_fxDelayPingPong"));
        EXPECT_EQ (log.written(), juce::StringArray ("kit_fxDelayPingPong"));
    }
    EXPECT_EQ (probe ("kit_fxDelayPingPong"), 1.0f);
    EXPECT_EQ (rack.styleBoxes[1].getSelectedId(), 2) << "the rack's picker follows";

    input.click (*findById (rack.details, "effect-details-tab-2"));
    {
        WriteLog log (*radir);
        // The style is set while the log is open, so this step asks about the freeze's gesture and
        // not for the whole list of writes.
        probe.set ("kit_fxReverbStyle", 2.0f);
        rack.refresh();
        input.click (rack.details.freezeButton);
        EXPECT_TRUE (log.oneGesture ("kit_fxReverbFreeze"));
    }
    EXPECT_EQ (probe ("kit_fxReverbFreeze"), 1.0f);
    // None of these writes may enter the main page's undo history.
    EXPECT_FALSE (window.content.undoManager.canUndo());
}
