/*
 * Checks the main page's controls by their component IDs: first their captions, titles and
 * tooltips word for word, then what clicks and choices do to parameters, request flags and
 * windows. The tables hold the expected text as data, and loops compare each row with the live
 * control. The behaviour tests click through input and read the outcome through probe or from the
 * atomics in radir, mostly with exchange, so that a check also clears the request it saw. Some
 * text is set when a control is made and some by the refresh, so a few checks depend on a refresh
 * having run.
 */
#include "editor/MappingWindow.h"
#include "editor/look/Palette.h"
#include "editor/mainpage/MainPageArea.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

namespace
{
// One expected button, looked up by id. The strings are raw UTF-8 bytes and have to be converted
// as such before they are compared.
struct ButtonCase
{
    const char* id;
    const char* caption;
    const char* tooltip;
    // True when the shown tooltip reads "caption - tooltip", as in "Play - Start or stop the
    // internal sequencer...". False when it is the tooltip alone, as for the tabs.
    bool prefixed;
};

// Every fixed button of the main page with the tooltip it is made with; those whose caption is
// set before their tooltip carry it as a prefix.
const ButtonCase buttons[] = {
    { "open-presets", "Presets", "Browse factory styles and your 99-preset shared User library. Save, replace, load and delete in one place.", true },
    { "load-sounds", "Load sounds", "Replace all voice sound settings and effects with the chosen starting kit. Pattern and tempo stay as they are.", true },
    { "play", "Play", "Start or stop the internal sequencer. Follow DAW uses the host transport.", true },
    { "stop", "Stop", "Stop playback and clear sounding notes and delay.", true },
    { "sync", "Follow DAW", "Follow the DAW transport and tempo. Falls back to internal timing when host position is unavailable.", true },
    { "restart", "Restart", "Restart the internal pattern from its first step and play. Clears existing voices and delay.", true },
    { "previous-step", "Previous step", "Move back one step and audition its hits. While playing, continue from that step.", true },
    { "next-step", "Next step", "Move forward one step and audition its hits. While playing, continue from that step.", true },
    { "trigger-step", "Trigger step", "Audition all programmed hits at the transport position, including velocity and chance.", true },
    { "record", "Record", "Arm overdub recording. While playing, live hits snap to the nearest step at the selected resolution, including swing.", true },
    { "undo-take", "Undo take", "Disarm recording and restore the hit values from before the latest take.", true },
    { "open-drum-pads-icon", "Drum pads", "Drum pads: open or close the floating performance panel. Live/step recording, metronome, overdub and MIDI controls.", true },
    { "open-sequencer", "Sequencer", "Return to the beat grid from any panel. Keeps your selected drum, pattern page and playback unchanged.", true },
    { "open-studio", "Sound studio", "Open the selected drum's oscillator, wavetable, envelope and filter studio.", true },
    { "open-fx", "Voice FX", "Open the selected drum's six insert effects.", true },
    { "open-kit-fx", "Kit FX", "Open effects for the whole stereo kit.", true },
    { "midi-learn", "MIDI learn", "Click a target, then play a MIDI note or move a CC. Escape cancels.", true },
    { "key-learn", "Key learn", "Click a target, then press a key. Keyboard performance requires editor focus.", true },
    { "maps", "Maps", "View and remove MIDI and keyboard assignments.", true },
    { "metronome", "Metronome: Off", "Toggle the built-in metronome. It runs on its own while the drum sequence is stopped, so you can practise without recording. Follows the app tempo or DAW tempo with Follow DAW. Turn off before bouncing if you do not want the click in the audio.", true },
    { "help", "Help", "A quick guide to making a beat, controls and saving.", true },
    { "humanize", "Humanize", "Toggle playback humanization. Time adds random delays up to the chosen amount; Velocity varies hit strength above and below its programmed value. Grid data and live playing stay unchanged.", true },
    { "dice-sounds", "Roll drum sounds", "Roll a new sound for each drum voice. Uses matching library samples, tuned high/middle/low toms and a bass-focused Sub Kick. Keeps the beat, tempo, mix, FX and modulation. Undo edit restores your previous sounds.", true },
    { "random-pattern", "Random", "Generate a musical beat at the current bar count and grid. Uses rhythmic anchors, variations, ghost hits and phrase-ending fills. Keeps sounds, FX, tempo and swing; disarms recording. Undo edit restores the previous pattern. The arrow chooses a style.", true },
    { "auditionEdits", "Audition edits", "Preview a drum when you add a hit to the grid or enable it in Step details. Uses that step's velocity, pitch, length and accent; respects mute and solo. Removing hits and undo/redo stay silent. Previews never record extra hits.", true },
    { "clear-lane", "Clear lane", "Remove hits from the selected drum lane. Undo edit restores them.", true },
    { "clear-pattern", "Clear pattern", "Clear hits from all drums and all 256 steps, including hidden pages. Sounds stay unchanged. Undo edit restores the pattern.", true },
    { "undo", "Undo edit", "Undo the last edit, drum sound roll, wavetable reset or Load empty.", true },
    { "redo", "Redo", "Redo the last edit or Load empty.", true },
    { "previous-page", "<", "Show the previous 16 steps.", true },
    { "next-page", ">", "Show the next 16 steps.", true },
    { "repeat-page", "Repeat next", "Copy all twelve lanes and hit details on this page onto the next page. Undo edit restores the destination.", true },
    { "follow-page", "Follow", "Keep the playing step visible. Turning pages manually turns Follow off.", true },
    { "tab-0", "Sound", "Show sound controls.", false },
    { "tab-1", "Envelope", "Show envelope controls.", false },
    { "tab-2", "Wavetable", "Show wavetable controls.", false },
    { "tab-3", "Step details", "Show step details controls.", false },
    { "open-modulation", "Modulation", "Open two modulation sources for the selected drum.", false },
    { "inspector-kit-fx", "Kit FX", "Open the complete kit effects rack: saturation, crush, chorus, phaser, delay, reverb, compression, tone cuts, width and tremolo.", false },
    { "synth", "Use wavetable", "Replace this drum model with a wavetable voice. Your imported table stays available when disabled.", true },
    { "import", "Import wavetable...", "Import periodic WAV cycles, 32-2048 samples per frame. This is not sample playback.", true },
    { "reset-shape", "Reset shape", "Restore this drum\xe2\x80\x99s built-in harmonic wavetable. Undo edit restores the previous table and shape controls.", true },
    { "step-enabled", "Step enabled", "Enable or disable this step.", true },
    { "accent", "Accent", "Boost this step's velocity by 30%, capped at full velocity.", true },
    { "toggle-musical-piano", "Piano", "Open a playable piano independently of key mappings. Drum notes trigger their existing pads.", true },
};

// Expected title and tooltip of a chooser or a bar, both compared as they stand with no caption in
// front. It serves two tables because the text has the same shape; the tests look the controls up
// by different classes.
struct PickerCase
{
    const char* id;
    const char* title;
    const char* tooltip;
};

// These IDs are looked up as combo boxes. The tooltip of random-pattern-style names the current
// choice, so this row holds just for the starting one, All styles.
const PickerCase pickers[] = {
    { "sound-kit", "Starting sounds", "Choose a starting kit, then Load sounds. Pattern and tempo are preserved; voice sounds and effects are replaced." },
    { "countIn", "Recording count-in", "Count-in: Off, 1 bar or 2 bars. Arm Record, then Play or Restart: count in before the internal pattern starts. Follow DAW uses the DAW's own count-in." },
    { "bars", "Pattern bars", "1-8 bars in 4/4. New bars repeat the current phrase. Previously used bars and later edits are preserved, including silent bars. Undo edit restores the previous pattern." },
    { "resolution", "Steps per bar", "Grid detail: 8, 16 or 32 steps per 4/4 bar. Finer grids keep hits on the same beats. Coarser grids snap hits and keep the strongest collision. BPM and bar count stay the same. Undo edit restores the previous grid. Swing follows the selected subdivision." },
    { "random-pattern-style", "Random pattern style", "Pattern style: All styles. Choose a style for Random." },
    { "page-choice", "Visible pattern page", "" },
    { "step-choice", "Step to inspect", "Inspect a different step without adding or removing a hit." },
};

// These IDs are looked up as horizontal sliders. The name has nothing to do with the "bars"
// chooser above, which sets the pattern length.
const PickerCase bars[] = {
    { "clickLevel", "Metronome volume", "Volume of the built-in metronome and recording count-in." },
    { "humanizeTime", "Humanize timing", "Random playback delay from zero to this amount (0-20 ms). Limited automatically on very fast or swung steps. No timing change to live MIDI, recording or the metronome." },
    { "humanizeVelocity", "Humanize velocity", "Random playback strength variation above/below the programmed hit velocity (0-30%). Zero keeps the original strength. Does not rewrite step velocities." },
};
} // namespace

