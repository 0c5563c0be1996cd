#pragma once

#include <juce_core/juce_core.h>

namespace drumModels
{
    /** The drum model choices of every voice. */
    extern const juce::StringArray families;
}
