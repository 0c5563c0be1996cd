/*
 * Defines the one shared list of drum model names, "Original" first.
 */
#include "engine/DrumModels.h"

namespace drumModels
{
    const juce::StringArray families { "Original", "808-style", "909-style", "Linn-style", "DFAM-style" };
}
