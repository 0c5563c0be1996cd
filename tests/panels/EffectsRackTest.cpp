/*
 * Checks the rack of six effect cards that the editor holds twice, once for the chosen drum and
 * once for the whole kit, both as the same panel class. Helpers turn its widgets into ID sets and
 * item lists, so that the racks can be compared with a table and with each other. Some tests build
 * a rack alone on a processor; those that need clicks, pages or both racks together open the
 * editor. Widgets write parameters and pickers follow them directly, while enabled states wait for
 * the next refresh.
 */
#include "panels/KitFxPanel.h"
#include "panels/VoiceFxPanel.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

#include <set>

namespace
{
// A knob's label and its parameter's name, without the v8_ or kit_ prefix that says whose
// parameter it is.
struct Knob
{
    const char* caption;
    const char* field;
};

// Three knobs for each of the six cards, in the order of the rack's controls, so knob k of card c
// sits at 3 * c + k. The delay is card 3: its mix is 9 and its time 10, the numbers that the tests
// below use.
const Knob rackKnobs[18] = {
    { "Mix", "fxCrush" },      { "Bits", "fxBits" },           { "Sample rate", "fxRate" },
    { "Mix", "fxChorus" },     { "Rate", "fxChorusRate" },     { "Depth", "fxChorusDepth" },
    { "Mix", "fxPhaser" },     { "Rate", "fxPhaserRate" },     { "Depth", "fxPhaserDepth" },
    { "Mix", "fxDelay" },      { "Time", "fxDelayTime" },      { "Feedback", "fxFeedback" },
    { "Mix", "fxReverb" },     { "Room", "fxRoom" },           { "Damping", "fxDamping" },
    { "Mix", "fxCompressor" }, { "Threshold", "fxThreshold" }, { "Ratio", "fxRatio" },
};

/** Component IDs of every widget of the rack that stands for a parameter (its learn keys). */
std::set<juce::String> learnKeys (drumsUI::VoiceFxPanel& rack)
{
    // A knob is entered twice, by its control's ID and by its slider's. That makes 18 * 2 + 3 + 2
    // = 41 keys for 23 parameters.
    std::set<juce::String> keys;
    for (auto& control : rack.controls)
    {
        keys.insert (control->getComponentID());
        keys.insert (control->slider.getComponentID());
    }
    for (auto& box : rack.styleBoxes)
        keys.insert (box.getComponentID());
    keys.insert (rack.tempoSyncButton.getComponentID());
    keys.insert (rack.divisionPicker.getComponentID());
    return keys;
}

// Text and ID of each item in the picker's order, such as "1/8=2", so that a wrong order shows up
// as well as a wrong ID.
juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));
    return items;
}
} // namespace

class EffectsRack : public EditorFixture
{
protected:
    // Both accessors reach into the open editor, so a test has to call open() before it uses them.
    drumsUI::VoiceFxPanel& drumRack() { return editor->content.voiceFx; }
    drumsUI::VoiceFxPanel& kitRack() { return editor->content.kitFx.rack; }

    // Initialised with the fixture, before a test can call open(), so it needs the processor but
    // no editor.
    ParameterProbe probe { radir->parameters };
};

