#pragma once

#include "engine/effects/VoiceEffectChain.h"

#include <cstring>

/** The settings a voice's effect chain was last given. A chain asleep with the very same settings
    is not given them again: it holds nothing for them to change, and in a stopped instrument the
    twelve chains would otherwise be re-set every block for nothing. */
struct ChainSettings
{
    VoiceEffects::Values base {};
    ExtendedDrumEffects::Values styles {};
    double bpm = 0.0;
    bool known = false; // nothing given yet

    /** Records the settings given now; true when they are, bit for bit, the ones given before. */
    bool repeats (const VoiceEffects::Values& newBase, const ExtendedDrumEffects::Values& newStyles, double newBpm) noexcept
    {
        const bool same = matches (newBase, newStyles, newBpm);
        *this = { newBase, newStyles, newBpm, true };
        return same;
    }

    /** The same bits, so that a change however small (or a NaN) is always passed on. */
    bool matches (const VoiceEffects::Values& newBase, const ExtendedDrumEffects::Values& newStyles, double newBpm) const noexcept
    {
        return known && std::memcmp (base.data(), newBase.data(), sizeof base) == 0
               && std::memcmp (styles.data(), newStyles.data(), sizeof styles) == 0
               && std::memcmp (&bpm, &newBpm, sizeof bpm) == 0;
    }
};
