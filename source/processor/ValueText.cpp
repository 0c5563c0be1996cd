#include "processor/ValueText.h"

#include <cmath>

juce::String valueText (float value, int)
{
    // The magnitude is tested before rounding, so 99.9996 reads "100.000".
    if (std::abs (value) < 100.0f)
        return juce::String (value, 3);
    return juce::String (value, 0);
}