// Compares both racks with one table, then gathers their IDs to show that the two sets, and the
// parameters behind them, have nothing in common.
TEST_F (EffectsRack, bindsEachRackToItsOwnParametersUnderIdsThatNeverCollide)
{
    open();
    // A drum other than the first, so the v8_ IDs prove that the rack was bound anew.
    drumRack().setVoice (8);

    struct Case { drumsUI::VoiceFxPanel& rack; juce::String prefix, detailsPrefix, delayMixTip, reverbMixTip; };
    const Case cases[] = {
        { drumRack(), "v8_", "voice-", "Echo amount for this drum only.", "Room sound for this drum only." },
        { kitRack(), "kit_", "kit-", "Echo amount for the full stereo kit.", "Room sound for the full stereo kit." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.prefix);
        // The two panels share this ID, so a search for a widget has to start from the right rack
        // or use an ID with a prefix.
        EXPECT_EQ (c.rack.getComponentID(), "voice-fx");
        ASSERT_EQ (c.rack.controls.size(), 18u);
        for (size_t i = 0; i < 18; ++i)
        {
            auto& control = *c.rack.controls[i];
            const auto id = c.prefix + rackKnobs[i].field;
            EXPECT_EQ (control.label.getText(), rackKnobs[i].caption) << i;
            EXPECT_EQ (control.getComponentID(), "control-" + id) << i;
            EXPECT_EQ (control.slider.getComponentID(), id) << i;
            EXPECT_NE (control.attachment, nullptr) << i;
            EXPECT_FALSE (control.horizontal) << i;
        }
        EXPECT_TRUE (c.rack.controls[9]->slider.getTooltip().startsWith (c.delayMixTip));
        EXPECT_TRUE (c.rack.controls[12]->slider.getTooltip().startsWith (c.reverbMixTip));
        EXPECT_EQ (c.rack.controls[10]->slider.getTooltip(),
                   "Delay time when Tempo sync is off. Double-click to reset; type a value for precision.");

        const char* styleFields[] = { "fxChorusStyle", "fxDelayStyle", "fxReverbStyle" };
        const char* titles[] = { "Chorus", "Delay", "Reverb" };
        const juce::StringArray items[] = { { "Classic=1", "Dimension=2", "Super ensemble=3" },
                                            { "Classic=1", "Dual stereo=2", "Diffuse echo=3" },
                                            { "Classic room=1", "Concert hall=2", "Cloud=3" } };
        // Here i is the effect number that the details view uses, 0 chorus, 1 delay and 2 reverb,
        // and not the card number: these are cards 1, 3 and 4.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (c.rack.styleBoxes[(size_t) i].getComponentID(), c.prefix + styleFields[i]);
            EXPECT_EQ (c.rack.styleBoxes[(size_t) i].getTitle(), juce::String (titles[i]) + " style");
            EXPECT_EQ (itemsOf (c.rack.styleBoxes[(size_t) i]), items[i]);
            // The prefix keeps the two Details buttons of an effect apart in an editor that holds
            // both racks.
            EXPECT_EQ (c.rack.detailButtons[(size_t) i].getComponentID(), c.detailsPrefix + "effect-details-" + juce::String (i));
            EXPECT_EQ (c.rack.detailButtons[(size_t) i].getTitle(), juce::String (titles[i]) + " details");
            EXPECT_EQ (c.rack.detailButtons[(size_t) i].getButtonText(), "Details");
        }

        EXPECT_EQ (c.rack.tempoSyncButton.getComponentID(), c.prefix + "fxDelaySync");
        EXPECT_TRUE (c.rack.tempoSyncButton.getClickingTogglesState());
        EXPECT_EQ (c.rack.tempoSyncButton.getTooltip(), "Use musical delay divisions at the current internal or DAW tempo.");
        EXPECT_EQ (c.rack.divisionPicker.getComponentID(), c.prefix + "fxDivision");
        EXPECT_EQ (c.rack.divisionPicker.getTitle(), "Delay division");
        EXPECT_EQ (itemsOf (c.rack.divisionPicker),
                   juce::StringArray ({ "1/16=1", "1/8=2", "1/8 dotted=3", "1/4=4", "1/2=5", "1/8 triplet=6" }));
    }

    // Every learn key names a parameter of its own rack, and no key or target is shared.
    const auto drumKeys = learnKeys (drumRack()), kitKeys = learnKeys (kitRack());
    const auto targetsOf = [this] (const std::set<juce::String>& keys)
    {
        // A set, so the two keys of a knob fold into one target.
        std::set<int> targets;
        for (const auto& key : keys)
        {
            // "control-" is 8 characters long, so "control-v8_fxBits" is looked up as "v8_fxBits".
            // An index below 0 fails the test and names the key.
            const int target = radir->parameterIndex (key.startsWith ("control-") ? key.substring (8) : key);
            EXPECT_GE (target, 0) << key;
            targets.insert (target);
        }
        return targets;
    };
    const auto drumTargets = targetsOf (drumKeys), kitTargets = targetsOf (kitKeys);
    EXPECT_EQ (drumTargets.size(), 23u) << "18 knobs, 3 styles, sync and division";
    EXPECT_EQ (kitTargets.size(), 23u);
    for (const auto& key : drumKeys)
        EXPECT_EQ (kitKeys.count (key), 0u) << key;
    for (int target : drumTargets)
        EXPECT_EQ (kitTargets.count (target), 0u) << radir->targetName (target);

    EXPECT_EQ (findById (drumRack(), "fx-voice"), &drumRack().voicePicker);
    EXPECT_EQ (findById (drumRack(), "fx-hit"), &drumRack().hitButton);
}

