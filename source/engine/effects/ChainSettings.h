#pragma once

#include "engine/effects/VoiceEffectChain.h"

#include <cstring>
#include <tuple>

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

    /** Reads the settings from their parameters into this record; true when any of them, or the
        tempo, differs bit for bit from what was recorded (or nothing was). Reading in place spares
        a copy of every row each block, when nearly always nothing moved. */
    template <std::size_t baseSize, std::size_t stylesSize>
    bool takeChanges (const RawValue (&baseRaws)[baseSize], const RawValue (&styleRaws)[stylesSize], double newBpm) noexcept
    {
        static_assert (baseSize == std::tuple_size_v<VoiceEffects::Values>
                       && stylesSize == std::tuple_size_v<ExtendedDrumEffects::Values>);
        bool changed = takeTempo (newBpm);
        changed = takeRow (base, baseRaws) || changed;
        changed = takeRow (styles, styleRaws) || changed;
        known = true;
        return changed;
    }

    /** Records the tempo alone, for settings known to hold their values still; true when it
        differs bit for bit from what was recorded (or nothing was). */
    bool takeTempo (double newBpm) noexcept
    {
        const bool changed = ! known || std::memcmp (&bpm, &newBpm, sizeof bpm) != 0;
        bpm = newBpm;
        return changed;
    }

    /** The same bits, so that a change however small (or a NaN) is always passed on. */
    bool matches (const VoiceEffects::Values& newBase, const ExtendedDrumEffects::Values& newStyles, double newBpm) const noexcept
    {
        return known && std::memcmp (base.data(), newBase.data(), sizeof base) == 0
               && std::memcmp (styles.data(), newStyles.data(), sizeof styles) == 0
               && std::memcmp (&bpm, &newBpm, sizeof bpm) == 0;
    }

private:
    template <std::size_t size>
    static bool takeRow (std::array<float, size>& row, const RawValue (&raws)[size]) noexcept
    {
        bool changed = false;
        for (std::size_t i = 0; i < size; ++i)
        {
            const float value = load (raws[i]);
            changed = changed || std::memcmp (&value, &row[i], sizeof value) != 0;
            row[i] = value;
        }
        return changed;
    }
};
