/*
 * Drives the sample page of a whole editor with simulated clicks, drags, typed values and host
 * writes. It then reads back what the widgets show, what the voice's parameters hold and how those
 * were written. Where the manner of a write matters, a WriteLog is opened just before the action,
 * which keeps earlier setup writes out of its counts. Trims are fractions of the sample's length,
 * so the trim tests use 1000 or 2000 frames, where one frame is 0.001 or 0.0005.
 */
#include "editor/look/Palette.h"
#include "support/SampleEditorPage.h"
#include "support/TestSamples.h"
#include "support/ValueBox.h"
#include "support/WriteLog.h"

namespace
{
using Area = juce::Rectangle<int>;

// Fills the buffer with a half-scale sine and passes it to DrumSample::create. The info line is
// built from name, rate, channels and length, so those are the arguments and the content is
// arbitrary. The error text is dropped, as a refusal would show up as a wrong info line.
std::shared_ptr<const DrumSample> named (const juce::String& name, int channels, int frames, double rate)
{
    juce::AudioBuffer<float> audio (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int f = 0; f < frames; ++f)
            audio.setSample (ch, f, 0.5f * std::sin ((float) f * 0.05f + (float) ch));
    juce::String error;
    return DrumSample::create (std::move (audio), rate, name, error);
}
} // namespace

using SampleEditorScreen = SampleEditorPage;

TEST_F (SampleEditorScreen, laysOutItsRowsAroundAWaveformThatGrowsWithThePage)
{
    auto& p = page();
    // Checked first and fatally, because the widget bounds below follow from this width of 992 and
    // height of 654.
    ASSERT_EQ (onPage (p), Area (24, 150, 992, 654));
    // Bounds are relative to the page. The hit and zoom-in buttons end at its right edge (920 + 72
    // and 958 + 34 are both 992), and the browser covers the whole page because it opens over the
    // other widgets.
    const std::pair<juce::Component*, Area> widgets[] = {
        { &p.modulationButton, { 220, 0, 108, 32 } },
        { &p.studioButton, { 544, 0, 132, 32 } },
        { &p.voicePicker, { 688, 0, 220, 32 } },
        { &p.hitButton, { 920, 0, 72, 32 } },
        { &p.libraryButton, { 0, 48, 150, 32 } },
        { &p.importButton, { 160, 48, 140, 32 } },
        { &p.clearButton, { 310, 48, 130, 32 } },
        { &p.resetButton, { 450, 48, 120, 32 } },
        { &p.snapButton, { 580, 48, 120, 32 } },
        { &p.zoomOutButton, { 916, 48, 34, 32 } },
        { &p.zoomInButton, { 958, 48, 34, 32 } },
        { &p.infoLabel, { 0, 90, 992, 24 } },
        { &p.waveform, { 0, 122, 992, 260 } },
        { &p.helpLabel, { 0, 386, 992, 24 } },
        { &p.reverseToggle, { 0, 422, 120, 28 } },
        { &p.normalizeToggle, { 130, 422, 140, 28 } },
        { &p.envelopeToggle, { 290, 422, 190, 28 } },
        { &p.filterToggle, { 500, 422, 170, 28 } },
        { &p.hqToggle, { 690, 422, 170, 28 } },
        { &p.browser, { 0, 0, 992, 654 } },
    };
    for (const auto& [widget, bounds] : widgets)
        EXPECT_EQ (widget->getBounds(), bounds) << widget->getComponentID();

    // Fatal, since the code below indexes the controls directly.
    ASSERT_EQ (p.controls.size(), 8u);
    // The knobs share the width equally, 992 / 8 = 124, so knob 3 starts at 372. They end 4 above
    // the page's bottom: 466 + 184 = 650 of 654.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (p.controls[i]->getBounds(), Area ((int) i * 124, 466, 124, 184)) << i;

    // The waveform is 140 high on a low page, and stops growing at a page height of 610.
    struct Size { int h, waveform, knobY, knobHeight; };
    // The waveform takes the page height less 350, held between 140 and 260: 480 gives 130 and is
    // raised to 140, 520 gives 170, and 900 gives 550 and is cut to 260. The knobs start 84 below
    // it (122 + 170 + 84 = 376) and take the remaining height, so on a tall page the extra space
    // goes to them.
    for (const auto& s : { Size { 480, 140, 346, 178 - 48 }, Size { 520, 170, 376, 188 - 48 }, Size { 900, 260, 466, 478 - 48 } })
    {
        // setSize lays the page out before it returns, so the bounds can be read at once. A width
        // of 1000 makes each knob 125 wide and puts the last one at 7 * 125 = 875.
        p.setSize (1000, s.h);
        EXPECT_EQ (p.waveform.getBounds(), Area (0, 122, 1000, s.waveform)) << s.h;
        EXPECT_EQ (p.controls[7]->getBounds(), Area (875, s.knobY, 125, s.knobHeight)) << s.h;
    }
}

