#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

/** An immutable mono or stereo drum sample, shared as a pointer to const. */
class DrumSample
{
public:
    /** The played region: frames [start, end). */
    struct Trim
    {
        int32_t start = 0;
        int32_t end = 0;
    };
};
