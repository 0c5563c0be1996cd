/*
 * Drives the Sound Studio page inside a live editor and checks both directions: what its widgets
 * show for a given processor state, and what a click or pick writes or asks for. Parameters and
 * tables changed behind the page's back reach the widgets through the content's timerCallback,
 * which the tests call by hand before they look. A voice change makes a round trip: the picker
 * only asks through onVoiceChanged, and the main page then selects the voice for the page. Several
 * tests put their own lambda in place of such a callback, and from then on the main page no longer
 * reacts to it.
 */
#include "panels/SoundStudio.h"
#include "support/PageOnScreen.h"
#include "support/WriteLog.h"

namespace
{
using Area = juce::Rectangle<int>;

// Starts with a space because it is appended directly to the full stop of a knob's own hint.
const juce::String knobSuffix (" Double-click to reset; type a value for precision.");

// A table of a single cycle, 0.8 for its first 512 samples and -0.8 for the rest. The caption test
// needs only its name; the shape just gives the table valid content.
std::shared_ptr<const zevividoz::CustomTable> oneCycleTable (const juce::String& name)
{
    zevividoz::CustomTable::Cycle cycle;
    for (int i = 0; i < zevividoz::CustomTable::cycleLength; ++i)
        cycle[(size_t) i] = i < 512 ? 0.8f : -0.8f;
    return zevividoz::CustomTable::fromCycles ({ cycle }, name);
}
} // namespace

// Holds the shortcuts shared by the tests below; the editor, processor, probe and simulated input
// come from PageOnScreen.
class SoundStudioPage : public PageOnScreen
{
protected:
    SoundStudioPage() : PageOnScreen (MainPage::soundStudio) {}

    // The page that the editor itself owns, so changes made through this reference act on what is
    // on screen.
    drumsUI::SoundStudio& studio() { return editor->content.soundStudio; }

    // Finds a knob by the component id built from the page's current voice: with voice 5, "cutoff"
    // is looked up as "studio-v5_cutoff". Select the voice first. A knob still bound to another
    // voice is not found, and the lookup throws, since a reference cannot stand for "none".
    drumsUI::Control& knob (const juce::String& field)
    {
        for (auto& control : studio().controls)
            if (control->slider.getComponentID() == "studio-" + Radir::id (studio().voice, field))
                return *control;
        throw std::runtime_error ("no knob for " + field.toStdString());
    }

    /** Picks an item as the user does, with the change handler called. */
    static void choose (juce::ComboBox& box, int itemID) { box.setSelectedId (itemID, juce::sendNotificationSync); }
};