class MainPageControls : public EditorFixture
{
protected:
    EditorContent& content() { return editor->content; }
    // probe (id) reads a parameter and probe.set (id, value) writes it, so a test can change a
    // value without touching its control.
    ParameterProbe probe { radir->parameters };
};

// A changed word in a caption or tooltip fails here, so an edit to the page's text needs the same
// edit in the table.
TEST_F (MainPageControls, everyButtonCarriesItsIdCaptionTitleAndExactTooltip)
{
    open();
    for (const auto& c : buttons)
    {
        // All rows share the same assertion lines, so the ID is what tells a failing button from
        // the others.
        SCOPED_TRACE (c.id);
        auto& button = find<juce::TextButton> (c.id);
        // juce::String expects plain ASCII from a const char*. The curly apostrophe in the
        // reset-shape tooltip takes three bytes, which CharPointer_UTF8 decodes into one
        // character.
        const juce::String caption = juce::CharPointer_UTF8 (c.caption), tooltip = juce::CharPointer_UTF8 (c.tooltip);
        EXPECT_EQ (button.getTooltip(), c.prefixed ? caption + " - " + tooltip : tooltip);
        // These two have a title that differs from the caption: "Metronome" against "Metronome:
        // Off", and "Random pattern" against "Random". They are checked after the loop.
        if (juce::String (c.id) != "metronome" && juce::String (c.id) != "random-pattern")
        {
            EXPECT_EQ (button.getTitle(), caption);
        }
        // The cast gives null when the direct parent is not an area, and also when the button has
        // no parent at all.
        EXPECT_NE (dynamic_cast<drumsUI::MainPageArea*> (button.getParentComponent()), nullptr) << "placed by its area";
    }

    EXPECT_EQ (find<juce::TextButton> ("metronome").getTitle(), "Metronome");
    EXPECT_EQ (find<juce::TextButton> ("random-pattern").getTitle(), "Random pattern");
    EXPECT_FALSE (find ("keyboard-focus").getWantsKeyboardFocus()) << "Keys never takes the focus from the page";

    // Captions the refresh rewrites: the tooltip keeps the caption the button was made with.
    EXPECT_EQ (find<juce::TextButton> ("keyboard-focus").getButtonText(), "Keys: Off");
    // This button and the next are missing from the table, so just their starting captions are
    // fixed here. Once the sequencer runs, the caption of a play button may change.
    EXPECT_EQ (find<juce::TextButton> ("transport-play").getButtonText(), "Play");
    EXPECT_EQ (find<juce::TextButton> ("trigger-drum").getButtonText(), "Trigger drum");
}

