#pragma once

#include <juce_core/juce_core.h>

/** Text of the first-generation float parameters: three decimals below 100, the plain form above.
    The host's maximum length is ignored. */
juce::String valueText (float value, int maximumLength);
