#include "editor/look/Palette.h"
#include "support/SampleEditorPage.h"
#include "support/Snapshot.h"
#include "support/TestSamples.h"
#include "support/WriteLog.h"

#include <cmath>

namespace
{
using Peak = drumsUI::SampleWaveform::Peak;

/** A stereo sample whose channels differ: a decaying sine on the left, a slower, quieter,
    offset one on the right, so that every column's low and high come from different places. */
std::shared_ptr<const DrumSample> stereoHit (int frames, double rate = 48000.0)
{
    juce::AudioBuffer<float> audio (2, frames);
    for (int f = 0; f < frames; ++f)
    {
        const double t = (double) f / frames;
        audio.setSample (0, f, (float) (0.9 * std::exp (-3.0 * t) * std::sin (f * 0.013)));
        audio.setSample (1, f, (float) (0.2 + 0.3 * std::sin (f * 0.0021)));
    }
    juce::String error;
    auto sample = DrumSample::create (std::move (audio), rate, "Stereo hit.wav", error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return sample;
}

/** The smallest and largest value (with 0) over frames [first, end), straight from the audio. */
Peak framesPeak (const DrumSample& sample, int first, int end)
{
    Peak peak;
    for (int ch = 0; ch < sample.channels(); ++ch)
        for (int f = first; f < end; ++f)
        {
            peak.low = juce::jmin (peak.low, sample.audio.getSample (ch, f));
            peak.high = juce::jmax (peak.high, sample.audio.getSample (ch, f));
        }
    return peak;
}

/** What column x of a view of the given width shows, worked out from the audio alone: every
    frame whose overview bin (frame × 1024 ÷ frames) lies under the column, at any zoom. */
Peak expectedPeak (const DrumSample& sample, double zoom, double viewStart, int x, float width)
{
    const int n = sample.frames();
    const double from = (double) ((float) x / width) / zoom + viewStart;
    const double to = (double) ((float) (x + 1) / width) / zoom + viewStart;
    const int lo = (int) (from * 1024), hi = juce::jmax (lo, juce::jmin (1023, (int) (to * 1024)));
    int first = 0;
    while ((juce::int64) first * 1024 / n < lo)
        ++first;
    int end = first;
    while (end < n && (juce::int64) end * 1024 / n <= hi)
        ++end;
    return framesPeak (sample, first, end);
}
} // namespace

class SampleWaveformView : public SampleEditorPage
{
protected:
    /** The pointer position of a sample fraction in the view as it stands. */
    juce::Point<float> at (double fraction)
    {
        auto& view = waveform();
        return { (float) ((fraction - view.viewStart) * view.zoom * view.getWidth()), 100.0f };
    }

