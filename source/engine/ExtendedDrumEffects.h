#pragma once

#include "processor/ParameterVocabulary.h"

#include <array>

/** One voice's stereo chorus, echo and reverb with their styles. */
class ExtendedDrumEffects
{
public:
    static constexpr int numSpecs = 20;

    /** How a row becomes a parameter. */
    enum class Kind { continuous, choice, toggle };

    /** Rows 0, 5 and 12 pick a style; rows 11 and 19 are switches; the rest are continuous. */
    static Kind kindOf (int row) noexcept;

    /** First entry of the row's style triple in styleNames, for the three style rows. */
    static int styleOffset (int row) noexcept;

    static const std::array<EffectSpec, numSpecs> specs;
};
