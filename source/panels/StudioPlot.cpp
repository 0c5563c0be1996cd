/*
 * Draws one of four curves of a voice and turns drags on three of them into parameter edits. A
 * press opens change gestures and records them in gestureKeys, drag steps write under them, and
 * release or abandonDrag closes them. In draw mode the stroke edits cycles, a working copy of the
 * table that is installed on release. The curve is kept as a path and rebuilt at the next paint
 * once curveStale is set.
 */
#include "panels/StudioPlot.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "processor/ParameterWriter.h"

#include <cmath>

namespace drumsUI
{
namespace
{
// The plot area inside the plot's bounds.
constexpr int insetX = 12, insetTop = 16, insetBottom = 12;

// Drag limits of the filter plot.
constexpr float lowestCutoff = 100.0f, highestCutoff = 18000.0f, highestResonance = 0.95f;
// Drag limits of the attack handle.
constexpr float shortestAttack = 0.0005f, longestAttack = 0.1f;

struct Identity
{
    const char* title;
    const char* tooltip;
};

// Indexed by type, which the constructor clamps to 0..3, so the rows must follow the numbering of
// the plot types.
constexpr Identity identities[] = {
    { "Source waveform", "Source waveform preview, before envelope and filter." },
    { "Wavetable editor", "Drag: frame position and saturation. Enable Draw frame to draw a custom periodic cycle." },
    { "Amplitude envelope", "Drag the A or D handle to adjust attack or decay." },
    { "Filter response", "Drag horizontally for cutoff and vertically for resonance." },
};
} // namespace

StudioPlot::StudioPlot (Radir& radir, int plotType)
    : drums (radir), type (juce::jlimit (0, 3, plotType))
{
    setComponentID ("studio-plot-" + juce::String (type));
    setTitle (identities[type].title);
    setTooltip (identities[type].tooltip);
    shown = studioPlot::Inputs::read (drums, voice, type);
}

// A plot destroyed in the middle of a drag still closes its gestures, so the host sees an end for
// every begin.
StudioPlot::~StudioPlot()
{
    finish();
}

juce::String StudioPlot::key (const juce::String& field) const
{
    return Radir::id (voice, field);
}

float StudioPlot::value (const juce::String& field) const
{
    return ParameterWriter (drums.parameters).plain (voice, field);
}

// Stores the full id, voice included, so finish closes the right gesture even after voice has
// changed. An unknown field stores nothing, which keeps begin and end calls paired.
void StudioPlot::begin (const juce::String& field)
{
    if (auto* parameter = drums.parameters.getParameter (key (field)))
    {
        parameter->beginChangeGesture();
        gestureKeys.add (key (field));
    }
}

void StudioPlot::write (const juce::String& field, float plainValue)
{
    ParameterWriter (drums.parameters).bare (voice, field, plainValue);
}

void StudioPlot::finish()
{
    for (const auto& id : gestureKeys)
        if (auto* parameter = drums.parameters.getParameter (id))
            parameter->endChangeGesture();
    gestureKeys.clear();
    dragging = false;
}

// Unlike a release, this throws away a cycle being drawn. finish also clears dragging, so further
// movement of the same press is ignored.
void StudioPlot::abandonDrag()
{
    finish();
    cycles.clear();
    lastIndex = -1;
    curveStale = true;
    repaint();
}

// Fractions inside the insets, with y turned round so that 1 is the top. In a plot 224 wide the
// usable width is 200, and x = 112 gives 0.5. The lower limit of 1 avoids a division by zero when
// the plot is no larger than its insets.
StudioPlot::Fraction StudioPlot::toFraction (juce::Point<float> at) const
{
    const double width = juce::jmax (1, getWidth() - 2 * insetX);
    const double height = juce::jmax (1, getHeight() - insetTop - insetBottom);
    return { juce::jlimit (0.0, 1.0, (at.x - insetX) / width),
             juce::jlimit (0.0, 1.0, 1.0 - (at.y - insetTop) / height) };
}

void StudioPlot::mouseDown (const juce::MouseEvent& e)
{
    if (type == studioPlot::sourceType || ! isEnabled())
        return;

    switch (type)
    {
        case studioPlot::envelopeType:
        {
            const double attack = value ("attack"), decay = value ("decay");
            // Fixed at the press, so a pointer position stands for the same time throughout the
            // drag, although the edited values feed the span.
            span = studioPlot::envelopeSpan (attack, decay);
            // The time under the pointer, compared with the A handle at attack and the D handle at
            // attack + decay. With attack 0.01 and decay 0.3 the handles are at 0.01 and 0.31, so
            // a press at 0.1 takes the attack.
            const double t = (e.position.x - insetX) / juce::jmax (1, getWidth() - 2 * insetX) * span;
            // A press halfway between the handles edits the decay.
            begin (std::abs (t - attack) < std::abs (t - (attack + decay)) ? "attack" : "decay");
            break;
        }

        case studioPlot::wavetableType:
            if (drawMode)
            {
                startDrawing();
            }
            else
            {
                // One drag edits both fields, scan by x and fold by y, so both gestures open
                // together.
                begin ("scan");
                begin ("fold");
            }
            break;

        case studioPlot::filterType:
            begin ("cutoff");
            // mouseDrag looks for this gesture and not at the mode, so a mode change during the
            // drag cannot cause a resonance write without a gesture.
            if (isOn (value ("filterMode")))
                begin ("resonance");
            break;

        default:
            break;
    }

    // Must be set before the call below, which returns at once otherwise. The press counts as the
    // first drag step, so a click without movement already edits the value or draws a point.
    dragging = true;
    mouseDrag (e);
}

void StudioPlot::mouseDrag (const juce::MouseEvent& e)
{
    if (type == studioPlot::sourceType || ! isEnabled() || ! dragging)
        return;

    const auto at = toFraction (e.position);
    switch (type)
    {
        case studioPlot::filterType:
            // A logarithmic axis from 20 to 20000: the middle gives 20 * 1000^0.5, about 632. The
            // limits then cut the ends, so the left edge writes 100 and the right edge 18000.
            write ("cutoff", juce::jlimit (lowestCutoff, highestCutoff, (float) (20.0 * std::pow (1000.0, at.x))));
            if (gestureKeys.contains (key ("resonance")))
                write ("resonance", highestResonance * (float) at.y);
            break;

        case studioPlot::envelopeType:
            if (gestureKeys.isEmpty())
                break;
            if (gestureKeys[0].endsWith ("attack"))
            {
                write ("attack", juce::jlimit (shortestAttack, longestAttack, (float) (at.x * span)));
            }
            else if (auto* decay = drums.parameters.getParameter (key ("decay")))
            {
                // The D handle sits at attack + decay, so the attack is taken off: with span 0.5,
                // x at 0.6 and attack 0.05, the decay is 0.25. Left of the A handle the result is
                // negative, and snapping brings it back into the parameter's range.
                const float wanted = (float) (at.x * span) - value ("attack");
                write ("decay", decay->getNormalisableRange().snapToLegalValue (wanted));
            }
            break;

        case studioPlot::wavetableType:
            // Filled by startDrawing alone, so this tells a drawing stroke from a value drag even
            // if drawMode changes during the press.
            if (! cycles.empty())
            {
                drawTo (at);
            }
            else if (! gestureKeys.isEmpty())
            {
                write ("scan", (float) at.x);
                write ("fold", (float) at.y);
            }
            break;

        default:
            break;
    }

    update();
}

void StudioPlot::mouseUp (const juce::MouseEvent&)
{
    // Installing comes first because it opens gestures of its own, which finish then closes.
    if (! cycles.empty())
        installDrawing();
    finish();
    update();
    repaint();
}

void StudioPlot::startDrawing()
{
    const auto table = drums.tableSnapshot (voice);
    // The whole table is copied and not just the selected cycle, because the release builds a
    // complete new table from cycles.
    if (table != nullptr && ! table->cycles.empty())
    {
        cycles = table->cycles;
    }
    else
    {
        // The built-in shape at the current frame position.
        const float frame = value ("scan");
        zevividoz::CustomTable::Cycle cycle;
        for (int i = 0; i < zevividoz::CustomTable::cycleLength; ++i)
            cycle[(size_t) i] = Radir::harmonicWave (i / (double) zevividoz::CustomTable::cycleLength, 0.0, 1.0, frame);
        cycles.assign (1, cycle);
    }

    // Picks the stored cycle nearest to the Frame value: with five cycles and scan 0.6, 4 * 0.6 =
    // 2.4 gives frame 2. A single cycle always gives frame 0.
    const int last = (int) cycles.size() - 1;
    selectedFrame = juce::jlimit (0, last, (int) std::lround (value ("scan") * (float) last));
    lastIndex = -1;
}

void StudioPlot::drawTo (Fraction at)
{
    constexpr int lastSample = zevividoz::CustomTable::cycleLength - 1;
    const int index = juce::jlimit (0, lastSample, (int) std::lround (lastSample * at.x));
    const float v = juce::jlimit (-1.0f, 1.0f, (float) (2.0 * at.y - 1.0));
    auto& cycle = cycles[(size_t) selectedFrame];

    // The first point has no predecessor, and a repeated index would divide by zero below, so both
    // set one sample. Otherwise a step from index 10 at 0 to index 14 at 0.8 fills 0.2, 0.4 and
    // 0.6 in between.
    if (lastIndex < 0 || index == lastIndex)
    {
        cycle[(size_t) index] = v;
    }
    else
    {
        // A straight line from the last point, so that a fast stroke leaves no gaps.
        for (int i = juce::jmin (lastIndex, index); i <= juce::jmax (lastIndex, index); ++i)
            cycle[(size_t) i] = lastValue + (v - lastValue) * (float) (i - lastIndex) / (float) (index - lastIndex);
    }

    lastIndex = index;
    lastValue = v;
    curveStale = true;
    repaint();
}

void StudioPlot::installDrawing()
{
    // A moved-from container has unspecified contents, so the clear below is what makes cycles
    // empty for the tests elsewhere.
    auto drawn = std::move (cycles);
    cycles.clear();
    lastIndex = -1;
    curveStale = true;

    std::shared_ptr<const zevividoz::CustomTable> table = zevividoz::CustomTable::fromCycles (std::move (drawn), "Drawn cycle");
    // When no table could be built, the voice keeps its table and its source settings.
    if (table == nullptr)
        return;

    drums.setTable (voice, std::move (table));

    // The voice plays the new table as its Wavetable source.
    const std::pair<const char*, float> source[] = { { "wave", 0.0f }, { "synth", 1.0f }, { "sampleEnabled", 0.0f } };
    // The gestures opened here stay open until mouseUp calls finish.
    for (const auto& [field, plain] : source)
    {
        begin (field);
        write (field, plain);
    }
}

juce::String StudioPlot::captionText() const
{
    switch (type)
    {
        case studioPlot::sourceType:    return "SOURCE / before envelope + filter";
        case studioPlot::wavetableType: return drawMode ? "DRAW A CYCLE / release to apply" : caption + " / drag frame + saturation";
        case studioPlot::envelopeType:  return "AMPLITUDE / drag A or D";
        default:                        return "RESPONSE / drag cutoff + resonance";
    }
}

// The caption is compared with the one last painted, so a switch of draw mode or a new table name
// repaints the plot even when the inputs are equal.
void StudioPlot::update()
{
    auto next = studioPlot::Inputs::read (drums, voice, type);
    bool changed = captionText() != shownCaption;
    if (next != shown)
    {
        shown = std::move (next);
        curveStale = true;
        changed = true;
    }
    if (changed)
        repaint();
}

void StudioPlot::resized()
{
    curveStale = true;
}

void StudioPlot::enablementChanged()
{
    repaint();
}

// While a stroke is in progress, the selected cycle is passed along with the inputs, so the curve
// can follow the pointer before anything is installed.
void StudioPlot::rebuildCurve()
{
    const float width = (float) (getWidth() - 2 * insetX), height = (float) (getHeight() - insetTop - insetBottom);
    const auto* drawing = cycles.empty() ? nullptr : &cycles[(size_t) juce::jlimit (0, (int) cycles.size() - 1, selectedFrame)];

    curve.clear();
    curve.preallocateSpace (3 * studioPlot::numPoints);
    for (int i = 0; i < studioPlot::numPoints; ++i)
    {
        const float u = (float) i / (float) (studioPlot::numPoints - 1);
        // Here a fraction of 0 is the top edge, the opposite of toFraction.
        const juce::Point<float> at (u * width + insetX, (float) studioPlot::fraction (shown, i, drawing) * height + insetTop);
        if (i == 0)
            curve.startNewSubPath (at);
        else
            curve.lineTo (at);
    }
    curveStale = false;
}

void StudioPlot::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    g.setColour (background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

    g.setColour (line.withAlpha (0.6f));
    for (int k = 1; k <= 8; ++k)
        g.drawVerticalLine (k * (w - 2 * insetX) / 9 + insetX, (float) insetTop, (float) (h - insetBottom));
    g.drawHorizontalLine (h / 2, (float) insetX, (float) (w - insetX));

    // Recorded while painting, so that update compares against what is really on screen.
    shownCaption = captionText();
    g.setColour (muted);
    g.setFont (juce::Font (10.0f));
    g.drawText (shownCaption, juce::Rectangle<int> (insetX, 1, w - 2 * insetX, 14), juce::Justification::centredLeft, true);

    // The values may have moved since the last update; the curve is rebuilt only if they did.
    auto now = studioPlot::Inputs::read (drums, voice, type);
    if (now != shown)
    {
        shown = std::move (now);
        curveStale = true;
    }
    if (curveStale)
        rebuildCurve();

    const auto colour = (type == studioPlot::envelopeType ? amber : mint).withMultipliedAlpha (isEnabled() ? 1.0f : 0.35f);
    g.setColour (colour);
    // Rounded joints: the sharp turns of a noisy source would otherwise spike past their points.
    g.strokePath (curve, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (type == studioPlot::envelopeType)
    {
        // Taken from the same snapshot as the curve, with a span computed afresh and not the one
        // fixed at the press, so that the handles and the curve describe the same values.
        const double attack = shown[sfAttack], decay = shown[sfDecay];
        const double paintSpan = studioPlot::envelopeSpan (attack, decay);
        g.setFont (juce::Font (10.0f));
        const std::pair<double, const char*> handles[] = { { attack, "A" }, { attack + decay, "D" } };
        for (const auto& [t, label] : handles)
        {
            const float px = (float) ((w - 2 * insetX) * t / paintSpan + insetX);
            const float py = (float) ((h - insetTop - insetBottom) * studioPlot::envelopeFraction (t, attack, decay) + insetTop);
            g.fillEllipse (px - 4.0f, py - 4.0f, 8.0f, 8.0f);
            g.drawText (label, juce::Rectangle<int> ((int) (px + 6.0f), (int) (py - 8.0f), 20, 18), juce::Justification::centredLeft, false);
        }
    }
}
} // namespace drumsUI