// Covers the controls that hold a value rather than fire an action. Beyond the text it fixes item
// counts and IDs, because code that reads a choice depends on them.
TEST_F (MainPageControls, pickersAndBarsCarryTheirTitlesAndTooltips)
{
    open();
    for (const auto& c : pickers)
    {
        auto& box = find<juce::ComboBox> (c.id);
        EXPECT_EQ (box.getTitle(), c.title) << c.id;
        EXPECT_EQ (box.getTooltip(), c.tooltip) << c.id;
    }
    for (const auto& c : bars)
    {
        auto& slider = find<juce::Slider> (c.id);
        EXPECT_EQ (slider.getTitle(), c.title) << c.id;
        EXPECT_EQ (slider.getTooltip(), c.tooltip) << c.id;
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearHorizontal) << c.id;
        EXPECT_TRUE (slider.isTextBoxEditable()) << c.id;
    }

    // Reached through the inspector's member, not by component ID.
    auto& frameSize = content().inspector.frameSizeBox;
    EXPECT_EQ (frameSize.getTitle(), "Wavetable frame size");
    EXPECT_EQ (frameSize.getTooltip(), "Choose the cycle size used by your wavetable file, or Auto. Import enables wavetable mode.");
    EXPECT_EQ (frameSize.getNumItems(), 8);
    EXPECT_EQ (frameSize.getSelectedId(), 1);
    EXPECT_EQ (frameSize.getItemText (7), "2048 samples / frame");
    // The item ID is the frame size itself, 2048 for "2048 samples / frame", so the choice can be
    // used without a lookup. The starting choice has ID 1, since JUCE keeps 0 for nothing
    // selected.
    EXPECT_EQ (frameSize.getItemId (7), 2048);

    auto& kits = find<juce::ComboBox> ("sound-kit");
    EXPECT_EQ (kits.getNumItems(), 5);
    EXPECT_EQ (kits.getSelectedId(), 1);
    EXPECT_EQ (kits.getItemText (1), "808-style");

    auto& styles = find<juce::ComboBox> ("random-pattern-style");
    // All styles plus 16 single styles make 17 entries.
    EXPECT_EQ (styles.getNumItems(), 17);
    EXPECT_EQ (styles.getItemText (16), "Downtempo");
    // Indexes count from 0 and IDs from 1, so index 16 has ID 17. Mixing the two up picks the
    // neighbouring entry.
    EXPECT_EQ (styles.getItemId (16), 17);

    auto& barCount = find<juce::ComboBox> ("bars");
    EXPECT_EQ (barCount.getItemText (0), "1 bar");
    EXPECT_EQ (barCount.getItemText (7), "8 bars");
    EXPECT_EQ (find<juce::ComboBox> ("resolution").getItemText (2), "32 steps / bar");

    // The slider and its label are members of one larger control, so they are reached through the
    // header and the bottom bar rather than by ID.
    EXPECT_EQ (content().header.master->slider.getTooltip(), "Overall instrument volume. Double-click to reset; type a value for precision.");
    EXPECT_EQ (content().bottomBar.swing->slider.getTooltip(),
               "Delay alternate steps at the selected resolution for a looser groove. Double-click to reset; type a value for precision.");
    EXPECT_EQ (content().header.master->label.getText(), "Output");
    EXPECT_EQ (content().bottomBar.swing->label.getText(), "Swing");
    EXPECT_EQ (find ("control-bpm").getComponentID(), "control-bpm");
    // The tempo field sits directly inside the control-bpm component, so a search that starts at
    // the field and climbs its parents passes through control-bpm.
    EXPECT_EQ (find ("tempo").getParentComponent(), &find ("control-bpm"));

    auto& kit = find<juce::Label> ("current-kit");
    EXPECT_EQ (kit.getTitle(), "Current kit");
    EXPECT_EQ (content().statusRow.midiLabel.getTitle(), "MIDI input activity");
}