// Runs a rack without an editor and records what it asks its owner, so a call too many shows as
// well as a missing one.
TEST_F (EffectsRack, theDrumPickerAsksTheOwnerAndSetVoiceClampsWithoutAsking)
{
    Radir drums;
    drumsUI::VoiceFxPanel rack (drums, false);
    std::vector<int> asked;
    rack.onVoiceChanged = [&] (int voice) { asked.push_back (voice); };

    EXPECT_EQ (rack.voicePicker.getTitle(), "Drum effects");
    // The ID is the voice number plus 1, whatever the place in the list: "Snare 2=9" is voice 8,
    // though it comes fifth.
    EXPECT_EQ (itemsOf (rack.voicePicker),
               juce::StringArray ({ "Kick 1=1", "Kick 2=11", "Sub Kick=12", "Snare 1=2", "Snare 2=9", "Clap=3",
                                    "Closed hat=4", "Open hat=5", "High tom=7", "Middle tom=10", "Low tom=6",
                                    "Percussion=8" }));

    // Voices run from 0 to 11: -3 is raised to 0, 15 is lowered to 11, and 8 passes unchanged.
    for (const auto& [wanted, expected] : { std::make_pair (-3, 0), std::make_pair (15, 11), std::make_pair (8, 8) })
    {
        rack.setVoice (wanted);
        EXPECT_EQ (rack.voice, expected);
        // Picker and bound IDs must move with the voice, or the rack would show one drum and edit
        // another.
        EXPECT_EQ (rack.voicePicker.getSelectedId(), expected + 1);
        EXPECT_EQ (rack.controls.front()->slider.getComponentID(), Radir::id (expected, "fxCrush"));
        EXPECT_EQ (rack.styleBoxes[2].getComponentID(), Radir::id (expected, "fxReverbStyle"));
    }
    // The picker moved three times without a report. If setVoice did report, an owner that sets
    // the drum would be asked about its own change.
    EXPECT_TRUE (asked.empty());

    // ID 3 is the Clap, voice 2. The callback here does not answer with setVoice, so the rack has
    // to stay on voice 8.
    rack.voicePicker.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (asked, std::vector<int> { 2 });
    EXPECT_EQ (rack.voice, 8) << "the owner decides";
}

TEST_F (EffectsRack, pickersAndTheSyncToggleWriteOneGestureToTheirRacksParameters)
{
    auto& window = open (true);
    window.content.setPage (MainPage::voiceFx);
    drumRack().setVoice (3);
    const auto& rack = drumRack();

    {
        WriteLog log (*radir);
        // Found by its ID across the whole editor, which works because the kit's toggle has
        // another prefix.
        input.click (find<juce::Button> (Radir::id (3, "fxDelaySync")));
        EXPECT_TRUE (log.oneGesture (Radir::id (3, "fxDelaySync")));
        EXPECT_EQ (log.written(), juce::StringArray (Radir::id (3, "fxDelaySync")));
    }
    EXPECT_EQ (probe (Radir::id (3, "fxDelaySync")), 0.0f) << "on by default";
    EXPECT_FALSE (rack.tempoSyncButton.getToggleState());

    // Item k + 1 stands for the value k, in both directions.
    for (int k = 0; k < 6; ++k)
    {
        // A new log for each value. JUCE sends no change for an ID that is already selected, so
        // one gesture per pass relies on each pass choosing another item than the one before.
        WriteLog log (*radir);
        drumRack().divisionPicker.setSelectedId (k + 1, juce::sendNotificationSync);
        EXPECT_EQ (probe (Radir::id (3, "fxDivision")), (float) k);
        EXPECT_TRUE (log.oneGesture (Radir::id (3, "fxDivision"))) << k;
    }
    // Now from parameter to picker: the value 2 shows as item 3 with no refresh() call between.
    probe.set (Radir::id (3, "fxDelayStyle"), 2.0f);
    EXPECT_EQ (rack.styleBoxes[1].getSelectedId(), 3);
    // A new chorus style for the drum must leave the kit's chorus at value 0, which is item 1.
    drumRack().styleBoxes[0].setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (probe (Radir::id (3, "fxChorusStyle")), 1.0f);
    EXPECT_EQ (probe ("kit_fxChorusStyle"), 0.0f);
    EXPECT_EQ (kitRack().styleBoxes[0].getSelectedId(), 1);
    EXPECT_EQ (window.content.undoManager.getNumActionsInCurrentTransaction(), 0);
    EXPECT_FALSE (window.content.undoManager.canUndo()) << "rack writes stay out of the main page's history";
}

