/*
 * Draws a sample's overview with its trim lines and turns mouse drags into parameter changes.
 * refresh() fetches the current snapshot and repaints on a change; painting then reads that
 * snapshot and the live trim values. Zoom and viewStart define the visible part, and fractionAt()
 * and positionOf() convert between pixels and sample fractions in opposite directions. A drag is
 * one parameter gesture, opened in mouseDown() and closed only by abandonDrag(), which release, a
 * new press and destruction all go through.
 */
#include "panels/SampleWaveform.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "panels/TrimGap.h"
#include "processor/ParameterWriter.h"

#include <cmath>

namespace drumsUI
{
namespace
{
// Both are non-negative, because a dragHandle of -1 means that no drag is open.
constexpr int startHandle = 0, endHandle = 1;
constexpr float tagWidth = 64.0f, tagHeight = 22.0f;

/** Seconds with three decimals. */
juce::String seconds (int frames, double rate)
{
    return juce::String ((double) frames / rate, 3) + " s";
}

void paintTag (juce::Graphics& g, float x, juce::Colour colour, const juce::String& text)
{
    const juce::Rectangle<float> tag (x, 0.0f, tagWidth, tagHeight);
    g.setColour (colour);
    g.fillRoundedRectangle (tag, 3.0f);
    g.setColour (background);
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText (text, tag, juce::Justification::centred, false);
}
} // namespace

SampleWaveform::SampleWaveform (Radir& radir) : drums (radir)
{
    setComponentID ("sample-waveform");
    setTitle ("Sample waveform trim handles");
    setDescription ("Drag the start and end lines to trim. Use the Start and End controls for precise or accessible editing.");
}

SampleWaveform::~SampleWaveform()
{
    // Closes a gesture still open, so the parameter never keeps a begin without its end.
    abandonDrag();
}

void SampleWaveform::refresh()
{
    auto current = drums.sampleSnapshot (voice);
    // Another sample starts fully zoomed out. The comparison below covers voice and trims but not
    // the sample, so shown is reset here too.
    if (current != sample)
    {
        sample = std::move (current);
        zoom = 1.0;
        viewStart = 0.0;
        shown = {};
    }
    // The page refreshes every tick; the strip is drawn again only when its sample, voice or trims moved.
    const Shown now { voice, trimValue (startHandle), trimValue (endHandle) };
    if (now != shown)
    {
        shown = now;
        repaint();
    }
}

void SampleWaveform::setZoom (double newZoom)
{
    zoom = juce::jlimit (1.0, maxZoom, newZoom);
    // Zooming brings the start trim to the left edge where possible. At zoom 4 a start of 0.9 is
    // clamped to 0.75, so the view covers 0.75 to 1 and the line stands at 60% of the width.
    viewStart = (double) trimValue (startHandle);
    clampView();
    repaint();
}

void SampleWaveform::clampView()
{
    // The view spans 1 / zoom of the sample, so its start may not pass 1 - 1 / zoom. At zoom 1
    // that leaves only 0; a zoom below 1 would make the upper limit negative.
    viewStart = juce::jlimit (0.0, 1.0 - 1.0 / zoom, viewStart);
}

float SampleWaveform::trimValue (int handle) const
{
    // Returns the stored value as it is; start may be greater than end.
    return load (drums.sampleValues[voice][handle == startHandle ? Radir::sampleStart : Radir::sampleEnd]);
}

// The voice is an argument so that a drag keeps addressing the voice it began on. The id must name
// an existing parameter, since the pointer is dereferenced.
juce::RangedAudioParameter& SampleWaveform::trimParameter (int handle, int ofVoice) const
{
    auto* parameter = drums.parameters.getParameter (Radir::id (ofVoice, handle == startHandle ? "sampleStart" : "sampleEnd"));
    jassert (parameter != nullptr);
    return *parameter;
}

float SampleWaveform::fractionAt (float x) const
{
    // A strip too narrow to measure counts as one pixel wide, which avoids dividing by zero. With
    // width 400, zoom 2 and viewStart 0.25, x = 100 gives 0.375; positions outside the sample are
    // held to 0..1.
    const float width = getWidth() >= 2 ? (float) getWidth() : 1.0f;
    const double fraction = (double) (x / width) / zoom + viewStart;
    return juce::jlimit (0.0f, 1.0f, (float) fraction);
}

float SampleWaveform::positionOf (double fraction) const
{
    // Not clamped: a fraction outside the view gives a negative position or one beyond the width,
    // and callers limit it where needed.
    return (float) ((fraction - viewStart) * zoom * getWidth());
}

void SampleWaveform::mouseDown (const juce::MouseEvent& event)
{
    if (sample == nullptr)
        return;

    // A press arriving before the last release closes the earlier gesture first, keeping begins
    // and ends paired.
    abandonDrag();
    const float p = fractionAt (event.position.x);
    const float s = trimValue (startHandle), e = trimValue (endHandle);
    // The nearer trim is taken, and a tie goes to the end: with trims at 0.25 and 0.75, a press at
    // 0.5 moves the end, as does any press when both coincide.
    dragHandle = std::abs (p - e) <= std::abs (p - s) ? endHandle : startHandle;
    dragVoice = voice;
    trimParameter (dragHandle, dragVoice).beginChangeGesture();
    // The press itself already moves the trim to the pointer.
    mouseDrag (event);
}

void SampleWaveform::mouseDrag (const juce::MouseEvent& event)
{
    // A press without a sample opens no gesture, so its drag events are ignored.
    if (dragHandle >= 0)
        dragTo (event.position.x);
}

void SampleWaveform::dragTo (float x)
{
    // The other trim is read from the dragged voice, whatever the view shows by now.
    const auto& trims = drums.sampleValues[dragVoice];
    const bool start = dragHandle == startHandle;
    const float other = load (trims[start ? Radir::sampleEnd : Radir::sampleStart]);
    // Inside the gesture the press began; the drag may bring the trims to one frame apart.
    ParameterWriter::bare (trimParameter (dragHandle, dragVoice), keepTrimApart (start, fractionAt (x), other, trimGap (sample.get(), 1)));
    repaint();
}

void SampleWaveform::mouseUp (const juce::MouseEvent&)
{
    abandonDrag();
}

void SampleWaveform::abandonDrag()
{
    // Ends the gesture before clearing the handle, which selects the parameter. Without an open
    // drag this does nothing.
    if (dragHandle >= 0)
        trimParameter (dragHandle, dragVoice).endChangeGesture();
    dragHandle = -1;
}

void SampleWaveform::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Dividing by zoom makes a wheel step move the same share of the visible part: a delta of 0.5
    // shifts by a tenth of it, 0.025 of the sample at zoom 4.
    viewStart -= (double) (wheel.deltaX + wheel.deltaY) * 0.2 / zoom;
    clampView();
    repaint();
}