// Builds the expected text of each lane from its voice's name and note, so a control wired to the
// wrong voice shows up as a wrong name.
TEST_F (MainPageControls, laneControlsAndCellsAreNamedForTheirVoice)
{
    open();
    const char* names[] = { "Kick 1", "Snare 1", "Clap", "Closed hat", "Open hat", "Low tom",
                            "High tom", "Percussion", "Snare 2", "Middle tom", "Kick 2", "Sub Kick" };
    // Both arrays are indexed by voice number, not by pitch: voice 2 is Clap on note 39, and voice
    // 11 is Sub Kick on note 24.
    const int notes[] = { 36, 38, 39, 42, 46, 45, 50, 37, 40, 47, 35, 24 };

    for (int v = 0; v < 12; ++v)
    {
        SCOPED_TRACE (v);
        // juce::String turns an int into decimal text, so for voice 0 note is "36" and index is
        // "0", ready to be joined into IDs and tooltips.
        const juce::String name (names[v]), note (notes[v]), index (v);

        auto& lane = find<juce::TextButton> ("lane-" + index);
        EXPECT_EQ (lane.getButtonText(), name);
        // Just the start is compared, because the assigned keys follow the slash.
        EXPECT_TRUE (lane.getTitle().startsWith ("Select " + name + " / "));
        EXPECT_TRUE (lane.getTooltip().startsWith ("Select " + name + ". Keyboard: ")) << "the key hints replace the first tooltip";
        // Together with the prefix above, this fixes both ends of the tooltip and leaves the key
        // hints between them open. KeyboardPlaying checks that middle part.
        EXPECT_TRUE (lane.getTooltip().endsWith (" MIDI note " + note + ". In learn mode, click this voice to assign a trigger."));
        EXPECT_EQ (lane.findColour (juce::TextButton::buttonOnColourId), drumsUI::laneColour (v));

        auto& hit = find<juce::TextButton> ("hit-" + index);
        EXPECT_EQ (hit.getButtonText(), "Hit");
        // The title says Audition where the tooltip says Trigger, and both wordings are expected.
        EXPECT_EQ (hit.getTitle(), "Audition " + name);
        EXPECT_TRUE (hit.getTooltip().startsWith ("Trigger " + name + ". Keyboard: "));
        EXPECT_TRUE (hit.getTooltip().endsWith (" MIDI note " + note + "."));

        auto& mute = find<juce::TextButton> ("mute-" + index);
        EXPECT_EQ (mute.getTitle(), "Mute " + name);
        EXPECT_EQ (mute.getTooltip(), "Mute " + name + ".");
        EXPECT_EQ (mute.findColour (juce::TextButton::buttonOnColourId), drumsUI::amber);

        auto& solo = find<juce::TextButton> ("solo-" + index);
        EXPECT_EQ (solo.getTitle(), "Solo " + name);
        EXPECT_EQ (solo.getTooltip(), "Solo " + name + ". Multiple solos can play together; mute still takes priority.");
        EXPECT_EQ (solo.findColour (juce::TextButton::buttonOnColourId), drumsUI::mint);

        // Radir::id joins voice and name into the parameter ID, "v3_level" for voice 3, and the
        // slider uses that as its component ID.
        auto& level = find<juce::Slider> (Radir::id (v, "level"));
        EXPECT_EQ (level.getTitle(), name + " level");
        EXPECT_EQ (level.getTooltip(), name + " level. Double-click to reset.");
        EXPECT_EQ (level.getTextBoxPosition(), juce::Slider::NoTextBox);
        // With the wheel off, scrolling over the lanes cannot change a level.
        EXPECT_FALSE (level.isScrollWheelEnabled());

        // The first and last column of a page. Columns count from 0 and the shown steps from 1, so
        // column 0 reads "step 1" and column 15 "step 16".
        for (int c : { 0, 15 })
        {
            auto& cell = find<drumsUI::StepButton> ("cell-" + index + "-" + juce::String (c));
            EXPECT_EQ (cell.lane, v);
            EXPECT_TRUE (cell.isToggleable());
            EXPECT_FALSE (cell.getClickingTogglesState()) << "the pattern decides what a cell shows";
            // The pattern refresh names the cells for the page on show (one bar of 16 steps here).
            EXPECT_EQ (cell.getTitle(), name + " bar 1 step " + juce::String (c + 1));
            EXPECT_EQ (cell.getTooltip(), name + " bar 1 step " + juce::String (c + 1)
                                              + ". Click/Space toggles. Drag from empty to add hits, from filled to erase. Return/right-click inspects.");
        }
    }

    // Spells the ID out by hand, so the scheme is also checked without going through Radir::id.
    EXPECT_TRUE (find<juce::Slider> ("v3_level").getTooltip().startsWith ("Closed hat"));
    EXPECT_EQ (find ("cell-2-15").getComponentID(), "cell-" + juce::String (2) + "-" + juce::String (15));
}