TEST_F (EffectsRack, tempoSyncEnablesTheDivisionAndDisablesTheTimeAtTheNextRefresh)
{
    Radir drums;
    ParameterProbe values (drums.parameters);
    for (const bool kit : { false, true })
    {
        drumsUI::VoiceFxPanel rack (drums, kit);
        // Moves the drum rack to voice 5; the kit rack gets the same call and must keep its kit_
        // IDs.
        rack.setVoice (5);
        const auto sync = kit ? juce::String ("kit_fxDelaySync") : Radir::id (5, "fxDelaySync");
        auto& time = *rack.controls[10];
        // Guards the index, since the checks below mean nothing on another knob.
        ASSERT_EQ (time.slider.getComponentID(), kit ? "kit_fxDelayTime" : Radir::id (5, "fxDelayTime"));

        EXPECT_FALSE (time.isEnabled()) << "synced by default";
        EXPECT_TRUE (rack.divisionPicker.isEnabled());

        bool wasSynced = true;
        // 0.5 still means off and 0.51 means on. The values alternate between off and on, so at
        // each step the state before the refresh differs from the one after it.
        for (const auto& [value, synced] : { std::make_pair (0.5f, false), std::make_pair (0.51f, true),
                                             std::make_pair (0.0f, false), std::make_pair (1.0f, true) })
        {
            values.set (sync, value);
            // The write alone must not touch the enabled state: the knob still shows what the last
            // refresh saw, which wasSynced holds.
            EXPECT_EQ (time.isEnabled(), ! wasSynced) << "not before the refresh";
            rack.refresh();
            EXPECT_EQ (time.isEnabled(), ! synced) << value;
            EXPECT_EQ (rack.divisionPicker.isEnabled(), synced) << value;
            wasSynced = synced;
        }
    }
}

TEST_F (EffectsRack, laysOutCardsAndGrowsKnobsFromACardHeightOf209)
{
    Radir drums;
    drumsUI::VoiceFxPanel rack (drums, false);

    struct Case { int height, cardHeight, knobHeight; juce::Slider::SliderStyle style; };
    // A card gets half of the height less 56, which is 44 at the top and 12 between the rows: (473
    // - 56) / 2 = 208, cut down. A knob gets the card less 118 but at least 90, so 208 gives 90,
    // 209 gives 91, and 122 still gives 90. The rotary style comes in at a knob height of 92.
    const Case cases[] = {
        { 473, 208, 90, juce::Slider::LinearHorizontal },
        { 474, 209, 91, juce::Slider::LinearHorizontal },
        { 477, 210, 92, juce::Slider::RotaryHorizontalVerticalDrag },
        { 690, 317, 199, juce::Slider::RotaryHorizontalVerticalDrag },
        { 300, 122, 90, juce::Slider::LinearHorizontal },
    };
    for (const auto& c : cases)
    {
        rack.setSize (992, c.height);
        // (992 - 2 * 12) / 3, cut down to whole pixels. With the gap of 12, cards start every 334:
        // at 0, 334 and 668.
        const int cw = 322;
        EXPECT_EQ (rack.cards[0], juce::Rectangle<int> (0, 44, cw, c.cardHeight)) << c.height;
        EXPECT_EQ (rack.cards[2], juce::Rectangle<int> (668, 44, cw, c.cardHeight));
        // Card 4 is the middle one of the second row, whose top is 44 + card height + 12.
        EXPECT_EQ (rack.cards[4], juce::Rectangle<int> (334, c.cardHeight + 56, cw, c.cardHeight));
        // Knob 4 is the middle one on card 1. Three knobs share the card less 8 at each side, 306
        // / 3 = 102, and start 68 below its top.
        EXPECT_EQ (rack.controls[4]->getBounds(), juce::Rectangle<int> (334 + 8 + 102, 44 + 68, 102, c.knobHeight)) << c.height;
        for (auto& control : rack.controls)
            EXPECT_EQ (control->slider.getSliderStyle(), c.style) << c.height;

        const int delayY = c.cardHeight + 56;
        // Both pickers and the Details buttons end 12 short of the card's right edge: -180 + 168,
        // -94 + 82 and 136 - 148 each give -12.
        EXPECT_EQ (rack.styleBoxes[1].getBounds(), juce::Rectangle<int> (cw - 180, delayY + 10, 168, 30));
        EXPECT_EQ (rack.detailButtons[1].getBounds(), juce::Rectangle<int> (cw - 94, delayY + 43, 82, 24));
        EXPECT_EQ (rack.detailButtons[2].getBounds(), juce::Rectangle<int> (334 + cw - 94, delayY + 43, 82, 24));
        EXPECT_EQ (rack.tempoSyncButton.getBounds(), juce::Rectangle<int> (12, delayY + c.cardHeight - 40, 116, 28));
        EXPECT_EQ (rack.divisionPicker.getBounds(), juce::Rectangle<int> (136, delayY + c.cardHeight - 40, cw - 148, 28));
    }
    EXPECT_EQ (rack.voicePicker.getBounds(), juce::Rectangle<int> (0, 0, 190, 32));
    EXPECT_EQ (rack.hitButton.getBounds(), juce::Rectangle<int> (200, 0, 76, 32));
}

