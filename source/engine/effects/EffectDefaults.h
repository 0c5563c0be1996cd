#pragma once

#include "processor/ParameterVocabulary.h"

#include <array>
#include <cstddef>

/** The default value of every row of an effect table, in row order. */
template <std::size_t size>
std::array<float, size> defaultValues (const std::array<EffectSpec, size>& specs) noexcept
{
    std::array<float, size> values {};
    for (std::size_t r = 0; r < size; ++r)
        values[r] = specs[r].defaultValue;
    return values;
}