TEST_F (SampleEditorScreen, namesItsWidgetsAndKnobsForLearnAndTooltips)
{
    const std::pair<const char*, const char*> tips[] = {
        { "sample-hit", "Audition this drum with its sample edits, modulation and effects." },
        { "import-sample", "Load WAV, AIFF or FLAC as a one-shot drum sample. Mono/stereo, up to 60 seconds. Original audio is embedded in saved kits and projects." },
        { "snap-sample-trims", "Move each trim point to the nearest zero crossing within 256 samples, using the left channel." },
        { "sample-hq", "Higher-quality anti-aliasing for pitched samples. Prepares a trim-specific cache in the background; uses Legacy until ready. More memory and CPU. Off preserves Legacy playback." },
        { "open-sample-library", "Browse installed drum samples by name, drum type and collection. Sounds are loaded on demand." },
    };
    for (const auto& [id, tip] : tips)
        EXPECT_EQ (find<juce::Button> (id).getTooltip(), tip) << id;
    EXPECT_EQ (find<juce::ComboBox> ("sample-voice").getTitle(), "Sample drum voice");

    // With a voice other than the first, the control IDs must carry the selected voice
    // ("control-v4_tune"), while the slider IDs contain no voice number ("sample-tune").
    select (4);
    const char* fields[] = { "sampleStart", "sampleEnd", "sampleFadeIn", "sampleFadeOut", "tune", "level", "pan", "drive" };
    const char* captions[] = { "Start", "End", "Fade in", "Fade out", "Tune", "Level", "Pan", "Drive" };
    for (size_t i = 0; i < 8; ++i)
    {
        auto& control = *page().controls[i];
        EXPECT_EQ (control.getComponentID(), "control-v4_" + juce::String (fields[i]));
        EXPECT_EQ (control.slider.getComponentID(), "sample-" + juce::String (fields[i]));
        EXPECT_EQ (control.label.getText(), captions[i]);
        EXPECT_TRUE (control.slider.getTooltip().endsWith (" Double-click to reset; type a value for precision.")) << fields[i];
    }

    // The trims read as percentages with two decimals.
    set (4, { { "sampleStart", 0.125f } });
    EXPECT_EQ (knob ("sampleStart").slider.getTextFromValue (knob ("sampleStart").slider.getValue()), "12.50%");
}

TEST_F (SampleEditorScreen, theInfoLineTellsWhatTheVoicePlays)
{
    auto& p = page();
    EXPECT_EQ (p.infoLabel.getText(), "No sample loaded / Choose Import sample");
    // These three act on a loaded sample, so they are disabled on an empty voice and enabled once
    // one is loaded.
    for (auto* button : { &p.clearButton, &p.resetButton, &p.snapButton })
        EXPECT_FALSE (button->isEnabled()) << button->getComponentID();

    // 66150 frames at 44100 Hz last 1.50 s.
    load (0, named ("Room snare.wav", 2, 66150, 44100.0));
    EXPECT_EQ (p.infoLabel.getText(), "Room snare.wav / 44.1 kHz / Stereo / 1.50 s");
    EXPECT_EQ (p.infoLabel.getTooltip(), p.infoLabel.getText());
    for (auto* button : { &p.clearButton, &p.resetButton, &p.snapButton })
        EXPECT_TRUE (button->isEnabled()) << button->getComponentID();

    // Switching the source off keeps the sample loaded: the line retains its details and gains a
    // suffix.
    set (0, { { "sampleEnabled", 0.0f } });
    EXPECT_EQ (p.infoLabel.getText(), "Room snare.wav / 44.1 kHz / Stereo / 1.50 s / Sample source off");

    // Loaded while the page still shows voice 0, so the new text has to come from the selection.
    // 800 frames at 8000 Hz last 0.10 s.
    load (3, named ("Tick", 1, 800, 8000.0));
    select (3);
    EXPECT_EQ (p.infoLabel.getText(), "Tick / 8.0 kHz / Mono / 0.10 s");
}