SampleWaveform::Peak SampleWaveform::peakAt (int x, float width) const
{
    constexpr int last = DrumSample::overviewBins - 1;
    const double from = (double) ((float) x / width) / zoom + viewStart;
    const double to = (double) ((float) (x + 1) / width) / zoom + viewStart;
    const int lo = juce::jlimit (0, last, (int) (from * DrumSample::overviewBins));
    // hi is never below lo, so a column narrower than a bin still reads one. With 1024 bins and
    // width 512, column 8 reads bins 16 to 18 at zoom 1 but only bin 2 at zoom 8.
    const int hi = juce::jlimit (lo, last, (int) (to * DrumSample::overviewBins));

    Peak peak;
    for (int bin = lo; bin <= hi; ++bin)
    {
        peak.low = juce::jmin (peak.low, sample->overview[(size_t) bin].min);
        peak.high = juce::jmax (peak.high, sample->overview[(size_t) bin].max);
    }
    return peak;
}

void SampleWaveform::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.fillAll (background);
    g.setColour (line);
    g.drawRect (getLocalBounds(), 1);

    if (sample == nullptr)
    {
        g.setColour (muted);
        g.setFont (juce::Font (17.0f));
        g.drawText ("Import a drum sample to begin", getLocalBounds(), juce::Justification::centred, true);
        return;
    }

    // Columns leave one border pixel on either side, so a narrower strip has none to draw.
    if (getWidth() >= 3)
        paintColumns (g, h);
    paintTrims (g, w, h);
}

