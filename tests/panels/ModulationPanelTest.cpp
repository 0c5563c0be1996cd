/*
 * Checks the modulation page on a live editor: which parameters its widgets are bound to, when
 * they are enabled, where they sit and whether a choice made here changes the rendered sound. The
 * page shows one voice at a time and rebinds its widgets when another is selected. A pick in its
 * own voice menu is only reported through onVoiceChanged; the main page then decides and sets the
 * voice. Parameter IDs are built from voice, LFO and field, all counted from zero, whereas the
 * menus count their items from one.
 */
#include "panels/ModulationPanel.h"
#include "support/PageOnScreen.h"
#include "support/WriteLog.h"

namespace
{
using Area = juce::Rectangle<int>;
// The rate and depth tooltips share this ending; the leading space joins it to the sentence
// before.
const juce::String knobSuffix (" Double-click to reset; type a value for precision.");
} // namespace

class ModulationPage : public PageOnScreen
{
protected:
    // The base class is told which page to show, and the tests use the editor without calling
    // open() themselves.
    ModulationPage() : PageOnScreen (MainPage::modulation) {}

    drumsUI::ModulationPanel& page() { return editor->content.modulation; }

    // The ID is made in two steps: key turns LFO and field into a key within a voice, and
    // Radir::id adds the voice.
    juce::String id (int voice, int lfo, int field) { return Radir::id (voice, VoiceModulation::key (lfo, field)); }
};

TEST_F (ModulationPage, bindsEveryWidgetToTheVoicesOwnLfoParameters)
{
    auto& p = page();
    EXPECT_EQ (p.getComponentID(), "modulation-panel");
    EXPECT_EQ (p.voicePicker.getComponentID(), "mod-voice");
    EXPECT_EQ (p.voicePicker.getTitle(), "Drum modulation");
    EXPECT_EQ (p.backButton.getComponentID(), "mod-back");
    EXPECT_EQ (p.backButton.getButtonText(), "Back to beat");
    EXPECT_EQ (p.hitButton.getComponentID(), "");

    // The same widgets are checked for several voices in turn, so a binding left over from the
    // voice before would show up as a wrong ID or a write to the wrong parameter.
    for (int voice : { 0, 7, 11 })
    {
        editor->content.select (voice, 0, false);
        EXPECT_EQ (p.voice, voice);
        // JUCE keeps combo box ID 0 for "nothing selected", so items start at 1 and voice 7 is
        // item 8.
        EXPECT_EQ (p.voicePicker.getSelectedId(), voice + 1);

        for (int lfo = 0; lfo < 2; ++lfo)
        {
            auto& ui = p.lfos[(size_t) lfo];
            const juce::String n (lfo + 1);
            // A null title marks a widget whose title is not checked.
            const std::tuple<juce::Component*, int, const char*> widgets[] = {
                { &ui.targetPicker, VoiceModulation::targetField, "target" },
                { &ui.shapePicker, VoiceModulation::shapeField, "shape" },
                { &ui.divisionPicker, VoiceModulation::divisionField, "division" },
                { &ui.syncButton, VoiceModulation::syncField, nullptr },
                { &ui.retriggerButton, VoiceModulation::retriggerField, nullptr },
                { &ui.rate->slider, VoiceModulation::rateField, nullptr },
                { &ui.depth->slider, VoiceModulation::depthField, nullptr },
            };
            for (const auto& [widget, field, title] : widgets)
            {
                EXPECT_EQ (widget->getComponentID(), id (voice, lfo, field)) << voice << " " << field;
                if (title != nullptr)
                {
                    EXPECT_EQ (widget->getTitle(), "LFO " + n + " " + title);
                }
            }

            // A user's change goes to this voice's parameter, in one gesture.
            WriteLog log (*radir);
            // Item 4 stands for the parameter value 3, as the probe confirms below. The
            // synchronous notification reaches the listeners before the call returns, so the log
            // is complete when it is read.
            ui.shapePicker.setSelectedId (4, juce::sendNotificationSync);
            // The state is inverted rather than set to a fixed value, because setting a button to
            // the state it already has notifies nobody and would leave no write in the log.
            ui.syncButton.setToggleState (! ui.syncButton.getToggleState(), juce::sendNotificationSync);
            ui.depth->slider.setValue (-0.5, juce::sendNotificationSync);
            // The list is exact: a widget that also wrote a second parameter, or one of another
            // voice or LFO, would fail here.
            const juce::StringArray written { id (voice, lfo, 1), id (voice, lfo, 3), id (voice, lfo, 4) };
            EXPECT_EQ (log.written(), written)
                << log.written().joinIntoString (", ");
            EXPECT_EQ (probe (id (voice, lfo, VoiceModulation::shapeField)), 3.0f);
            EXPECT_FLOAT_EQ (probe (id (voice, lfo, VoiceModulation::depthField)), -0.5f);
            EXPECT_TRUE (log.gesturesClosed());
        }
    }

    auto& ui = p.lfos[1];
    // Item texts are read by index from zero, unlike item IDs: "Drive" at index 6 is the last of
    // the seven.
    EXPECT_EQ (ui.targetPicker.getNumItems(), 7);
    EXPECT_EQ (ui.targetPicker.getItemText (6), "Drive");
    EXPECT_EQ (ui.shapePicker.getItemText (4), "Sample & hold");
    EXPECT_EQ (ui.divisionPicker.getItemText (7), "4 bars");
    EXPECT_EQ (ui.syncButton.getButtonText(), "Tempo sync");
    EXPECT_EQ (ui.retriggerButton.getButtonText(), "Restart on hit");
    EXPECT_EQ (ui.retriggerButton.getTooltip(), "Restart the LFO phase on each hit. Off lets it run continuously, including between hits.");
    EXPECT_EQ (ui.rate->label.getText(), "Free rate");
    EXPECT_EQ (ui.rate->slider.getTooltip(), "LFO speed with Tempo sync off, from 0.05 to 20 Hz." + knobSuffix);
    EXPECT_EQ (ui.depth->label.getText(), "Depth");
    EXPECT_EQ (ui.depth->slider.getTooltip(), "Positive or negative modulation. Full depth: pitch 12 semitones, filter 4 octaves, "
                                              "frame/pan full range, level 0-2x, drive +/-3." + knobSuffix);
}