TEST_F (SampleEditorScreen, theHqCaptionFollowsTheSwitchAndTheEngine)
{
    auto& hq = page().hqToggle;
    EXPECT_EQ (hq.getButtonText(), "HQ resampling");

    // The click writes the parameter straight away. The caption is read after a timer tick, which
    // the test calls by hand instead of waiting for it.
    input.click (hq);
    EXPECT_EQ (probe ("v0_sampleHQ"), 1.0f);
    editor->content.timerCallback();
    EXPECT_EQ (hq.getButtonText(), "Preparing HQ...");

    // Setting the ready flag by hand spares the test a real cache build and its timing.
    radir->hqReady[0] = true;
    editor->content.timerCallback();
    EXPECT_EQ (hq.getButtonText(), "HQ resampling: On");

    // The ready flag is not cleared here, so the switch being off must take precedence over it.
    set (0, { { "sampleHQ", 0.0f } });
    EXPECT_EQ (hq.getButtonText(), "HQ resampling");
    EXPECT_FALSE (hq.getToggleState());
}

TEST_F (SampleEditorScreen, trimKnobsKeepThreeFramesBetweenTheTrims)
{
    // With 1000 frames, the gap of three frames is 0.003.
    load (0, testSamples::make (2, 1000, [] (int f) { return std::sin (f * 0.1f); }));
    auto& start = knob ("sampleStart");
    auto& end = knob ("sampleEnd");
    set (0, { { "sampleStart", 0.2f }, { "sampleEnd", 0.6f } });

    {
        WriteLog log (*radir);
        // The text is read as a percentage, so "90" means 0.9. That lies past END at 0.6 and is
        // pulled back to 0.597. Parameter and slider must both hold the clamped value, written
        // within a single gesture.
        typeValue (start, "90");
        EXPECT_NEAR (trim ("sampleStart"), 0.6f - 0.003f, 1.0e-6f) << "typed past END";
        EXPECT_NEAR (start.slider.getValue(), 0.6 - 0.003, 1.0e-6);
        EXPECT_TRUE (log.oneGesture (Radir::id (0, "sampleStart")));
    }

    // START now stands at 0.597, so the typed 0.1 is raised to 0.6. The limit follows the moved
    // START, not the 0.2 set earlier.
    typeValue (end, "10");
    EXPECT_NEAR (trim ("sampleEnd"), 0.597f + 0.003f, 1.0e-6f) << "typed below START";

    // A drag on the knob is one gesture and clamps as it goes.
    set (0, { { "sampleStart", 0.2f }, { "sampleEnd", 0.3f } });
    {
        WriteLog log (*radir);
        const auto centre = start.slider.getLocalBounds().toFloat().getCentre().translated (0.0f, -20.0f);
        input.press (start.slider, centre);
        input.dragTo (start.slider, centre.translated (0.0f, -400.0f));
        input.release (start.slider, centre.translated (0.0f, -400.0f));
        EXPECT_NEAR (trim ("sampleStart"), 0.3f - 0.003f, 1.0e-6f);
        EXPECT_TRUE (log.oneGesture (Radir::id (0, "sampleStart")));
        // The dragged knob stops at its neighbour and must not push it along.
        EXPECT_EQ (log.writes (Radir::id (0, "sampleEnd")), 0);
    }

    // Double-click resets START to 0 and END to 1 through the same rule.
    input.doubleClick (end.slider, end.slider.getLocalBounds().toFloat().getCentre().translated (0.0f, -20.0f));
    EXPECT_EQ (trim ("sampleEnd"), 1.0f);

    // Without a sample the gap is 0.0001; START never goes below 0 nor END above 1.
    select (1);
    set (1, { { "sampleStart", 0.0f }, { "sampleEnd", 0.5f } });
    // 0.7 is held at 0.5 - 0.0001 = 0.4999.
    typeValue (knob ("sampleStart"), "70");
    EXPECT_NEAR (trim ("sampleStart"), 0.4999f, 1.0e-6f);
    // The gap would ask for 0.99995 + 0.0001 = 1.00005, so here the upper bound of 1 wins over the
    // gap.
    set (1, { { "sampleStart", 0.99995f }, { "sampleEnd", 1.0f } });
    typeValue (knob ("sampleEnd"), "50");
    EXPECT_EQ (trim ("sampleEnd"), 1.0f);
}

