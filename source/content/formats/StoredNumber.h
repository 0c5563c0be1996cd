#pragma once

#include <juce_core/juce_core.h>

/** Numbers read back from stored trees, which may come from anywhere: a property can be text, can
    be missing, can be NaN or far outside int range. */
namespace storedNumber
{
/** The value as a whole number (truncated toward zero) limited to low..high; fallback when it is
    missing or not a number. */
int clamped (const juce::var& value, int low, int high, int fallback);

/** The value as a finite number; false when it is missing or NaN or infinite, also once narrowed
    to float. */
bool finite (const juce::var& value, double& result);
} // namespace storedNumber
