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
        return { 8 << r, b << (r + 3) };
    }
};
