/*
 * Drives the plots of the open editor with simulated mouse input and checks both the resulting
 * parameter values and the gestures that wrap them. Positions are given as fractions of a plot's
 * drawing area and turned into pixels by shared helpers. Parameter drags write from the press
 * onwards, while a drawn cycle is collected in the plot and installed as the voice's table on
 * release. A write log is created after a test's own setup, so that it holds just what the mouse
 * caused. The tests also interrupt drags, since a gesture left open or a write to the wrong voice
 * would reach the host.
 */
#include "panels/SoundStudio.h"
#include "support/PageOnScreen.h"
#include "support/WriteLog.h"

#include <cmath>

namespace
{
// Frame f holds harmonic f + 1 as a pure sine, so each frame can be told from the others sample by
// sample.
std::shared_ptr<const zevividoz::CustomTable> threeFrames()
{
    std::vector<zevividoz::CustomTable::Cycle> cycles (3);
    for (size_t f = 0; f < cycles.size(); ++f)
        for (int i = 0; i < zevividoz::CustomTable::cycleLength; ++i)
            cycles[f][(size_t) i] = (float) std::sin (juce::MathConstants<double>::twoPi * (double) (f + 1) * i / zevividoz::CustomTable::cycleLength);
    return zevividoz::CustomTable::fromCycles (std::move (cycles), "Harmonics");
}

/** The left channel of a voice's hit through processBlock, as a host would hear it. */
std::vector<float> hitThroughBlocks (Radir& radir, int voice)
{
    radir.setRateAndBufferSizeDetails (48000.0, 512);
    radir.prepareToPlay (48000.0, 512);
    // The hit is requested once, after preparing and before the first block, so the eight blocks
    // together cover 4096 samples, about 85 ms.
    radir.auditionTriggers[(size_t) voice].exchange (1);

    std::vector<float> left;
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        // The same buffer serves as input and output; without clearing, a block would be handed
        // the previous block's output.
        buffer.clear();
        radir.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }
    return left;
}
} // namespace

/** The studio's plots on screen, driven by the mouse through the window. */
class StudioPlotDrag : public PageOnScreen
{
protected:
    StudioPlotDrag() : PageOnScreen (MainPage::soundStudio) {}

    drumsUI::SoundStudio& studio() { return editor->content.soundStudio; }

    /** The point of a plot at fractions of its drawing area: x from the left, y from the bottom. */
    static juce::Point<float> at (const juce::Component& plot, double x, double y)
    {
        // Undoes the plot's margins of 12 px at the sides, 16 px above and 12 px below. In a plot
        // of 324 x 228 px, (0.5, 0.25) becomes pixel (162, 166).
        return { (float) (12.0 + x * (plot.getWidth() - 24)), (float) (16.0 + (1.0 - y) * (plot.getHeight() - 28)) };
    }

    /** Where time t of the envelope plot lies, for its span at the press. */
    static juce::Point<float> atTime (const juce::Component& plot, double t, double span)
    {
        // The caller passes the span because a drag changes the attack or decay that it is
        // computed from, while the plot keeps the scale it had at the press.
        return at (plot, t / span, 0.5);
    }

};