TEST_F (SoundStudioPage, laysOutCardsWidgetsAndKnobsAtTheDesignSize)
{
    auto& s = studio();
    // Fixes the page's own place first; the bounds that follow are relative to the page, not to
    // the window.
    ASSERT_EQ (onPage (s), Area (24, 150, 992, 654));

    // Two columns and two rows with 14 px gaps under a 56 px header: 489 + 14 + 489 = 992 across,
    // and 56 + 292 + 14 + 292 = 654 down.
    EXPECT_EQ (s.cards[0], Area (0, 56, 489, 292));
    EXPECT_EQ (s.cards[1], Area (503, 56, 489, 292));
    EXPECT_EQ (s.cards[2], Area (0, 362, 489, 292));
    EXPECT_EQ (s.cards[3], Area (503, 362, 489, 292));

    // The family picker and the sample editor button have the same bounds on purpose: they take
    // turns in one slot, depending on whether the source is a sample.
    const std::pair<juce::Component*, Area> widgets[] = {
        { &s.modulationButton, { 200, 5, 104, 34 } },
        { &s.startingSoundPicker, { 310, 5, 300, 34 } },
        { &s.voicePicker, { 692, 5, 220, 34 } },
        { &s.hitButton, { 922, 5, 70, 34 } },
        { &s.sourcePicker, { 16, 99, 224, 28 } },
        { &s.familyPicker, { 248, 99, 224, 28 } },
        { &s.sampleEditorButton, { 248, 99, 224, 28 } },
        { &s.sourcePlot, { 16, 136, 457, 93 } },
        { &s.resetButton, { 880, 67, 96, 26 } },
        { &s.frameSizePicker, { 519, 99, 239, 28 } },
        { &s.importButton, { 767, 99, 105, 28 } },
        { &s.drawButton, { 880, 99, 96, 28 } },
        { &s.tablePlot, { 519, 136, 457, 93 } },
        { &s.envelopePlot, { 16, 407, 457, 128 } },
        { &s.filterPicker, { 519, 405, 457, 28 } },
        { &s.filterPlot, { 519, 442, 457, 93 } },
    };
    for (const auto& [widget, bounds] : widgets)
        EXPECT_EQ (widget->getBounds(), bounds) << widget->getComponentID() << " " << widget->getTitle();

    // One row per card: 5 knobs of 93 px, 3 of 155 px, 4 and 4 of 116 px, 100 px high.
    const Area knobs[] = {
        { 12, 236, 93, 100 }, { 105, 236, 93, 100 }, { 198, 236, 93, 100 }, { 291, 236, 93, 100 }, { 384, 236, 93, 100 },
        { 515, 236, 155, 100 }, { 670, 236, 155, 100 }, { 825, 236, 155, 100 },
        { 12, 542, 116, 100 }, { 128, 542, 116, 100 }, { 244, 542, 116, 100 }, { 360, 542, 116, 100 },
        { 515, 542, 116, 100 }, { 631, 542, 116, 100 }, { 747, 542, 116, 100 }, { 863, 542, 116, 100 },
    };
    // Must stop the test on a mismatch, because the loop indexes the expected bounds by the number
    // of controls and would run past their end.
    ASSERT_EQ (s.controls.size(), std::size (knobs));
    for (size_t k = 0; k < s.controls.size(); ++k)
    {
        EXPECT_EQ (s.controls[k]->getBounds(), knobs[k]) << s.controls[k]->label.getText();
        EXPECT_FALSE (s.controls[k]->horizontal);
        EXPECT_EQ (s.controls[k]->slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    }

    // A narrower page keeps the starting-sound menu clear of the voice picker.
    drumsUI::SoundStudio narrow (*radir);
    // The cards share what the gaps leave: (900 - 14) / 2 = 443 wide, so the right column starts
    // at 457, and (600 - 56 - 14) / 2 = 265 high, so the lower row starts at 56 + 265 + 14 = 335.
    // The starting-sound menu gives up 24 of its 300 px.
    narrow.setBounds (0, 0, 900, 600);
    EXPECT_EQ (narrow.startingSoundPicker.getWidth(), 276);
    EXPECT_EQ (narrow.cards[3], Area (457, 335, 443, 265));
}

TEST_F (SoundStudioPage, namesEveryWidgetForLearnHostsAndScreenReaders)
{
    auto& s = studio();
    EXPECT_EQ (s.getComponentID(), "sound-studio");

    // One row per widget with the texts it must expose. The ids matter beyond this test:
    // "v0_model" is a parameter's own id, while the "studio-" names belong to the page.
    struct Identity { juce::Component* widget; const char* id; const char* title; const char* tooltip; };
    const Identity identities[] = {
        { &s.sourcePicker, "studio-source", "Sound source", "" },
        { &s.familyPicker, "v0_model", "Drum family", "" },
        { &s.filterPicker, "studio-filter", "Filter type", "" },
        { &s.frameSizePicker, "", "WAV frame size", "" },
        { &s.importButton, "", "Import wavetable", "Import periodic cycles, not drum samples. The WAV is embedded in your kit." },
        { &s.drawButton, "draw-frame", "", "Draw a new cycle, or replace the selected frame of your imported table. Save your kit first to keep the original." },
        { &s.resetButton, "studio-reset-shape", "", "Restore the built-in harmonic shape and reset Frame, Frame motion and Saturation. Undo edit on the beat page restores the previous table." },
        { &s.modulationButton, "studio-modulation", "", "" },
        { &s.sampleEditorButton, "open-sample-editor", "", "Import and edit a drum sample for this voice: trim, fades, reverse, normalize and tune." },
        { &s.voicePicker, "studio-voice", "Drum to craft", "" },
        { &s.hitButton, "studio-hit", "Audition selected drum", "" },
        { &s.sourcePlot, "studio-plot-0", "Source waveform", "Source waveform preview, before envelope and filter." },
        { &s.tablePlot, "studio-plot-1", "Wavetable editor", "Drag: frame position and saturation. Enable Draw frame to draw a custom periodic cycle." },
        { &s.envelopePlot, "studio-plot-2", "Amplitude envelope", "Drag the A or D handle to adjust attack or decay." },
        { &s.filterPlot, "studio-plot-3", "Filter response", "Drag horizontally for cutoff and vertically for resonance." },
    };
    for (const auto& c : identities)
    {
        EXPECT_EQ (c.widget->getComponentID(), c.id) << c.title;
        EXPECT_EQ (c.widget->getTitle(), c.title) << c.id;
        // The tooltip is compared only for widgets that can carry one; for the others the cast
        // gives null and the tooltip column is not looked at.
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (c.widget))
        {
            EXPECT_EQ (tip->getTooltip(), c.tooltip) << c.id;
        }
    }
    EXPECT_EQ (s.importButton.getButtonText(), "Import WAV");
    EXPECT_TRUE (s.drawButton.getClickingTogglesState());

    // Flattens a menu to "id:text" pairs in display order, so that one comparison catches a
    // changed id, caption or order.
    const auto items = [] (juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (juce::String (box.getItemId (i)) + ":" + box.getItemText (i));
        return texts.joinIntoString (",");
    };
    // The other tests pick sources by these ids, so renumbering an item changes what their tables
    // mean.
    EXPECT_EQ (items (s.sourcePicker), "1:Drum model,2:Sine,3:Triangle,4:Saw,5:Pulse,6:Wavetable,7:Sample");
    EXPECT_EQ (items (s.familyPicker), "1:Original,2:808-style,3:909-style,4:Linn-style,5:DFAM-style");
    EXPECT_EQ (items (s.filterPicker), "1:Soft low-pass,2:Resonant low-pass,3:High-pass,4:Band-pass");
    // Apart from 1 for automatic, an item's id is the frame size itself.
    EXPECT_EQ (items (s.frameSizePicker), "1:Auto frames,32:32 samples,64:64 samples,128:128 samples,256:256 samples,"
                                          "512:512 samples,1024:1024 samples,2048:2048 samples");
    EXPECT_EQ (s.frameSizePicker.getSelectedId(), 1);
    // An id is the voice index plus 1, while the order groups related drums: Kick 2 is voice 10,
    // so its id is 11, yet it comes second.
    EXPECT_EQ (items (s.voicePicker), "1:Kick 1,11:Kick 2,12:Sub Kick,2:Snare 1,9:Snare 2,3:Clap,4:Closed hat,5:Open hat,"
                                      "7:High tom,10:Middle tom,6:Low tom,8:Percussion");

    // Each knob's slider is a learn key for its parameter; its tooltip ends with the control's hint.
    const char* fields[] = { "tune", "character", "snap", "noiseMix", "drive", "scan", "sweep", "fold",
                             "attack", "decay", "pitchEnv", "pitchDecay", "cutoff", "resonance", "filterEnv", "filterDecay" };
    const char* captions[] = { "Tune", "Character", "Snap", "Noise", "Drive", "Frame", "Frame motion", "Saturation",
                               "Attack", "Decay", "Pitch drop", "Pitch decay", "Cutoff", "Resonance", "Env amount", "Env decay" };
    // Walks the two arrays in parallel with the page's controls, so fields, captions and controls
    // must keep the same order: five source knobs, three table knobs, four envelope knobs, four
    // filter knobs.
    for (size_t k = 0; k < std::size (fields); ++k)
    {
        EXPECT_EQ (s.controls[k]->slider.getComponentID(), "studio-" + Radir::id (0, fields[k]));
        EXPECT_EQ (s.controls[k]->label.getText(), captions[k]);
        EXPECT_TRUE (s.controls[k]->slider.getTooltip().endsWith (knobSuffix)) << fields[k];
        EXPECT_NE (s.controls[k]->attachment, nullptr) << fields[k];
    }
    EXPECT_EQ (s.controls[0]->slider.getTooltip(), "Pitch of this drum." + knobSuffix);

    // Selecting another voice renames the existing widgets. The tune hint changes too, since this
    // voice is tuned from a fixed root.
    editor->content.select (11, 0, false);
    EXPECT_EQ (s.familyPicker.getComponentID(), "v11_model");
    EXPECT_EQ (s.controls[0]->slider.getComponentID(), "studio-v11_tune");
    EXPECT_EQ (s.controls[0]->slider.getTooltip(),
               "Sub Kick root is C (32.70 Hz) at zero. Tune transposes it; Step details > Pitch writes a bass line." + knobSuffix);
}

