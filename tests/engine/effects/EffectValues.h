#pragma once

#include "engine/effects/EffectSpec.h"
#include "engine/effects/VoiceEffectChain.h"

#include <vector>

namespace effectValues
{
constexpr double rate = 48000.0;

/** Every chain value at its default: all six mixes at 0. */
inline VoiceEffects::Values base()
{
    return defaultValues (VoiceEffects::specs);
}

/** Every extended value at its default: all styles 0. */
inline ExtendedDrumEffects::Values extended()
{
    return defaultValues (ExtendedDrumEffects::specs);
}

/** A unit impulse followed by silence. */
inline std::vector<float> impulse (int length)
{
    std::vector<float> signal ((size_t) length, 0.0f);
    signal[0] = 1.0f;
    return signal;
}
} // namespace effectValues