TEST_F (StudioPlotDrag, filterDragEditsCutoffAcrossAndResonanceUpInOneGestureEach)
{
    auto& plot = studio().filterPlot;
    set (0, { { "filterMode", 1.0f } });
    {
        WriteLog log (*radir);
        // The press alone already writes both values. Half the height gives half of the full
        // resonance of 0.95, and the left edge stands for 20 Hz on the axis.
        input.press (plot, at (plot, 0.0, 0.5));
        EXPECT_FLOAT_EQ (probe ("v0_cutoff"), 100.0f) << "the left edge is held at 100 Hz";
        EXPECT_NEAR (probe ("v0_resonance"), 0.475f, 1e-4f);

        // Beyond the right and the top edge, so both values stop at their upper limits.
        input.dragTo (plot, { (float) plot.getWidth() + 40.0f, -30.0f });
        EXPECT_FLOAT_EQ (probe ("v0_cutoff"), 18000.0f) << "the right edge is held at 18 kHz";
        EXPECT_FLOAT_EQ (probe ("v0_resonance"), 0.95f);

        // The middle of the logarithmic axis is 20 · √1000, about 632 Hz.
        input.dragTo (plot, at (plot, 0.5, 0.0));
        input.release (plot, at (plot, 0.5, 0.0));
        EXPECT_NEAR (probe ("v0_cutoff"), 20.0f * std::sqrt (1000.0f), 0.5f);
        EXPECT_NEAR (probe ("v0_resonance"), 0.0f, 1e-4f);

        // One press, two moves and a release must still make a single gesture for each parameter.
        EXPECT_TRUE (log.oneGesture ("v0_cutoff"));
        EXPECT_TRUE (log.oneGesture ("v0_resonance"));
        EXPECT_EQ (log.written(), juce::StringArray ({ "v0_cutoff", "v0_resonance" }));
    }

    // The soft low-pass has no resonance to drag.
    set (0, { { "filterMode", 0.0f }, { "resonance", 0.3f } });
    // Created after the set above, whose write to the resonance would otherwise be counted.
    WriteLog log (*radir);
    input.press (plot, at (plot, 0.2, 0.9));
    input.dragTo (plot, at (plot, 0.7, 0.1));
    input.release (plot, at (plot, 0.7, 0.1));
    EXPECT_TRUE (log.oneGesture ("v0_cutoff"));
    EXPECT_EQ (log.writes ("v0_resonance"), 0);
    // Not even an empty gesture may be opened for the resonance.
    EXPECT_EQ (log.begins ("v0_resonance"), 0);
}

TEST_F (StudioPlotDrag, envelopeDragEditsTheNearerHandle)
{
    auto& plot = studio().envelopePlot;
    set (0, { { "attack", 0.01f }, { "decay", 0.3f } });
    // 4 · 0.3 + 0.01 = 1.21 s, the width of the plot at both presses below.
    const double attack = probe ("v0_attack"), span = 4.0 * probe ("v0_decay") + attack;

    {
        // Near the A handle: the attack follows the mouse and stays within 0.5 .. 100 ms.
        WriteLog log (*radir);
        // 0.03 s is 0.02 s from the A handle at 0.01 s and 0.28 s from the D handle at 0.31 s, so
        // the attack is taken.
        input.press (plot, atTime (plot, 0.03, span));
        EXPECT_NEAR (probe ("v0_attack"), 0.03f, 2e-4f);
        // The attack is 0.03 s by now, which would make a recomputed span 1.23 s and this value
        // about 0.061 s. The tolerance is narrow enough to notice that.
        input.dragTo (plot, atTime (plot, 0.06, span));
        EXPECT_NEAR (probe ("v0_attack"), 0.06f, 2e-4f);
        input.dragTo (plot, at (plot, 1.0, 0.5));
        EXPECT_FLOAT_EQ (probe ("v0_attack"), 0.1f);
        input.dragTo (plot, at (plot, 0.0, 0.5));
        input.release (plot, at (plot, 0.0, 0.5));
        EXPECT_FLOAT_EQ (probe ("v0_attack"), 0.0005f);
        EXPECT_TRUE (log.oneGesture ("v0_attack"));
        EXPECT_EQ (log.written(), juce::StringArray ("v0_attack"));
    }

    // Nearer the D handle: the decay is the time under the mouse less the attack, held in its range.
    set (0, { { "attack", 0.01f } });
    const double a = probe ("v0_attack");
    WriteLog log (*radir);
    // 0.19 s is 0.12 s from the D handle and 0.18 s from the A handle, so the decay is taken
    // although the press lies between them.
    input.press (plot, atTime (plot, a + 0.3 * 0.6, span));
    input.dragTo (plot, atTime (plot, 0.81, span));
    EXPECT_NEAR (probe ("v0_decay"), 0.81 - a, 1e-3);
    // Time 0 less the attack is negative, so the decay stops at its minimum of 25 ms.
    input.dragTo (plot, at (plot, 0.0, 0.5));
    input.release (plot, at (plot, 0.0, 0.5));
    EXPECT_FLOAT_EQ (probe ("v0_decay"), 0.025f);
    EXPECT_TRUE (log.oneGesture ("v0_decay"));
    EXPECT_EQ (log.written(), juce::StringArray ("v0_decay"));
}