TEST_F (SampleEditorScreen, hostAndWaveformChangesMoveTheKnobsWithoutTheirRule)
{
    load (0, testSamples::make (1, 1000, [] (int f) { return std::sin (f * 0.1f); }));
    auto& start = knob ("sampleStart");
    auto& end = knob ("sampleEnd");

    // Automation may cross the trims; the knobs show it and write nothing back.
    {
        WriteLog log (*radir);
        set (0, { { "sampleStart", 0.8f }, { "sampleEnd", 0.2f } });
        EXPECT_FLOAT_EQ ((float) start.slider.getValue(), 0.8f);
        EXPECT_FLOAT_EQ ((float) end.slider.getValue(), 0.2f);
        // The two bare writes are the test's own. A knob that corrected the crossed values would
        // add to the count.
        EXPECT_EQ (log.written(), juce::StringArray (Radir::id (0, "sampleStart"), Radir::id (0, "sampleEnd")));
        EXPECT_EQ (log.bare (Radir::id (0, "sampleStart")) + log.bare (Radir::id (0, "sampleEnd")), 2);
    }

    // A drag in the waveform keeps one frame, which the END knob shows as it is.
    set (0, { { "sampleStart", 0.5f }, { "sampleEnd", 0.9f } });
    WriteLog log (*radir);
    auto& view = waveform();
    // The press at 0.85 is nearer END at 0.9 than START at 0.5, so it takes END. Dragged to 0.1,
    // END stops at 0.5 + 1 / 1000 = 0.501, closer than the 0.503 that the knob's own rule would
    // allow.
    input.press (view, juce::Point<float> (0.85f * 992.0f, 100.0f));
    input.dragTo (view, { 0.1f * 992.0f, 100.0f });
    input.release (view, juce::Point<float> (0.1f * 992.0f, 100.0f));
    EXPECT_NEAR ((float) end.slider.getValue(), 0.501f, 1.0e-6f);
    EXPECT_NEAR (trim ("sampleEnd"), 0.501f, 1.0e-6f);
    EXPECT_TRUE (log.oneGesture (Radir::id (0, "sampleEnd")));
    EXPECT_EQ (log.written(), juce::StringArray (Radir::id (0, "sampleEnd")));
}

TEST_F (SampleEditorScreen, snapTrimsMovesBothTrimsToCrossingsWithBareWrites)
{
    // A square wave flipping every 100 frames.
    load (0, testSamples::make (1, 2000, [] (int f) { return (f / 100) % 2 == 0 ? 0.5f : -0.5f; }));
    // START lies at the flip at frame 200 and END at frame 1320, 20 past the flip at 1300, so both
    // have a crossing within the snap's reach.
    set (0, { { "sampleStart", 0.1f }, { "sampleEnd", 0.66f } });

    WriteLog log (*radir);
    input.click (page().snapButton);
    // The trims scale differently: START is a fraction of the last frame index, 1999, and END a
    // fraction of the frame count, 2000. Sharing one divisor would move a trim off its crossing by
    // part of a frame.
    EXPECT_FLOAT_EQ (trim ("sampleStart"), 200.0f / 1999.0f);
    EXPECT_FLOAT_EQ (trim ("sampleEnd"), 1300.0f / 2000.0f);
    for (const char* field : { "sampleStart", "sampleEnd" })
    {
        EXPECT_EQ (log.bare (Radir::id (0, field)), 1) << field;
        EXPECT_EQ (log.gestured (Radir::id (0, field)), 0) << field;
    }
}

