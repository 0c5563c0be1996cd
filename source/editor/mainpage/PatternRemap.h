#pragma once

#include "processor/StepCells.h"

#include <array>
#include <vector>

/** How the bar count and grid changes of the main page carry a pattern over. Pure: they work on
    copies of the steps and leave writing to the caller. */
namespace patternRemap
{
/** A voice's 256 steps. */
using Lane = std::array<StepCell, maxSteps>;

/** Every voice's lane, in voice order. */
using Pattern = std::vector<Lane>;

/** The pattern as the engine reads it now. */
Pattern read (const Radir&);

/** How strongly a step plays, to settle two hits that land on one step: its velocity, 1.3 times
    that with accent. */
float strength (const StepCell&) noexcept;

/** The bars beyond the current ones (oldBars .. 7) that hold material to keep, added to the mask
    `known`: a bar is material when some cell of some voice differs from the cleared cell by more
    than 1e-5 in some field. Bars already in the mask are not looked at. */
int discoverKnownBars (const Pattern&, int oldBars, int stepsPerBar, int known, const StepCell& cleared);

/** A lane moved onto another grid, bar by bar over all eight bars: step j of a bar lands on the
    nearest step of the new grid (a tie on the later one, never past the bar's last step). An
    empty target takes whatever lands on it last, a hit always beats an empty cell, and among
    hits the first strongest one stays. Steps beyond eight bars are dropped; steps that nothing
    lands on become cleared cells. */
Lane toResolution (const Lane&, int oldStepsPerBar, int newStepsPerBar, const StepCell& cleared);

/** The step of the new grid nearest to step j of the old one, a tie going to the later step. */
int nearestStep (int j, int oldStepsPerBar, int newStepsPerBar) noexcept;
} // namespace patternRemap