TEST_F (StudioPlotDrag, wavetableDragEditsFrameAcrossAndSaturationUp)
{
    auto& plot = studio().tablePlot;
    // This plot accepts the mouse only while it is enabled, so the voice is first switched to the
    // wavetable oscillator.
    set (0, { { "synth", 1.0f }, { "wave", 0.0f } });
    ASSERT_TRUE (plot.isEnabled());

    WriteLog log (*radir);
    // Across maps straight to the frame position and up to the saturation, both 0..1, with no
    // offset from where the press lands.
    input.press (plot, at (plot, 0.3, 0.7));
    EXPECT_NEAR (probe ("v0_scan"), 0.3f, 2e-3f);
    EXPECT_NEAR (probe ("v0_fold"), 0.7f, 2e-2f);
    input.dragTo (plot, at (plot, 0.8, 0.1));
    input.release (plot, at (plot, 0.8, 0.1));
    EXPECT_NEAR (probe ("v0_scan"), 0.8f, 2e-3f);
    EXPECT_NEAR (probe ("v0_fold"), 0.1f, 2e-2f);
    EXPECT_TRUE (log.oneGesture ("v0_scan"));
    EXPECT_TRUE (log.oneGesture ("v0_fold"));
    EXPECT_EQ (log.written(), juce::StringArray ({ "v0_scan", "v0_fold" }));
}

TEST_F (StudioPlotDrag, theSourcePlotAndADisabledWavetablePlotIgnoreTheMouse)
{
    auto& s = studio();
    ASSERT_FALSE (s.tablePlot.isEnabled()) << "the Original drum model plays no wavetable";

    WriteLog log (*radir);
    // The two plots ignore the mouse for different reasons: the source plot has nothing to drag,
    // the wavetable plot is disabled.
    for (auto* plot : { &s.sourcePlot, &s.tablePlot })
    {
        input.press (*plot, at (*plot, 0.2, 0.2));
        input.dragTo (*plot, at (*plot, 0.9, 0.9));
        input.release (*plot, at (*plot, 0.9, 0.9));
    }
    EXPECT_TRUE (log.written().isEmpty()) << log.written().joinIntoString (", ");
    EXPECT_EQ (log.begins ("v0_scan"), 0);
}

TEST_F (StudioPlotDrag, everyGestureEndsWhenTheMouseLeavesThePageHidesOrTheVoiceChanges)
{
    auto& s = studio();
    auto& plot = s.filterPlot;
    set (0, { { "filterMode", 2.0f } });

    {
        // Released far outside the plot and the window.
        WriteLog log (*radir);
        input.press (plot, at (plot, 0.5, 0.5));
        input.dragTo (plot, { -300.0f, 900.0f });
        // Leaving the plot with the button held must not end the drag; only the release does.
        EXPECT_FALSE (log.gesturesClosed());
        input.release (plot, juce::Point<float> { -300.0f, 900.0f });
        EXPECT_TRUE (log.gesturesClosed());
        EXPECT_TRUE (log.oneGesture ("v0_cutoff"));
        EXPECT_TRUE (log.oneGesture ("v0_resonance"));
    }
    {
        // The page hides mid-drag: the gestures end there, and the rest of the drag writes nothing.
        WriteLog log (*radir);
        input.press (plot, at (plot, 0.5, 0.5));
        input.dragTo (plot, at (plot, 0.6, 0.6));
        editor->content.setPage (MainPage::beatGrid);
        EXPECT_TRUE (log.gesturesClosed());
        // Counted after the page is hidden, so any later write from the same drag shows up as a
        // difference.
        const int writes = log.writes ("v0_cutoff");
        // The rest of the drag goes to the editor, as the plot is no longer on the page being
        // shown.
        input.dragTo (*editor, { 500.0f, 500.0f });
        input.release (*editor, juce::Point<float> { 500.0f, 500.0f });
        EXPECT_EQ (log.writes ("v0_cutoff"), writes);
        EXPECT_EQ (log.bare ("v0_cutoff"), 0);
        EXPECT_TRUE (log.oneGesture ("v0_cutoff"));
        // The blocks below press plots on this page again.
        editor->content.setPage (MainPage::soundStudio);
    }
    {
        // The voice changes mid-drag, as a learned key or the host can make it.
        WriteLog log (*radir);
        // Half the span lies nearer the D handle here, so the press opens a gesture on voice 0's
        // decay, as the last check of this block confirms.
        input.press (s.envelopePlot, at (s.envelopePlot, 0.5, 0.5));
        select (3);
        EXPECT_TRUE (log.gesturesClosed());
        input.dragTo (s.envelopePlot, at (s.envelopePlot, 0.9, 0.5));
        input.release (s.envelopePlot, at (s.envelopePlot, 0.9, 0.5));
        // The rest of the drag must not carry over to the voice that is now selected.
        EXPECT_EQ (log.writes ("v3_decay") + log.writes ("v3_attack"), 0);
        EXPECT_TRUE (log.oneGesture ("v0_decay"));
    }
    {
        // The window closes mid-drag.
        WriteLog log (*radir);
        // Voice 3 is still selected, so the gestures are checked as a whole and not by the
        // identifiers of voice 0.
        input.press (s.filterPlot, at (s.filterPlot, 0.5, 0.5));
        EXPECT_FALSE (log.gesturesClosed());
        // This has to stay the last block: s and plot refer to parts of the window that is closed
        // here.
        close();
        EXPECT_TRUE (log.gesturesClosed());
    }
}

