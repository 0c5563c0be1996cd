/*
 * Copies the pattern out of the engine, finds bars beyond the current length that hold material,
 * and moves lanes between step grids. Each result is a new value, so the caller can compare or
 * discard it before writing anything back.
 */
#include "editor/mainpage/PatternRemap.h"

#include "Plugin.h"

#include <cmath>

namespace patternRemap
{
namespace
{
constexpr int on = 0, vel = 1, accent = 5;
constexpr int maxBars = Radir::maxBars;

bool differsFrom (const StepCell& cell, const StepCell& cleared) noexcept
{
    for (size_t k = 0; k < cell.size(); ++k)
        if (std::abs (cell[k] - cleared[k]) > 1.0e-5f)
            return true;
    return false;
}
} // namespace

Pattern read (const Radir& radir)
{
    Pattern pattern ((size_t) numVoices);
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
            pattern[(size_t) v][(size_t) s] = stepCells::read (radir, v, s);
    return pattern;
}

float strength (const StepCell& cell) noexcept
{
    // An accented 0.8 counts as 1.04 and so beats a plain 1.0.
    return isOn (cell[accent]) ? cell[vel] * 1.3f : cell[vel];
}

int discoverKnownBars (const Pattern& pattern, int oldBars, int stepsPerBar, int known, const StepCell& cleared)
{
    for (int bar = oldBars; bar < maxBars; ++bar)
    {
        const int bit = 1 << bar;
        // The break below leaves the step loop alone; testing the bit here ends the search through
        // the voices too, and skips bars already known.
        for (size_t v = 0; v < pattern.size() && (known & bit) == 0; ++v)
            for (int s = bar * stepsPerBar; s < (bar + 1) * stepsPerBar; ++s)
                if (differsFrom (pattern[v][(size_t) s], cleared))
                {
                    known |= bit;
                    break;
                }
    }
    return known;
}

int nearestStep (int j, int oldStepsPerBar, int newStepsPerBar) noexcept
{
    // Adding half the divisor rounds to nearest. From 16 to 12 steps, j = 2 gives (24 + 8) / 16 =
    // 2 and j = 3 gives (36 + 8) / 16 = 2, so both share a step.
    return (j * newStepsPerBar + oldStepsPerBar / 2) / oldStepsPerBar;
}

Lane toResolution (const Lane& source, int oldStepsPerBar, int newStepsPerBar, const StepCell& cleared)
{
    Lane target;
    target.fill (cleared);

    for (int bar = 0; bar < maxBars; ++bar)
        for (int j = 0; j < oldStepsPerBar; ++j)
        {
            // The last steps of a bar stay in it rather than move into the next one.
            const int k = juce::jmin (nearestStep (j, oldStepsPerBar, newStepsPerBar), newStepsPerBar - 1);
            auto& to = target[(size_t) (bar * newStepsPerBar + k)];
            const auto& from = source[(size_t) (bar * oldStepsPerBar + j)];
            // The comparison is strict, so of two equally strong hits the earlier stays. An empty
            // target also takes over a silent cell, with the values stored in it.
            if (to[on] < 0.5f || (isOn (from[on]) && strength (from) > strength (to)))
                to = from;
        }
    return target;
}
} // namespace patternRemap