TEST_F (SoundStudioPage, sourcePickerWritesEachFieldInItsOwnGesture)
{
    auto& s = studio();
    int sampleEditorOpened = 0;
    // Counts the requests instead of opening the sample editor, so the Sound Studio stays the
    // current page for the remaining cases.
    s.onOpenSampleEditor = [&] { ++sampleEditorOpened; };

    struct Case { int item; float sampleEnabled; float wave, synth; bool opensSampleEditor; };
    // The rows run in order on one processor and build on each other. Sample expects wave 4 and
    // synth 1 because Pulse, just before it, left them so, and Triangle then shows that leaving
    // Sample switches it off. No two neighbouring rows repeat an item, because a ComboBox notifies
    // only when its selection changes. For the plain waves, wave is the item id minus 1: Saw is
    // item 4 and wave 3.
    const Case cases[] = {
        { 4, 0.0f, 3.0f, 1.0f, false },  // Saw
        { 1, 0.0f, 0.0f, 0.0f, false },  // Drum model: wave back to 0 too
        { 6, 0.0f, 0.0f, 1.0f, false },  // Wavetable
        { 2, 0.0f, 1.0f, 1.0f, false },  // Sine
        { 5, 0.0f, 4.0f, 1.0f, false },  // Pulse
        { 7, 1.0f, 4.0f, 1.0f, true },   // Sample: the oscillator settings stay as they were
        { 3, 0.0f, 2.0f, 1.0f, false },  // Triangle
    };
    for (const auto& c : cases)
    {
        const int opened = sampleEditorOpened;
        // A fresh log for each pick, so the counts below cover that pick alone.
        WriteLog log (*radir);
        choose (s.sourcePicker, c.item);

        EXPECT_EQ (probe ("v0_sampleEnabled"), c.sampleEnabled) << c.item;
        EXPECT_EQ (probe ("v0_wave"), c.wave) << c.item;
        EXPECT_EQ (probe ("v0_synth"), c.synth) << c.item;
        // The sample switch gets its gesture on each pick, even where it already holds the wanted
        // value, as when going from Saw to Drum model. Wave and synth get theirs only when the
        // pick is not Sample.
        EXPECT_EQ (log.begins ("v0_sampleEnabled"), 1) << c.item;
        EXPECT_EQ (log.bare ("v0_sampleEnabled"), 0) << c.item;
        EXPECT_EQ (log.begins ("v0_wave"), c.opensSampleEditor ? 0 : 1) << c.item;
        EXPECT_EQ (log.begins ("v0_synth"), c.opensSampleEditor ? 0 : 1) << c.item;
        EXPECT_TRUE (log.gesturesClosed());
        EXPECT_EQ (sampleEditorOpened - opened, c.opensSampleEditor ? 1 : 0) << c.item;
        EXPECT_EQ (s.sourcePicker.getSelectedId(), c.item);
    }
}