TEST_F (StudioPlotDrag, aDrawnCycleBecomesTheVoicesWavetable)
{
    auto& s = studio();
    auto& plot = s.tablePlot;
    select (1);
    set (1, { { "scan", 0.4f } });
    input.click (s.drawButton);
    ASSERT_TRUE (plot.drawMode);
    ASSERT_TRUE (plot.isEnabled());

    // Maps a sample index 0..1023 to the full width and a value -1..1 to the full height: index
    // 100 with 0.2 lies at about (0.098, 0.6).
    const auto sampleAt = [&] (int index, float v) { return at (plot, index / 1023.0, (v + 1.0) / 2.0); };

    WriteLog log (*radir);
    input.press (plot, sampleAt (100, 0.2f));
    ASSERT_EQ (plot.cycles.size(), 1u) << "one frame of the built-in shape";
    // Ten samples to the right and 1.0 down, a slope of -0.1 per sample: sample 105 should be
    // -0.3.
    input.dragTo (plot, sampleAt (110, -0.8f));

    // A fast stroke is filled with a straight line; the samples around keep the built-in shape.
    const auto& cycle = plot.cycles[0];
    for (int i = 100; i <= 110; ++i)
        EXPECT_NEAR (cycle[(size_t) i], 0.2f - (float) (i - 100) / 10.0f, 2e-3f) << i;
    const float frame = probe ("v1_scan");
    // 99 and 111 are the direct neighbours of the stroke, so a line filled one sample too far
    // fails here.
    for (int i : { 99, 111, 500 })
        EXPECT_FLOAT_EQ (cycle[(size_t) i], Radir::harmonicWave (i / 1024.0, 0.0, 1.0, frame)) << i;

    // Back over the same sample: only that one changes.
    input.dragTo (plot, sampleAt (110, 0.5f));
    EXPECT_NEAR (cycle[110], 0.5f, 2e-3f);
    // Sample 109 keeps the first stroke's 0.2 - 0.9 = -0.7; the second move must not draw from the
    // original press point again.
    EXPECT_NEAR (cycle[109], -0.7f, 2e-3f);
    EXPECT_TRUE (log.written().isEmpty()) << "nothing is written before the release";

    input.release (plot, sampleAt (110, 0.5f));
    // The release hands the cycles over to the voice's table and empties the plot's working copy.
    EXPECT_TRUE (plot.cycles.empty());
    const auto table = radir->tableSnapshot (1);
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->name, "Drawn cycle");
    EXPECT_EQ (table->frames.size(), 1u);
    // Installing the table also switches the voice to it: wavetable oscillator on, first wave,
    // sample off. Otherwise the drawing would not be heard.
    EXPECT_EQ (probe ("v1_wave"), 0.0f);
    EXPECT_EQ (probe ("v1_synth"), 1.0f);
    EXPECT_EQ (probe ("v1_sampleEnabled"), 0.0f);
    for (const char* id : { "v1_wave", "v1_synth" })
        EXPECT_TRUE (log.oneGesture (id)) << id;
    EXPECT_EQ (log.begins ("v1_sampleEnabled"), 1);
    EXPECT_TRUE (log.gesturesClosed());

    // The voice now plays the drawn cycle: the same as the table installed by hand, and not the
    // built-in shape.
    input.click (s.drawButton);
    // Called directly so that the caption and the picker are refreshed now, without waiting for
    // the timer.
    editor->content.timerCallback();
    EXPECT_EQ (plot.caption, "Drawn cycle");
    EXPECT_EQ (s.sourcePicker.getSelectedId(), 6);

    // Both processors take over the four fields that select the sound, so the installed table is
    // the only difference between them.
    Radir byHand, builtIn;
    for (auto* other : { &byHand, &builtIn })
    {
        ParameterProbe otherProbe (other->parameters);
        for (const char* field : { "synth", "wave", "scan", "sampleEnabled" })
            otherProbe.set (Radir::id (1, field), probe (Radir::id (1, field)));
    }
    byHand.setTable (1, table);
    const auto played = hitThroughBlocks (*radir, 1);
    // An exact comparison, sample for sample, which works because the same settings render the
    // same hit in separate processors.
    EXPECT_EQ (played, hitThroughBlocks (byHand, 1));
    EXPECT_NE (played, hitThroughBlocks (builtIn, 1));
    // Rules out silence, which would also compare as equal.
    EXPECT_GT (*std::max_element (played.begin(), played.end()), 0.01f);
}

