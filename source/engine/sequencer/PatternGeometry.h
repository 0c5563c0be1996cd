#pragma once

#include "engine/dsp/ChoiceIndex.h"

/** Steps per bar and pattern length from the raw "resolution" and "bars" values: 8, 16 or 32 steps
    per bar, one to eight bars. Any thread. */
struct PatternGeometry
{
    int stepsPerBar = 16;
    int length = 16;

    static PatternGeometry of (float resolution, float bars) noexcept
    {
        const int r = choiceIndex (resolution, 2);
        const int b = 1 + choiceIndex (bars - 1.0f, 7);
        return { stepsPerBarAt (r), b * stepsPerBarAt (r) };
    }

    /** Steps per bar at resolution 0, 1 or 2. */
    static constexpr int stepsPerBarAt (int resolution) noexcept { return 8 << resolution; }

    int bars() const noexcept { return length / stepsPerBar; }
    int resolution() const noexcept { return stepsPerBar == 8 ? 0 : (stepsPerBar == 16 ? 1 : 2); }
};