TEST_F (SoundStudioPage, showsTheSourceAndEnablesTheKnobsThatApply)
{
    auto& s = studio();
    // The knobs in table order: Tune Character Snap Noise Drive | Frame Motion Saturation |
    // Attack Decay PitchDrop PitchDecay | Cutoff Resonance EnvAmount EnvDecay.
    struct Case
    {
        const char* what;
        // Fields of voice 0 to set on top of a freshly initialised kit; whatever is not listed
        // keeps its initial value.
        std::vector<std::pair<const char*, float>> values;
        bool draw;
        int item;
        // One digit per knob in control order, 1 for enabled, with a space between the groups of
        // 5, 3, 4 and 4.
        const char* knobs;
        bool familyVisible, familyEnabled, sampleEditorVisible, tablePlotEnabled;
    };
    // The rows show what each group depends on. Character and Snap need the 808 family on a drum
    // model. Frame and Frame motion need the wavetable, while Saturation works on the other
    // oscillators too. A sample frees Attack and Decay only with its envelope on, and never the
    // pitch knobs. Resonance is off for the soft low-pass alone. Drawing enables the table plot
    // without enabling the Frame knobs.
    const Case cases[] = {
        { "Original drum model", {}, false, 1, "10011 000 1111 1011", true, true, false, false },
        { "808 family", { { "model", 1 } }, false, 1, "11111 000 1111 1011", true, true, false, false },
        { "Saw", { { "synth", 1 }, { "wave", 3 } }, false, 4, "10011 001 1111 1011", true, false, false, false },
        { "Wavetable", { { "synth", 1 }, { "wave", 0 } }, false, 6, "10011 111 1111 1011", true, false, false, true },
        { "Wavetable, 909 family kept", { { "synth", 1 }, { "model", 2 } }, false, 6, "10011 111 1111 1011", true, false, false, true },
        { "resonant low-pass", { { "filterMode", 1 } }, false, 1, "10011 000 1111 1111", true, true, false, false },
        { "band-pass", { { "filterMode", 3 } }, false, 1, "10011 000 1111 1111", true, true, false, false },
        { "sample without its envelope", { { "sampleEnabled", 1 }, { "synth", 1 } }, false, 7, "10011 001 0000 1011", false, false, true, false },
        { "sample with its envelope", { { "sampleEnabled", 1 }, { "sampleEnvelope", 1 }, { "model", 1 } }, false, 7, "10011 000 1100 1011", false, false, true, false },
        { "drawing on a sine", { { "synth", 1 }, { "wave", 1 } }, true, 2, "10011 001 1111 1011", true, false, false, true },
        { "drawing on a drum model", {}, true, 1, "10011 000 1111 1011", true, true, false, true },
    };

    for (const auto& c : cases)
    {
        // Clears the previous case's parameters, so the rows are independent of each other and can
        // be reordered.
        editor->content.initialiseKitFromUI();
        editor->content.setPage (MainPage::soundStudio);
        for (const auto& [field, value] : c.values)
            probe.set (Radir::id (0, field), value);
        // Set both ways in each case, so that none relies on the toggle the case before left
        // behind. The synchronous notification runs the button's handler before the checks.
        s.drawButton.setToggleState (c.draw, juce::sendNotificationSync);
        // The parameters were set past the widgets, so the refresh is run here rather than waited
        // for.
        editor->content.timerCallback();

        juce::String knobs;
        // The spaces go in before knobs 5, 8 and 12, the first of the second, third and fourth
        // group.
        for (size_t k = 0; k < s.controls.size(); ++k)
            knobs << (k == 5 || k == 8 || k == 12 ? " " : "") << (s.controls[k]->isEnabled() ? "1" : "0");
        EXPECT_EQ (knobs, c.knobs) << c.what;
        EXPECT_EQ (s.sourcePicker.getSelectedId(), c.item) << c.what;
        EXPECT_EQ (s.familyPicker.isVisible(), c.familyVisible) << c.what;
        EXPECT_EQ (s.familyPicker.isEnabled(), c.familyEnabled) << c.what;
        EXPECT_EQ (s.sampleEditorButton.isVisible(), c.sampleEditorVisible) << c.what;
        EXPECT_EQ (s.tablePlot.isEnabled(), c.tablePlotEnabled) << c.what;
        // Only the table plot is ever disabled; the other three plots stay usable whatever the
        // source.
        EXPECT_TRUE (s.sourcePlot.isEnabled() && s.envelopePlot.isEnabled() && s.filterPlot.isEnabled()) << c.what;
        EXPECT_EQ (s.tablePlot.drawMode, c.draw) << c.what;
    }
}