TEST_F (StudioPlotDrag, drawingOnAnImportedTableReplacesOnlyTheFrameAtFramePosition)
{
    auto& s = studio();
    auto& plot = s.tablePlot;
    const auto original = threeFrames();
    radir->setTable (0, original);
    // With three frames, 0.5 · 2 = 1 selects the middle frame exactly.
    set (0, { { "synth", 1.0f }, { "wave", 0.0f }, { "scan", 0.5f } });
    input.click (s.drawButton);

    input.press (plot, at (plot, 0.25, 0.9));
    EXPECT_EQ (plot.selectedFrame, 1);
    input.dragTo (plot, at (plot, 0.75, 0.1));
    input.release (plot, at (plot, 0.75, 0.1));

    const auto drawn = radir->tableSnapshot (0);
    ASSERT_NE (drawn, nullptr);
    ASSERT_EQ (drawn->cycles.size(), 3u);
    EXPECT_EQ (drawn->name, "Drawn cycle");
    // The outer frames must come through the new table unchanged; every 31st sample is compared.
    for (size_t f : { 0u, 2u })
        for (int i = 0; i < zevividoz::CustomTable::cycleLength; i += 31)
            EXPECT_NEAR (drawn->cycles[f][(size_t) i], original->cycles[f][(size_t) i], 1e-6f) << f << " " << i;
    // Sample 384 lies at 0.375 of the width, where the stroke has reached a height of about 0.7, a
    // value of 0.4. The original second harmonic is -1 there, a difference of about 1.4.
    EXPECT_GT (std::abs (drawn->cycles[1][384] - original->cycles[1][384]), 0.5f);
}

TEST_F (StudioPlotDrag, aVoiceChangeDropsAnUnfinishedDrawing)
{
    auto& s = studio();
    input.click (s.drawButton);
    WriteLog log (*radir);
    input.press (s.tablePlot, at (s.tablePlot, 0.5, 0.9));
    // Makes sure that a drawing is in progress; otherwise the checks after the voice change would
    // pass without testing anything.
    ASSERT_FALSE (s.tablePlot.cycles.empty());
    select (2);
    EXPECT_TRUE (s.tablePlot.cycles.empty());
    // The late release must install nothing, neither on the voice that was being drawn nor on the
    // one now selected.
    input.release (s.tablePlot, at (s.tablePlot, 0.5, 0.9));

    EXPECT_EQ (radir->tableSnapshot (0), nullptr);
    EXPECT_EQ (radir->tableSnapshot (2), nullptr);
    EXPECT_TRUE (log.written().isEmpty());
}