// Clicks prove the way from control to parameter, and probe.set proves the way back from parameter
// to control.
TEST_F (MainPageControls, bindingsWriteTheirParameterAsOneGesture)
{
    open (true);
    struct Case
    {
        const char* id;
        const char* parameter;
    };
    // Each of these parameters has to start at 0, because a single click is expected to turn it to
    // 1.
    for (const auto& [id, parameter] : { Case { "sync", "sync" }, Case { "record", "record" }, Case { "metronome", "metronome" },
                                         Case { "humanize", "humanize" }, Case { "auditionEdits", "auditionEdits" },
                                         Case { "mute-4", "v4_mute" }, Case { "solo-9", "v9_solo" } })
    {
        // A new log for each control, so that writes made by an earlier case do not count.
        WriteLog log (*radir);
        input.click (find (id));
        EXPECT_FLOAT_EQ (probe (parameter), 1.0f) << id;
        // Hosts group automation by gesture, so the write of one click has to sit inside a single
        // begin and end.
        EXPECT_TRUE (log.oneGesture (parameter)) << id;
        EXPECT_TRUE (find<juce::Button> (id).getToggleState()) << id;
        EXPECT_FALSE (content().undoManager.canUndo()) << "bound controls stay out of the undo history";
    }

    // The choosers follow their parameters, however they change.
    probe.set ("countIn", 2.0f);
    // countIn counts from 0 and combo box IDs from 1, so value 2 selects ID 3. resolution below
    // works the same way.
    EXPECT_EQ (find<juce::ComboBox> ("countIn").getSelectedId(), 3);
    probe.set ("bars", 5.0f);
    // bars starts at 1 itself, so value 5 and ID 5 match with no offset.
    EXPECT_EQ (find<juce::ComboBox> ("bars").getSelectedId(), 5);
    probe.set ("resolution", 2.0f);
    EXPECT_EQ (find<juce::ComboBox> ("resolution").getSelectedId(), 3);
    probe.set (Radir::id (6, "level"), 0.25f);
    // 0.25 is exact in float and in double, so the comparison needs no tolerance.
    EXPECT_DOUBLE_EQ (find<juce::Slider> ("v6_level").getValue(), 0.25);
    // The parameter is in seconds and the text in milliseconds: 0.0075 * 1000 gives 7.5.
    EXPECT_EQ (find<juce::Slider> ("humanizeTime").getTextFromValue (0.0075), "7.5 ms");
    EXPECT_EQ (find<juce::Slider> ("clickLevel").getTextFromValue (0.5), "50%");
}