TEST_F (SampleEditorScreen, resetClearAndHitActOnThePageVoice)
{
    select (2);
    load (2, testSamples::make (2, 4800, [] (int f) { return std::sin (f * 0.1f); }));
    // Mixes sample edits with sampleHQ and tune, which a reset must leave alone.
    set (2, { { "sampleStart", 0.3f }, { "sampleEnd", 0.4f }, { "sampleFadeOut", 0.2f }, { "sampleReverse", 1.0f },
              { "sampleHQ", 1.0f }, { "tune", 5.0f } });
    auto& p = page();
    p.waveform.setZoom (8.0);

    input.click (p.resetButton);
    for (const char* field : { "sampleStart", "sampleEnd", "sampleFadeOut", "sampleReverse" })
        EXPECT_EQ (trim (field), probe.defaultOf (Radir::id (2, field))) << field;
    EXPECT_EQ (trim ("sampleHQ"), 1.0f) << "not a sample edit";
    EXPECT_EQ (trim ("tune"), 5.0f);
    EXPECT_EQ (trim ("sampleEnabled"), 1.0f);
    EXPECT_EQ (p.waveform.zoom, 1.0);

    // Zeroed first, so that one click reads as exactly 1 whatever was triggered before.
    radir->auditionTriggers[2] = 0;
    input.click (p.hitButton);
    EXPECT_EQ (radir->auditionTriggers[2].load(), 1);

    // Opened after the reset, whose writes would otherwise be counted with those of the clear
    // button.
    WriteLog log (*radir);
    input.click (p.clearButton);
    EXPECT_EQ (radir->sampleSnapshot (2), nullptr);
    EXPECT_EQ (trim ("sampleEnabled"), 0.0f);
    EXPECT_EQ (log.bare (Radir::id (2, "sampleEnabled")), 1);
    EXPECT_EQ (p.infoLabel.getText(), "No sample loaded / Choose Import sample");
    EXPECT_FALSE (p.clearButton.isEnabled());
}

TEST_F (SampleEditorScreen, theVoicePickerAsksTheMainPageAndOtherVoicesCloseTheBrowser)
{
    auto& p = page();
    // Item IDs are the voice plus one, as a JUCE combo box keeps 0 for no selection. The
    // synchronous notification runs the change handler before the next line reads the voice.
    p.voicePicker.setSelectedId (6 + 1, juce::sendNotificationSync);
    EXPECT_EQ (p.voice, 6);
    EXPECT_EQ (editor->content.soundStudio.voice, 6) << "the selection went through the main page";

    // The browser opens over the page for its voice; another voice closes it and its audition.
    input.click (p.libraryButton);
    ASSERT_TRUE (p.browser.isVisible());
    EXPECT_EQ (p.browser.voice, 6);
    EXPECT_EQ (p.browser.titleLabel.getText(), "Sample library / " + drumsUI::names[6]);

    // The counter also rises when an audition is stopped, so an increase is the sign of the stop.
    // It is read afresh before the page change below, so that the first rise cannot satisfy the
    // second check.
    const auto requests = radir->preview.requested.load();
    select (7);
    EXPECT_FALSE (p.browser.isVisible());
    EXPECT_GT (radir->preview.requested.load(), requests) << "the audition was stopped";

    // Leaving the page stops an audition too.
    const auto before = radir->preview.requested.load();
    editor->content.setPage (MainPage::soundStudio);
    EXPECT_GT (radir->preview.requested.load(), before);
}