// Follows a click on Hit through one audio block to the voice's hit count, then checks that the
// kit rack offers no such button.
TEST_F (EffectsRack, hitPlaysTheRacksVoiceAndTheKitRackNeverShowsPickerOrHit)
{
    auto& window = open (true);
    radir->prepareToPlay (48000.0, 256);
    window.content.setPage (MainPage::voiceFx);
    drumRack().setVoice (4);

    input.click (*findById (drumRack(), "fx-hit"));
    // The click leaves a request for the audio code. The processBlock below turns it into one hit
    // and sets it back to 0, so that it does not play again with the next block.
    EXPECT_EQ (radir->auditionTriggers[4].load(), 1);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    radir->processBlock (buffer, midi);
    EXPECT_EQ (radir->hitCounters[4].load(), 1);
    EXPECT_EQ (radir->auditionTriggers[4].load(), 0);

    auto& kit = kitRack();
    // Closing the details makes the rack's widgets visible again, so the second -1 checks that the
    // kit's picker and button are left out of that.
    for (const int details : { -1, 1, -1 })
    {
        kit.showDetails (details);
        EXPECT_FALSE (kit.voicePicker.isVisible()) << details;
        EXPECT_FALSE (kit.hitButton.isVisible()) << details;
    }
    EXPECT_TRUE (drumRack().voicePicker.isVisible());
    EXPECT_TRUE (drumRack().hitButton.isVisible());
}

TEST_F (EffectsRack, detailsReplaceTheCardsAndFollowTheVoice)
{
    auto& window = open (true);
    window.content.setPage (MainPage::voiceFx);
    auto& rack = drumRack();

    input.click (find ("voice-effect-details-1"));
    EXPECT_EQ (rack.openDetails, 1);
    EXPECT_TRUE (rack.details.isVisible());
    // The details take the whole rack, so a card widget left visible would share their space.
    EXPECT_EQ (rack.details.getBounds(), rack.getLocalBounds());
    // The casts give the list one element type; a braced list of different pointer types would not
    // compile here.
    for (juce::Component* hidden : { (juce::Component*) rack.controls[0].get(), (juce::Component*) &rack.styleBoxes[0],
                                     (juce::Component*) &rack.detailButtons[2], (juce::Component*) &rack.tempoSyncButton,
                                     (juce::Component*) &rack.divisionPicker, (juce::Component*) &rack.voicePicker,
                                     (juce::Component*) &rack.hitButton })
        EXPECT_FALSE (hidden->isVisible()) << hidden->getComponentID();
    EXPECT_EQ (rack.details.titleLabel.getText(), "Kick 1 / Delay");

    // Another drum shows the same effect of the new drum; so does another page and back.
    window.content.select (8, 0, false);
    EXPECT_EQ (rack.details.titleLabel.getText(), "Snare 2 / Delay");
    // The knobs must be bound anew along with the title, or they would still edit Kick 1.
    EXPECT_EQ (rack.details.controls.front()->slider.getComponentID(), Radir::id (8, "fxDelay"));
    window.content.setPage (MainPage::kitFx);
    window.content.setPage (MainPage::voiceFx);
    EXPECT_TRUE (rack.details.isVisible());

    // A tab switches in place; the rack remembers the effect its own button opened.
    input.click (*findById (rack.details, "effect-details-tab-2"));
    EXPECT_EQ (rack.details.titleLabel.getText(), "Snare 2 / Reverb");
    window.content.select (2, 0, false);
    EXPECT_EQ (rack.details.titleLabel.getText(), "Clap / Delay");

    input.click (*findById (rack.details, "effects-back-to-rack"));
    // -1 stands for no open details, the same value that showDetails takes to close them.
    EXPECT_EQ (rack.openDetails, -1);
    EXPECT_FALSE (rack.details.isVisible());
    for (auto& control : rack.controls)
        EXPECT_TRUE (control->isVisible());
    EXPECT_TRUE (rack.voicePicker.isVisible());
    EXPECT_TRUE (rack.hitButton.isVisible());
    EXPECT_EQ (rack.controls[4]->getBounds().getY(), 44 + 68) << "laid out again";
}