// Play, stop and restart write the run parameter, while the step, reset and audition buttons leave
// a request in an atomic. The test takes each request itself to see what was stored.
TEST_F (MainPageControls, transportButtonsWriteRunAndStoreTheirRequests)
{
    open (true);
    WriteLog log (*radir);

    input.click (find ("play"));
    EXPECT_FLOAT_EQ (probe ("run"), 1.0f);
    EXPECT_TRUE (log.oneGesture ("run"));
    EXPECT_EQ (find<juce::TextButton> ("play").getButtonText(), "Stop playback") << "the refresh ran at once";

    // Both play buttons toggle the same run parameter, so this one stops what the other started.
    input.click (find ("transport-play"));
    EXPECT_FLOAT_EQ (probe ("run"), 0.0f);

    input.click (find ("restart"));
    EXPECT_FLOAT_EQ (probe ("run"), 1.0f);
    // exchange returns the request and clears it. The Stop check further down then cannot pass on
    // a flag left over from Restart.
    EXPECT_TRUE (radir->transportReset.exchange (false));
    // stepCommand holds one pending command: 2 for restart, -1 for a step back, 1 for a step
    // forward and 0 for none.
    EXPECT_EQ (radir->stepCommand.exchange (0), 2);

    input.click (find ("stop"));
    EXPECT_FLOAT_EQ (probe ("run"), 0.0f);
    EXPECT_TRUE (radir->transportReset.exchange (false));

    input.click (find ("previous-step"));
    EXPECT_EQ (radir->stepCommand.exchange (0), -1);
    input.click (find ("next-step"));
    EXPECT_EQ (radir->stepCommand.exchange (0), 1);
    input.click (find ("trigger-step"));
    EXPECT_TRUE (radir->triggerStepRequest.exchange (false));

    // trigger-drum plays whichever voice is selected, so a voice is picked first and its own
    // trigger is then expected.
    content().select (8, 0, false);
    input.click (find ("trigger-drum"));
    EXPECT_EQ (radir->auditionTriggers[8].exchange (0), 1);

    input.click (find ("hit-5"));
    EXPECT_EQ (radir->auditionTriggers[5].exchange (0), 1);
    EXPECT_EQ (content().selectedVoice, 5) << "Hit selects its voice too";
    input.click (find ("lane-10"));
    EXPECT_EQ (content().selectedVoice, 10);
    // A plain load is enough here, as nothing should be waiting to be cleared.
    EXPECT_EQ (radir->auditionTriggers[10].load(), 0) << "a lane selects without sounding";
    EXPECT_FALSE (content().undoManager.canUndo());

    // Following the host, the internal transport buttons are off and do nothing.
    radir->clockSource = 1;
    // clockSource is written directly, as if a host clock had taken over. The buttons find out at
    // the next refresh, so one is run by hand.
    content().timerCallback();
    for (const auto* id : { "play", "transport-play", "stop", "restart", "previous-step", "next-step", "countIn" })
        EXPECT_FALSE (find (id).isEnabled()) << id;
    // run is 0 since the Stop above, so a click that got through to the toggle would turn it to 1.
    input.click (find ("transport-play"));
    EXPECT_FLOAT_EQ (probe ("run"), 0.0f);
}

