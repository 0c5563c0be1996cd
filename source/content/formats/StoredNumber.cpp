/*
 * Reads numbers from stored properties, turning away void and undefined before the conversion to
 * double.
 */
#include "content/formats/StoredNumber.h"

#include "content/formats/StoredDoubleText.h"

#include <cmath>

namespace storedNumber
{
int clamped (const juce::var& value, int low, int high, int fallback)
{
    if (value.isVoid() || value.isUndefined())
        return fallback;

    const auto number = storedDoubleText::read (value);
    if (std::isnan (number))
        return fallback;

    // Limited before the cast, so 1e300 gives high, not an int overflow.
    return (int) juce::jlimit ((double) low, (double) high, std::trunc (number));
}

bool finite (const juce::var& value, double& result)
{
    if (value.isVoid() || value.isUndefined())
        return false;

    result = storedDoubleText::read (value);
    // 1e300 fails the float check, yet result is already overwritten.
    return std::isfinite (result) && std::isfinite ((float) result);
}
} // namespace storedNumber