TEST_F (ModulationPage, enablesWhatTheTargetAndSyncLeaveInUse)
{
    auto& ui = page().lfos[0];
    // The first two fields are the parameter values to set, the other three the expected
    // enablement.
    struct Case { float target, sync; bool shape, rate, division; };
    // With target 0 the sync setting makes no difference and everything except the target picker
    // is disabled. With a target, sync chooses between the two speed controls: target 5 with sync
    // 1 enables the division and disables the free rate.
    const Case cases[] = {
        { 0.0f, 0.0f, false, false, false },
        { 0.0f, 1.0f, false, false, false },
        { 2.0f, 0.0f, true, true, false },
        { 5.0f, 1.0f, true, false, true },
    };
    for (const auto& c : cases)
    {
        probe.set (id (0, 0, VoiceModulation::targetField), c.target);
        probe.set (id (0, 0, VoiceModulation::syncField), c.sync);
        editor->content.timerCallback();

        // The target picker has to stay usable at target 0, or the LFO could not be brought into
        // use from this page.
        EXPECT_TRUE (ui.targetPicker.isEnabled());
        EXPECT_EQ (ui.shapePicker.isEnabled(), c.shape) << c.target << " " << c.sync;
        // c.shape also stands for the sync, retrigger and depth widgets, which depend on the
        // target alone.
        EXPECT_EQ (ui.syncButton.isEnabled(), c.shape);
        EXPECT_EQ (ui.retriggerButton.isEnabled(), c.shape);
        EXPECT_EQ (ui.depth->isEnabled(), c.shape);
        EXPECT_EQ (ui.rate->isEnabled(), c.rate) << c.target << " " << c.sync;
        EXPECT_EQ (ui.divisionPicker.isEnabled(), c.division) << c.target << " " << c.sync;
    }
    EXPECT_FALSE (page().lfos[1].shapePicker.isEnabled()) << "each LFO follows its own target";
}