// Covers the two choosers that work with a button. The kit is applied when Load sounds is clicked,
// while the style is stored as soon as it is chosen.
TEST_F (MainPageControls, headerActionsLoadSoundsAndChooseAStyle)
{
    open (true);
    // Three markers for the load below: a pattern value and a tempo that must survive it, and a
    // voice tuning that must not.
    probe.set (Radir::id (0, "s3on"), 1.0f);
    probe.set ("bpm", 133.0f);
    probe.set (Radir::id (1, "tune"), 7.0f);

    auto& kits = find<juce::ComboBox> ("sound-kit");
    // Chosen without a notification, so the loading can come just from the click on the button,
    // which has to read the selected ID itself.
    kits.setSelectedId (3, juce::dontSendNotification);
    input.click (find ("load-sounds"));
    EXPECT_EQ (content().statusLabel.getText(),
               "Loaded 909-style sounds. Pattern and tempo preserved; craft each drum in Sound studio and Voice FX.");
    EXPECT_FLOAT_EQ (probe (Radir::id (0, "s3on")), 1.0f);
    EXPECT_FLOAT_EQ (probe ("bpm"), 133.0f);
    // It is enough that the marker is gone; the kit's own tuning is not fixed here. The model
    // check below shows that a value of the new kit has arrived.
    EXPECT_NE (probe (Radir::id (1, "tune")), 7.0f) << "voice sounds are replaced";
    EXPECT_FLOAT_EQ (probe (Radir::id (1, "model")), 2.0f);
    EXPECT_FALSE (content().undoManager.canUndo());

    auto& styles = find<juce::ComboBox> ("random-pattern-style");
    // The synchronous notification runs the change handler before this call returns, so its
    // effects can be checked at once.
    styles.setSelectedId (5, juce::sendNotificationSync);
    // All styles takes ID 1 and is stored as -1, so the single styles start at ID 2 and the stored
    // number is the ID minus 2: ID 5 gives 3.
    EXPECT_EQ (content().toolbar.randomStyle, 3);
    EXPECT_EQ (styles.getTooltip(), "Pattern style: Jungle. Choose a style for Random.");
    EXPECT_EQ (content().statusLabel.getText(), "Random style: Jungle. Click Random to create a new beat.");
    styles.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (content().toolbar.randomStyle, -1);
}

