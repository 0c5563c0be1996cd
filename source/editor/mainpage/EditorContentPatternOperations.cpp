#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "editor/mainpage/PatternPages.h"
#include "editor/mainpage/PatternRemap.h"
#include "processor/ParameterWriter.h"

#include <cmath>

// Operations on many steps at once. Each reads the pattern as it is now and hands its changes to
// one undo step; the changes that replace the pattern as a whole first make recorded hits of the
// old pattern stale.

namespace
{
using Values = std::vector<drumsUI::ParameterEdit::Value>;

/** The mask of bars 0 .. bars - 1. */
int barsUpTo (int bars) noexcept
{
    return (1 << bars) - 1;
}

/** The changes that turn a step from `before` into `after`: every field, or only those that
    differ (a value that is not a number always differs). */
void addStepChanges (Values& values, int voice, int step, const StepCell& before, const StepCell& after, bool everyField)
{
    for (int k = 0; k < numStepFields; ++k)
    {
        const auto i = (size_t) k;
        if (everyField || before[i] != after[i])
            values.push_back ({ Radir::stepID (voice, step, stepFieldNames[k]), before[i], after[i] });
    }
}

/** The hits of steps 0 .. length - 1 of the voices from `firstVoice` to `lastVoice`, switched off. */
Values hitsOff (const Radir& drums, int firstVoice, int lastVoice, int length)
{
    Values values;
    for (int v = firstVoice; v <= lastVoice; ++v)
        for (int s = 0; s < length; ++s)
        {
            const float on = load (drums.stepValues[v][s][Radir::stepOn]);
            if (isOn (on))
                values.push_back ({ Radir::stepID (v, s, "on"), on, 0.0f });
        }
    return values;
}
} // namespace

void EditorContent::startWholesalePatternChange()
{
    endStepPaint();
    drums.flushPerformance();
    ParameterWriter (drums.parameters).bare ("record", 0.0f);
    drums.patternGeneration.fetch_add (1);
    drums.takeUndoAvailable.exchange (false);
    drums.editAudition.exchange (-1);

    // The hits just drained belong to the pattern being replaced, not to a new take: reported as
    // one, they would clear the history and with it the step this change is about to make.
    recordedHitsSeen = drums.recordedHits.load();
}

void EditorContent::clearLane()
{
    const int voice = selectedVoice;
    auto values = hitsOff (drums, voice, voice, geometry().length);
    if (values.empty())
        return;

    edit (std::move (values), "Clear " + drumsUI::names[voice], -1);
    setStatus (drumsUI::names[voice] + " cleared. Undo edit restores its hits.");
}

void EditorContent::clearPattern()
{
    startWholesalePatternChange();

    // Hidden pages too: a later longer pattern must not bring cleared hits back.
    auto values = hitsOff (drums, 0, numVoices - 1, maxSteps);
    if (! values.empty())
        edit (std::move (values), "Clear pattern", -1);
    setStatus ("All pattern hits cleared, including hidden pages. Undo edit restores them; sounds are unchanged.");
}

void EditorContent::repeatPage()
{
    const int from = patternPages::stepsPerPage * patternPage;
    const int to = from + patternPages::stepsPerPage;
    const int length = geometry().length;

    Values values;
    for (int v = 0; v < numVoices; ++v)
        for (int c = 0; c < patternPages::stepsPerPage && to + c < length; ++c)
            addStepChanges (values, v, to + c, stepCells::read (drums, v, to + c), stepCells::read (drums, v, from + c), true);
    if (values.empty())
        return;

    edit (std::move (values), "Repeat page", -1);
    showPage (patternPage + 1);
    setStatus ("Page repeated with all hit details. Undo edit restores the previous page contents.");
}

void EditorContent::undoTake()
{
    drums.undoRecording();

    // The hits that the undo drained first were part of the take it undid.
    recordedHitsSeen = drums.recordedHits.load();
    timerCallback();
    setStatus ("Last recording take undone.");
}

void EditorContent::changePatternBars (int requested)
{
    const auto before = geometry();
    const int old = before.bars();
    const int bars = juce::jlimit (1, Radir::maxBars, requested);
    if (bars == old)
        return;

    startWholesalePatternChange();

    const int stepsPerBar = before.stepsPerBar;
    const auto pattern = patternRemap::read (drums);
    const auto cleared = stepCells::cleared (drums.parameters);
    const int stored = (int) drums.parameters.state.getProperty (drumsUI::patternKnownBars, 0) & 0xff;
    int known = barsUpTo (old) | stored;
    if (old < Radir::maxBars)
        known = patternRemap::discoverKnownBars (pattern, old, stepsPerBar, known, cleared);

    // Really new bars repeat the phrase; bars that hold material of their own keep it.
    Values values;
    int newBars = 0;
    for (int bar = old; bar < bars; ++bar)
    {
        if ((known & (1 << bar)) != 0)
            continue;
        ++newBars;
        const int sourceBar = bar % old;
        for (int v = 0; v < numVoices; ++v)
            for (int s = 0; s < stepsPerBar; ++s)
            {
                const int step = bar * stepsPerBar + s;
                const auto& lane = pattern[(size_t) v];
                addStepChanges (values, v, step, lane[(size_t) step], lane[(size_t) (sourceBar * stepsPerBar + s)], false);
            }
    }
    values.push_back ({ "bars", (float) old, (float) bars });

    edit (std::move (values), "Change pattern bars", known | barsUpTo (bars));
    if (bars > old)
        setStatus (juce::String (newBars) + (newBars == 1 ? " new bar" : " new bars")
                   + " repeated from the current phrase. Existing later bars kept. BPM unchanged; Undo edit restores the previous pattern.");
    else
        setStatus ("Pattern shortened. Hidden bars, including silent bars, keep their edits. Undo edit restores the previous length.");
}

void EditorContent::changeGridResolution (int requested)
{
    const int resolution = juce::jlimit (0, 2, requested);
    const int old = geometry().resolution();
    if (resolution == old)
        return;

    startWholesalePatternChange();

    const int oldStepsPerBar = PatternGeometry::stepsPerBarAt (old), newStepsPerBar = PatternGeometry::stepsPerBarAt (resolution);
    const auto pattern = patternRemap::read (drums);
    const auto cleared = stepCells::cleared (drums.parameters);
    Values values;
    for (int v = 0; v < numVoices; ++v)
    {
        const auto& now = pattern[(size_t) v];
        const auto moved = patternRemap::toResolution (now, oldStepsPerBar, newStepsPerBar, cleared);
        for (int s = 0; s < maxSteps; ++s)
            addStepChanges (values, v, s, now[(size_t) s], moved[(size_t) s], false);
    }
    values.push_back ({ "resolution", (float) old, (float) resolution });

    selectedStep = juce::jmin (patternRemap::nearestStep (selectedStep, oldStepsPerBar, newStepsPerBar), maxSteps - 1);
    patternPage = selectedStep / patternPages::stepsPerPage;

    edit (std::move (values), "Change grid resolution", -1);
    if (newStepsPerBar > oldStepsPerBar)
        setStatus ("Finer grid: hits keep their beat positions. BPM and bar count stay the same. Undo edit restores the previous grid.");
    else
        setStatus ("Coarser grid: hits snap to the nearest step in each bar; the strongest hit wins a collision. Undo edit restores every hit.");
}
