#pragma once

#include "engine/dsp/LibraryTanh.h"

#include <cmath>

// How a synthesised voice shapes its source before the filter. The audio thread and the sound
// studio's previews share these, so a preview shows what the voice plays.

/** The oscillator through its saturation: fold 0 leaves a gentle tanh, fold 1 drives it 7 times. */
inline float saturate (float wave, double fold) noexcept
{
    return libraryTanh (wave * (float) (6.0 * fold + 1.0));
}

/** White noise blended into the tone: mix 0 is the tone alone, 1 the noise alone. */
inline float blendNoise (float noise, float tone, float mix) noexcept
{
    return mix * noise + (1.0f - mix) * tone;
}