// Closing one of these windows hides it and opening it again shows the same object, so whatever it
// holds lives on between the two.
TEST_F (MainPageControls, mapsAndPianoKeepOneWindowEach)
{
    open (true);
    input.click (find ("maps"));
    // Content owns the window. The plain pointer is kept to prove later that no second one was
    // made.
    auto* mappings = content().mappingWindow.get();
    ASSERT_NE (mappings, nullptr);
    EXPECT_TRUE (mappings->isVisible());
    // JUCE looks for a look-and-feel along the parents, and a window of its own has none, so the
    // page's look has to be set on it.
    EXPECT_EQ (&mappings->getLookAndFeel(), &content().look);
    // Called as the close button would. It has to hide the window and not delete it, as the
    // pointer is used again right after.
    mappings->closeButtonPressed();
    EXPECT_FALSE (mappings->isVisible());
    input.click (find ("maps"));
    EXPECT_EQ (content().mappingWindow.get(), mappings);
    EXPECT_TRUE (mappings->isVisible());

    input.click (find ("toggle-musical-piano"));
    auto* piano = content().pianoWindow.get();
    ASSERT_NE (piano, nullptr);
    EXPECT_TRUE (piano->isVisible());
    // The same button hides the piano again, and the stored pointer has to stay the same while it
    // is hidden.
    input.click (find ("toggle-musical-piano"));
    EXPECT_EQ (content().pianoWindow.get(), piano);
    EXPECT_FALSE (piano->isVisible());
    input.click (find ("toggle-musical-piano"));
    EXPECT_TRUE (piano->isVisible());

    // The pad icon asks the window for its pads; without a window's hook it does nothing.
    int toggles = 0;
    content().onToggleDrumPads = [&toggles] { ++toggles; };
    input.click (find ("open-drum-pads-icon"));
    EXPECT_EQ (toggles, 1);
    // Also drops the lambda, which refers to the local counter and must not be called once this
    // test has ended.
    content().onToggleDrumPads = nullptr;
    input.click (find ("open-drum-pads-icon"));
    EXPECT_EQ (toggles, 1);
}

// learnTarget lives in radir, which outlives the editor. If it stayed set, MIDI learn would still
// be waiting with no editor left to show or cancel it.
TEST_F (MainPageControls, closingTheEditorDisarmsMidiLearnAndDetachesTheMappingWindow)
{
    open (true);
    // Leaves the mapping window open, so that closing the editor has to deal with it too.
    input.click (find ("maps"));
    // Written directly in place of a click on MIDI learn. The number itself doesn't matter as long
    // as it is not -1, which means nothing is awaited.
    radir->learnTarget = 123;
    close();
    EXPECT_EQ (radir->learnTarget.load(), -1);
}