// At a height of 255, a peak up to 1 gives 100 pixels per unit and a peak of 2 gives 50; at 55 or
// less the scale is 0.
void SampleWaveform::paintColumns (juce::Graphics& g, float h) const
{
    const float middle = h * 0.5f;

    // A peak above full scale shrinks the drawing; a quieter sample still fills the height. A
    // view too low for the margins draws a flat line rather than an upside-down one.
    const float scale = juce::jmax (0.0f, (h - 55.0f) * 0.5f / juce::jmax (sample->peak, 1.0f));

    // One shape for all columns: at a fractional window scale neighbouring columns share a
    // pixel, which separate fills would each cover only in part and so draw as stripes.
    juce::Path shape;
    shape.preallocateSpace (5 * getWidth());
    for (int x = 1; x <= getWidth() - 2; ++x)
    {
        const auto peak = peakAt (x, (float) getWidth());
        const float top = middle - peak.high * scale;
        // The extra half pixel keeps silence visible as a thin line.
        shape.addRectangle ((float) x, top, 1.0f, middle - peak.low * scale + 0.5f - top);
    }
    g.setColour (mint.withAlpha (0.7f));
    g.fillPath (shape);
}

DrumSample::Trim SampleWaveform::playedSpan() const
{
    // Shading and readout both use this frame range, so they agree.
    return DrumSample::trimFor (sample->frames(), trimValue (startHandle), trimValue (endHandle));
}

juce::String SampleWaveform::readout() const
{
    const auto played = playedSpan();
    auto text = seconds (played.start, sample->rate) + " - " + seconds (played.end, sample->rate) + "  /  "
                + seconds (played.end - played.start, sample->rate) + " selected";
    // Tests the raw trims, because the played range is already in order.
    if (trimValue (startHandle) > trimValue (endHandle))
        text += " / crossed trims ordered";
    return text;
}

void SampleWaveform::paintTrims (juce::Graphics& g, float w, float h) const
{
    const int n = sample->frames();
    const auto played = playedSpan();
    const float startX = positionOf ((double) played.start / n);
    const float endX = positionOf ((double) played.end / n);

    g.setColour (background.withAlpha (0.75f));
    // Limited to the strip, so a trim scrolled out of view gives an empty or full-width shade,
    // never a negative width.
    const float shadeLeft = juce::jlimit (0.0f, w, startX);
    const float shadeRight = juce::jlimit (0.0f, w, endX);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, shadeLeft, h));
    g.fillRect (juce::Rectangle<float> (shadeRight, 0.0f, w - shadeRight, h));

    g.setColour (mint);
    g.drawLine (startX, 0.0f, startX, h, 2.0f);
    // The tag sits right of its line but stays inside the strip: at width 400, a line at 380 puts
    // it at 336. The END tag sits left of its line.
    paintTag (g, startX < 0.0f ? 0.0f : juce::jmin (w - tagWidth, startX), mint, "START");

    g.setColour (amber);
    g.drawLine (endX, 0.0f, endX, h, 2.0f);
    paintTag (g, endX - tagWidth < 0.0f ? 0.0f : juce::jmin (w - tagWidth, endX - tagWidth), amber, "END");

    // On a plate of its own, so that a trim line near the edge never strikes through the figures.
    const juce::Font font (12.0f);
    const auto text = readout();
    const auto plate = juce::Rectangle<float> (8.0f, h - 25.0f, font.getStringWidthFloat (text) + 8.0f, 22.0f)
                           .getIntersection ({ 0.0f, 0.0f, w, h });
    g.setColour (background.withAlpha (0.85f));
    g.fillRoundedRectangle (plate, 3.0f);
    g.setColour (ink);
    g.setFont (font);
    g.drawText (text, plate.reduced (4.0f, 0.0f), juce::Justification::centredLeft, true);
}
} // namespace drumsUI