    void setTrims (float start, float end)
    {
        set (0, { { "sampleStart", start }, { "sampleEnd", end } });
    }
};

TEST_F (SampleWaveformView, aPressMovesTheNearerTrimToThePointerAndADragCarriesItOn)
{
    load (0, testSamples::make (1, 1000, [] (int f) { return std::sin (f * 0.1f); }));
    ASSERT_EQ (waveform().getWidth(), 992);
    const float frame = 1.0f / 1000.0f;

    struct Case
    {
        const char* what;
        float start, end;
        double zoom, viewStart;
        float press, drag;       // sample fractions; the drag may leave the view
        int handle;
        float expectStart, expectEnd;
    };
    const Case cases[] = {
        { "far from both: the nearer jumps at once", 0.45f, 0.55f, 1, 0, 0.05f, 0.05f, 0, 0.05f, 0.55f },
        { "START dragged past END stops a frame before it", 0.2f, 0.6f, 1, 0, 0.25f, 0.9f, 0, 0.6f - frame, 0.6f },
        { "END dragged below START stops a frame after it", 0.2f, 0.6f, 1, 0, 0.55f, 0.1f, 1, 0.2f, 0.2f + frame },
        { "beyond the left edge of a zoomed view: the sample's 0, not the view's", 0.5f, 0.9f, 2, 0.25f, 0.45f, -0.6f, 0, 0.0f, 0.9f },
        { "beyond the right edge: the sample's end", 0.1f, 0.5f, 4, 0.25f, 0.45f, 1.2f, 1, 0.1f, 1.0f },
        { "crossed trims: END is nearer and stays after START", 0.8f, 0.2f, 1, 0, 0.3f, 0.3f, 1, 0.8f, 0.8f + frame },
    };

    for (const auto& c : cases)
    {
        setTrims (c.start, c.end);
        auto& view = waveform();
        view.zoom = c.zoom;
        view.viewStart = c.viewStart;
        const auto moved = c.handle == 0 ? Radir::id (0, "sampleStart") : Radir::id (0, "sampleEnd");
        const auto kept = c.handle == 0 ? Radir::id (0, "sampleEnd") : Radir::id (0, "sampleStart");

        WriteLog log (*radir);
        input.press (view, at (c.press));
        EXPECT_EQ (view.dragHandle, c.handle) << c.what;
        if (c.drag != c.press)
            input.dragTo (view, at (c.drag));
        input.release (view, at (c.drag));

        EXPECT_EQ (view.dragHandle, -1) << c.what;
        EXPECT_NEAR (trim ("sampleStart"), c.expectStart, 2.0e-6f) << c.what;
        EXPECT_NEAR (trim ("sampleEnd"), c.expectEnd, 2.0e-6f) << c.what;
        EXPECT_TRUE (log.oneGesture (moved)) << c.what;
        EXPECT_EQ (log.writes (kept), 0) << c.what;
        EXPECT_TRUE (log.gesturesClosed()) << c.what;
    }
}

TEST_F (SampleWaveformView, aPressExactlyHalfwayMovesEnd)
{
    // The window's transforms may move a pointer by a rounding step, so this press is exact.
    load (0, testSamples::make (1, 1000, [] (int f) { return std::sin (f * 0.1f); }));
    setTrims (0.25f, 0.75f);
    auto& view = waveform();
    const juce::Point<float> at (496.0f, 100.0f);
    const juce::MouseEvent halfway (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(), 0.0f, 0.0f,
                                    0.0f, 0.0f, 0.0f, &view, &view, juce::Time(), at, juce::Time(), 1, false);
    view.mouseDown (halfway);
    EXPECT_EQ (view.dragHandle, 1);
    view.mouseUp (halfway);
    EXPECT_EQ (trim ("sampleStart"), 0.25f);
    EXPECT_EQ (trim ("sampleEnd"), 0.5f);
}

TEST_F (SampleWaveformView, withoutASampleItShowsThePromptAndIgnoresPresses)
{
    auto& view = waveform();
    ASSERT_EQ (view.sample, nullptr);
    WriteLog log (*radir);
    input.press (view, at (0.5));
    input.dragTo (view, at (0.1));
    input.release (view, at (0.1));
    EXPECT_EQ (view.dragHandle, -1);
    EXPECT_TRUE (log.written().isEmpty());

    // The prompt is muted text in the middle; no waveform, line or tag colours anywhere.
    const auto picture = snapshot (view);
    EXPECT_GT (countPixels (picture, { 300, 110, 392, 40 }, drumsUI::muted, 40), 20);
    EXPECT_EQ (countPixels (picture, view.getLocalBounds(), drumsUI::mint, 8), 0);
    EXPECT_EQ (countPixels (picture, view.getLocalBounds(), drumsUI::amber, 8), 0);
}

TEST_F (SampleWaveformView, zoomAndScrollStayWithinTheSample)
{
    load (0, stereoHit (48000));
    setTrims (0.3f, 0.9f);
    auto& view = waveform();
    auto& zoomIn = find<juce::Button> ("sample-zoom-in");
    auto& zoomOut = find<juce::Button> ("sample-zoom-out");
    const auto wheel = [&] (float dy) { input.wheel (view, 0.0f, dy); };

    // At zoom 1 the wheel cannot move the view.
    wheel (-1.0f);
    EXPECT_EQ (view.viewStart, 0.0);

    // "+" anchors the view at the start trim: the START tag sits at the left edge.
    input.click (zoomIn);
    EXPECT_EQ (view.zoom, 2.0);
    EXPECT_DOUBLE_EQ (view.viewStart, (double) trim ("sampleStart"));

    // ... unless the start lies in the last 1 / zoom of the sample.
    setTrims (0.8f, 0.9f);
    input.click (zoomIn);
    EXPECT_EQ (view.zoom, 4.0);
    EXPECT_DOUBLE_EQ (view.viewStart, 0.75);

    setTrims (0.97f, 0.99f);
    for (int i = 0; i < 3; ++i)
        input.click (zoomIn);
    EXPECT_EQ (view.zoom, 16.0) << "16 is the deepest zoom";
    EXPECT_DOUBLE_EQ (view.viewStart, 15.0 / 16.0);

    // The wheel pans by a fifth of the visible span per unit, within [0, 15/16].
    wheel (1.0f);
    EXPECT_DOUBLE_EQ (view.viewStart, 15.0 / 16.0 - 0.2 / 16.0);
    wheel (-1.0f);
    wheel (-1.0f);
    EXPECT_DOUBLE_EQ (view.viewStart, 15.0 / 16.0);
    wheel (100.0f);
    EXPECT_DOUBLE_EQ (view.viewStart, 0.0);

    // "+" at 16 and "-" at 1 keep the zoom but re-anchor the view at the start trim.
    setTrims (0.5f, 0.9f);
    input.click (zoomIn);
    EXPECT_EQ (view.zoom, 16.0);
    EXPECT_DOUBLE_EQ (view.viewStart, 0.5);
    for (int i = 0; i < 5; ++i)
        input.click (zoomOut);
    EXPECT_EQ (view.zoom, 1.0);
    EXPECT_EQ (view.viewStart, 0.0);

    // A new sample, and another voice, start from the whole sample again.
    input.click (zoomIn);
    load (0, stereoHit (24000));
    EXPECT_EQ (view.zoom, 1.0);
    EXPECT_EQ (view.viewStart, 0.0);
    input.click (zoomIn);
    select (1);
    EXPECT_EQ (view.voice, 1);
    EXPECT_EQ (view.zoom, 1.0);
    EXPECT_EQ (view.viewStart, 0.0);
}

TEST_F (SampleWaveformView, theReadoutShowsThePlayedSpanInSeconds)
{
    load (0, stereoHit (48000));
    struct Case { float start, end; const char* text; };
    const Case cases[] = {
        { 0.0f, 1.0f, "0.000 s - 1.000 s  /  1.000 s selected" },
        { 0.25f, 0.5f, "0.250 s - 0.500 s  /  0.250 s selected" },
        { 0.8f, 0.2f, "0.200 s - 0.800 s  /  0.600 s selected / crossed trims ordered" },
        { 1.0f, 1.0f, "1.000 s - 1.000 s  /  0.000 s selected" },
    };
    for (const auto& c : cases)
    {
        setTrims (c.start, c.end);
        EXPECT_EQ (waveform().readout(), c.text) << c.start << " " << c.end;
    }

    // A start at the very end still plays three frames.
    const auto span = waveform().playedSpan();
    EXPECT_EQ (span.start, 47997);
    EXPECT_EQ (span.end, 48000);
}

TEST_F (SampleWaveformView, crossedTrimsShadeOutsideTheSpanTheyEncloseAndLinesMarkIt)
{
    load (0, stereoHit (48000));
    setTrims (0.8f, 0.2f);
    auto& view = waveform();
    const auto picture = snapshot (view);
    const int h = view.getHeight();

    // The played span is frames 9599 .. 38400; its edges are the START and END lines.
    const int startX = (int) std::floor (9599.0 / 48000.0 * 992.0);
    const int endX = (int) std::floor (38400.0 / 48000.0 * 992.0);
    EXPECT_GE (countPixels (picture, { startX - 1, 30, 3, h - 60 }, drumsUI::mint, 8), h - 60);
    EXPECT_GE (countPixels (picture, { endX - 1, 30, 3, h - 60 }, drumsUI::amber, 8), h - 60);

    // Every column's line crosses the middle row: there it is plain inside the span and shaded
    // outside it.
    const auto drawn = drumsUI::background.interpolatedWith (drumsUI::mint, 0.7f);
    const auto shaded = drawn.interpolatedWith (drumsUI::background, 0.75f);
    for (int x : { 40, startX - 5, startX + 5, 600, endX - 5, endX + 5, 960 })
    {
        const bool inside = x > startX && x < endX;
        EXPECT_TRUE (similarColour (picture.getPixelAt (x, h / 2 - 1), inside ? drawn : shaded, 10))
            << x << (inside ? " inside" : " outside") << " " << picture.getPixelAt (x, h / 2 - 1).toDisplayString (true);
    }
}

TEST_F (SampleWaveformView, drawnPeaksMatchTheSampleAtSampledColumns)
{
    const auto sample = stereoHit (60000);
    load (0, sample);
    auto& view = waveform();
    const float w = (float) view.getWidth(), h = (float) view.getHeight();
    const float scale = (h - 55.0f) * 0.5f;

    // Deep in, a column covers less than one bin: neighbouring columns repeat the bin's range
    // rather than read the frames under them.
    struct View { double zoom, viewStart; };
    const View views[] = { { 1.0, 0.0 }, { 4.0, 0.3 }, { 16.0, 0.9 } };
    for (const auto& v : views)
    {
        view.zoom = v.zoom;
        view.viewStart = v.viewStart;
        for (int x = 1; x <= 990; ++x)
        {
            const auto drawn = view.peakAt (x, w);
            const auto expected = expectedPeak (*sample, v.zoom, v.viewStart, x, w);
            ASSERT_FLOAT_EQ (drawn.low, expected.low) << "zoom " << v.zoom << " column " << x;
            ASSERT_FLOAT_EQ (drawn.high, expected.high) << "zoom " << v.zoom << " column " << x;
        }

        // On screen, the column's line runs from the high to the low value.
        const auto picture = snapshot (view);
        const auto blend = drumsUI::background.interpolatedWith (drumsUI::mint, 0.7f);
        for (int x : { 150, 333, 501, 777, 940 })
        {
            const auto expected = expectedPeak (*sample, v.zoom, v.viewStart, x, w);
            const float top = h * 0.5f - expected.high * scale, bottom = h * 0.5f - expected.low * scale + 0.5f;
            const int lit = countPixels (picture, { x, 0, 1, (int) h }, blend, 10);
            EXPECT_NEAR (lit, bottom - top, 2.0f) << "zoom " << v.zoom << " column " << x;
            EXPECT_TRUE (similarColour (picture.getPixelAt (x, juce::roundToInt ((top + bottom) * 0.5f)), blend, 10))
                << "zoom " << v.zoom << " column " << x;
        }
    }
}
