#pragma once

#include "engine/dsp/PhaseWrap.h"

/** A phase stepped on n times by the same step, wrapped after every step: the very sums of n
    calls of wrappedPhase (phase + step). Stepped on by less than a cycle from [0, 1), a phase
    only grows until it wraps, so four steps that end under one cycle need no wrap in between and
    are checked once; the four in which it wraps are taken one by one. */
inline double phaseAfterSteps (double phase, double step, int n) noexcept
{
    int i = 0;
    if (phase >= 0.0 && phase < 1.0 && step >= 0.0 && step < 1.0)
    {
        for (; i + 4 <= n; i += 4)
        {
            const double end = phase + step + step + step + step;
            if (end < 1.0)
            {
                phase = end;
                continue;
            }
            for (int k = 0; k < 4; ++k)
                phase = wrappedPhase (phase + step);
        }
    }
    for (; i < n; ++i)
        phase = wrappedPhase (phase + step);
    return phase;
}
