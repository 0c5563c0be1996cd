/*
 * Switches step entry on and off and moves its cursor through a pattern whose length follows the
 * current resolution and bar count.
 */
#include "Plugin.h"
#include "processor/ParameterWriter.h"

#include "engine/sequencer/PatternGeometry.h"
#include "engine/sequencer/SwingGrid.h"

#include <cmath>

int Radir::patternSteps() const noexcept
{
    return PatternGeometry::of (load (resolutionValue), load (barsValue)).length;
}

int Radir::clampStep (int step, int length) noexcept
{
    // A length of 0 gives the range 0..0, not a reversed one.
    return juce::jlimit (0, juce::jmax (0, length - 1), step);
}

bool Radir::moveStepCursor (int action, int length) noexcept
{
    if (length <= 0)
        return false;

    const juce::int64 cursor = stepCursor.load();
    switch (action)
    {
        case (int) Action::restart:      stepCursor.exchange (0); return true;
        case (int) Action::previousStep: stepCursor.exchange (swingGrid::wrap (cursor - 1, length)); return true;
        case (int) Action::nextStep:     stepCursor.exchange (swingGrid::wrap (cursor + 1, length)); return true;
        // The cursor can lie past the end of a shortened pattern: 20 with length 16 becomes 15.
        case (int) Action::triggerStep:  hearStep.exchange (clampStep ((int) cursor, length)); return true;
        default:                         return false;
    }
}

void Radir::setStepEntry (bool on)
{
    // Waiting events are applied before record is switched off below.
    flushPerformance();

    const ParameterWriter write (parameters);
    write.bare ("record", 0.0f);
    // Entering stops playback; leaving does not start it again.
    if (on)
        write.bare ("run", 0.0f);

    stepEntry.exchange (on);
    stepEntryChanged.exchange (true);
    hearStep.exchange (-1);
    stepCursor.exchange (clampStep (transportStep.load(), patternSteps()));
}
