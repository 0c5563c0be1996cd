#pragma once

#include <cstddef>
#include <vector>

/** How hard a signal jumps around an event: the largest sample-to-sample step in a window before
    it and in a window from it on. A declicked change keeps the second within a small multiple of
    the first; a cut or a swept delay tap does not. */
struct StepsAround
{
    float before = 0.0f, after = 0.0f;
};

/** The window before covers the steps into samples event - window + 1 .. event - 1, the window
    after the steps into samples event .. event + window - 1. */
StepsAround stepsAround (const std::vector<float>& signal, size_t event, size_t window);