TEST_F (SoundStudioPage, startingSoundsLoadIntoTheKicksAndTheSubKick)
{
    auto& s = studio();
    juce::String status;
    // Captures the message of the latest load, which is compared after each pick further down.
    s.onStatus = [&] (const juce::String& text) { status = text; };

    for (int voice = 0; voice < numVoices; ++voice)
    {
        editor->content.select (voice, 0, false);
        // Kick 1, Kick 2 and Sub Kick are voices 0, 10 and 11; for the others the menu is hidden
        // and its contents are not checked.
        const bool kick = voice == 0 || voice == 10, sub = voice == 11;
        EXPECT_EQ (s.startingSoundPicker.isVisible(), kick || sub) << voice;
        if (! (kick || sub))
            continue;

        const auto& names = sub ? Radir::subPresets : Radir::kickPresets;
        // Ends the test if the count is off, since the loop below asks for four items and four
        // names.
        ASSERT_EQ (s.startingSoundPicker.getNumItems(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (s.startingSoundPicker.getItemText (i), names[i]);
        EXPECT_EQ (s.startingSoundPicker.getItemId (0), 1);
        EXPECT_EQ (s.startingSoundPicker.getTitle(), sub ? "Sub Kick starting sound" : "Kick starting sound");
        EXPECT_EQ (s.startingSoundPicker.getTextWhenNothingSelected(), sub ? "Choose a sub sound..." : "Choose a kick sound...");
        EXPECT_EQ (s.startingSoundPicker.getTooltip(), "Choose a starting sound for this voice. Pattern, mix, effects and modulation stay unchanged.");
    }

    // Each load writes what the processor's own load writes, and the menu shows its placeholder again.
    struct Case { int voice, item; const char* status; };
    // Items count from 1 and presets from 0: item 2 for voice 10 is kick preset 1. Both kicks and
    // the Sub Kick are covered, because the Sub Kick loads through a different function that takes
    // no voice.
    const Case cases[] = {
        { 10, 2, "Loaded 909 / Tight punch into Kick 2. All sound controls remain editable." },
        { 0, 4, "Loaded DFAM / FM thump into Kick 1. All sound controls remain editable." },
        { 11, 3, "Loaded 808 / Long tail into Sub Kick. All sound controls remain editable." },
    };
    for (const auto& c : cases)
    {
        // A second processor that receives the same preset directly. Its values serve as the
        // expectation, so the test holds when a preset is retuned.
        Radir reference;
        if (c.voice == 11)
            reference.loadSubPreset (c.item - 1);
        else
            reference.loadKickPreset (c.voice, c.item - 1);

        editor->content.select (c.voice, 0, false);
        choose (s.startingSoundPicker, c.item);

        ParameterProbe expected (reference.parameters);
        // A selection of fields from the source, envelope and filter cards, not the whole voice.
        for (const char* field : { "tune", "decay", "pitchEnv", "drive", "character", "snap", "model", "synth", "cutoff" })
            EXPECT_EQ (probe (Radir::id (c.voice, field)), expected (Radir::id (c.voice, field))) << c.voice << " " << field;
        // Id 0 means that nothing is selected. The menu has to return to it, or picking the same
        // sound again would be no change and would load nothing.
        EXPECT_EQ (s.startingSoundPicker.getSelectedId(), 0);
        EXPECT_EQ (s.startingSoundPicker.getText(), "");
        EXPECT_EQ (status, c.status);
    }
}

TEST_F (SoundStudioPage, voiceChangesComeOnlyFromTheMainPage)
{
    auto& s = studio();
    // Kept so that the main page's real handler can be put back for the second half of the test.
    const auto wired = s.onVoiceChanged;
    std::vector<int> asked;
    s.onVoiceChanged = [&] (int voice) { asked.push_back (voice); };

    // Out-of-range voices are clamped to 0 and 11, and the picker follows with the id one higher,
    // 12.
    s.setVoice (-3);
    EXPECT_EQ (s.voice, 0);
    s.setVoice (40);
    EXPECT_EQ (s.voice, 11);
    EXPECT_EQ (s.voicePicker.getSelectedId(), 12);
    EXPECT_TRUE (asked.empty()) << "setVoice never calls back";

    // The user's pick is a request; the page stays on its voice until the main page answers.
    s.setVoice (0);
    choose (s.voicePicker, 3);
    // Item 3 stands for voice 2. With the recorder in place nobody answers the request, so the
    // page and its knobs must still be on voice 0.
    EXPECT_EQ (asked, std::vector<int> { 2 });
    EXPECT_EQ (s.voice, 0);
    EXPECT_EQ (s.controls[0]->slider.getComponentID(), "studio-v0_tune");

    // Through the main page the pick selects the voice, and every knob is bound to it.
    s.onVoiceChanged = wired;
    // Item 6 is voice 5. The pick goes to the main page, comes back to this page and is passed on
    // to the table plot, so all three must agree.
    choose (s.voicePicker, 6);
    EXPECT_EQ (editor->content.selectedVoice, 5);
    EXPECT_EQ (s.voice, 5);
    EXPECT_EQ (s.tablePlot.voice, 5);
    // Created after the voice change, so the log holds nothing but the knob's own write. A knob
    // left on the old voice would show up here as a different parameter.
    WriteLog log (*radir);
    knob ("cutoff").slider.setValue (2000.0, juce::sendNotificationSync);
    EXPECT_EQ (log.written(), juce::StringArray ("v5_cutoff"));
}

TEST_F (SoundStudioPage, buttonsPlayTheVoiceAndAskForOtherPages)
{
    auto& s = studio();
    editor->content.select (4, 0, false);

    input.click (s.hitButton);
    // The button only raises the voice's trigger. No audio block is processed in this test, so the
    // trigger is still there to read.
    EXPECT_EQ (radir->auditionTriggers[4].load(), 1);
    EXPECT_EQ (radir->auditionTriggers[0].load(), 0);

    input.click (s.modulationButton);
    EXPECT_EQ (editor->content.page, MainPage::modulation);
    // Back to the Sound Studio, since the clicks that follow need its buttons on screen.
    editor->content.setPage (MainPage::soundStudio);

    // Starts at -1, which is no voice, so a callback that never came cannot pass for voice 0. As
    // this recorder replaces the main page's handler, the end of draw mode checked below is the
    // page's own doing.
    int resetVoice = -1;
    s.onResetShape = [&] (int voice) { resetVoice = voice; };
    input.click (s.drawButton);
    EXPECT_TRUE (s.drawButton.getToggleState());
    EXPECT_TRUE (s.tablePlot.drawMode);
    EXPECT_TRUE (s.tablePlot.isEnabled()) << "drawing works on any source";
    editor->content.select (7, 0, false);
    EXPECT_TRUE (s.drawButton.getToggleState()) << "draw mode stays across voices";

    input.click (s.resetButton);
    EXPECT_EQ (resetVoice, 7);
    EXPECT_FALSE (s.drawButton.getToggleState());
    EXPECT_FALSE (s.tablePlot.drawMode);
    // With draw mode over, the plot depends on the source again, and voice 7 is not on the
    // wavetable.
    EXPECT_FALSE (s.tablePlot.isEnabled());

    // The sample editor button is visible only for a sample source, so the source is switched and
    // the page refreshed before the click.
    probe.set ("v7_sampleEnabled", 1.0f);
    editor->content.timerCallback();
    input.click (s.sampleEditorButton);
    EXPECT_EQ (editor->content.page, MainPage::sampleEditor);
}

TEST_F (SoundStudioPage, importOpensOneDialogAtATime)
{
    auto& s = studio();
    input.click (s.importButton);
    ASSERT_NE (s.chooser, nullptr);
    // Kept only to compare addresses; the chooser it points to may be gone after the second press,
    // so it must not be dereferenced.
    const auto* first = s.chooser.get();

    // A second press replaces the open dialog instead of stacking another.
    s.importButton.triggerClick();
    // triggerClick only posts the click, so the message loop has to run briefly before the second
    // chooser exists.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_NE (s.chooser.get(), first);
    // Drops the open dialog so that it does not outlive the test.
    s.chooser.reset();
}

TEST_F (SoundStudioPage, wavetableCaptionNamesTheVoicesTable)
{
    auto& s = studio();
    EXPECT_EQ (s.tablePlot.caption, "HARMONIC SWEEP");
    // The table belongs to voice 0 alone. Its name appears after a refresh, and voice 1 still
    // shows the built-in name once it is selected, without a refresh by hand.
    radir->setTable (0, oneCycleTable ("Growl"));
    editor->content.timerCallback();
    EXPECT_EQ (s.tablePlot.caption, "Growl");
    editor->content.select (1, 0, false);
    EXPECT_EQ (s.tablePlot.caption, "HARMONIC SWEEP");
}
