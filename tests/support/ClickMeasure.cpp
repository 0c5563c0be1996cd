/*
 * Scans two adjacent stretches of a signal, one on each side of an event, for their largest
 * sample-to-sample step.
 */
#include "support/ClickMeasure.h"

#include <algorithm>
#include <cmath>

namespace
{
float largestStep (const std::vector<float>& signal, size_t from, size_t to)
{
    float largest = 0.0f;
    // Each step looks one sample back, so the scan starts at 1 at the earliest; an empty range
    // gives 0.
    for (size_t i = std::max<size_t> (from, 1); i < std::min (to, signal.size()); ++i)
        largest = std::max (largest, std::abs (signal[i] - signal[i - 1]));
    return largest;
}
} // namespace

StepsAround stepsAround (const std::vector<float>& signal, size_t event, size_t window)
{
    // With event 100 and window 10 the first scan covers samples 91 to 99 and the second 100 to
    // 109.
    return { largestStep (signal, event >= window ? event - window + 1 : 0, event),
             largestStep (signal, event, event + window) };
}