TEST_F (ModulationPage, laysOutTwoCardsAtTheDesignSize)
{
    auto& p = page();
    // The bounds below are relative to the page and hold at this size, so another size stops the
    // test here.
    ASSERT_EQ (onPage (p), Area (24, 150, 992, 654));
    // Two cards of 488 with a gap of 16 fill the width: 488 + 16 + 488 = 992.
    EXPECT_EQ (p.lfos[0].card, Area (0, 84, 488, 503));
    EXPECT_EQ (p.lfos[1].card, Area (504, 84, 488, 503));

    // Widgets are inset 20 from their card, so those of the second card start at 504 + 20 = 524.
    // The inner width of 448 is shared as 220 + 8 + 220 by rate and depth, and as 120 + 10 + 318
    // by sync and division.
    const std::pair<juce::Component*, Area> widgets[] = {
        { &p.voicePicker, { 602, 0, 180, 32 } },
        { &p.hitButton, { 792, 0, 60, 32 } },
        { &p.backButton, { 862, 0, 130, 32 } },
        { &p.lfos[0].targetPicker, { 20, 168, 448, 32 } },
        { &p.lfos[0].shapePicker, { 20, 238, 448, 32 } },
        { &p.lfos[0].syncButton, { 20, 288, 120, 30 } },
        { &p.lfos[0].divisionPicker, { 150, 288, 318, 30 } },
        { p.lfos[0].rate.get(), { 20, 328, 220, 88 } },
        { p.lfos[0].depth.get(), { 248, 328, 220, 88 } },
        { &p.lfos[0].retriggerButton, { 20, 545, 448, 30 } },
        { &p.lfos[1].targetPicker, { 524, 168, 448, 32 } },
        { &p.lfos[1].divisionPicker, { 654, 288, 318, 30 } },
        { p.lfos[1].rate.get(), { 524, 328, 220, 88 } },
        { p.lfos[1].depth.get(), { 752, 328, 220, 88 } },
        { &p.lfos[1].retriggerButton, { 524, 545, 448, 30 } },
    };
    for (const auto& [widget, bounds] : widgets)
        EXPECT_EQ (widget->getBounds(), bounds) << widget->getComponentID();
}

TEST_F (ModulationPage, voicePickHitAndBackGoThroughTheMainPage)
{
    auto& p = page();
    // The main page's handler is kept, so the first half can watch the panel alone and the second
    // half the real wiring.
    const auto wired = p.onVoiceChanged;
    std::vector<int> asked;
    p.onVoiceChanged = [&] (int voice) { asked.push_back (voice); };

    p.voicePicker.setSelectedId (9, juce::sendNotificationSync);
    EXPECT_EQ (asked, std::vector<int> { 8 });
    EXPECT_EQ (p.voice, 0) << "the page waits for the main page";
    // A callback from here would send the owner's own change back to it. The list must still hold
    // just the pick from above.
    p.setVoice (4);
    EXPECT_EQ (asked.size(), 1u) << "setVoice never calls back";

    // The replaced lambda refers to the local vector, so it must not stay on the panel after this
    // test ends.
    p.onVoiceChanged = wired;
    p.voicePicker.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (editor->content.selectedVoice, 2);
    EXPECT_EQ (p.voice, 2);

    input.click (p.hitButton);
    // The hit goes to index 2, the voice picked last, and not to the 4 set by hand before it.
    EXPECT_EQ (radir->auditionTriggers[2].load(), 1);
    input.click (p.backButton);
    EXPECT_EQ (editor->content.page, MainPage::beatGrid);
}

// A target chosen on the page moves the voice: a centred kick leaves both channels alike until an
// LFO on "Pan" swings it.
TEST_F (ModulationPage, anLfoChosenOnThePageMovesTheVoice)
{
    // Renders one hit and returns two peaks: the largest gap between left and right, and the
    // largest level on the left. Twelve blocks of 512 samples at 48 kHz cover 128 ms.
    const auto hit = [this]
    {
        radir->setRateAndBufferSizeDetails (48000.0, 512);
        radir->prepareToPlay (48000.0, 512);
        // The click comes after prepareToPlay, so that preparing cannot discard the hit before a
        // block renders it.
        input.click (page().hitButton);

        double difference = 0.0, level = 0.0;
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 12; ++block)
        {
            // The buffer is reused, so the last block's output would otherwise go in again as
            // input.
            buffer.clear();
            radir->processBlock (buffer, midi);
            for (int i = 0; i < 512; ++i)
            {
                difference = std::max (difference, (double) std::abs (buffer.getSample (0, i) - buffer.getSample (1, i)));
                level = std::max (level, (double) std::abs (buffer.getSample (0, i)));
            }
        }
        return std::pair { difference, level };
    };

    const auto [still, stillLevel] = hit();
    EXPECT_EQ (still, 0.0);
    // Silence would also give a difference of zero; this makes sure that the voice really sounded.
    EXPECT_GT (stillLevel, 0.01);

    auto& ui = page().lfos[0];
    ui.targetPicker.setSelectedId (6, juce::sendNotificationSync); // Pan
    ui.shapePicker.setSelectedId (4, juce::sendNotificationSync);  // Square
    ui.depth->slider.setValue (0.8, juce::sendNotificationSync);

    const auto [moved, movedLevel] = hit();
    // The gap is measured against the level, so the check does not depend on how loud the voice
    // is: at a peak of 0.5 the channels have to part by more than 0.05.
    EXPECT_GT (moved, 0.1 * movedLevel);
}
