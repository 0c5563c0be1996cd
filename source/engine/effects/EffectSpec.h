#pragma once

#include <array>
#include <cstddef>

/** One row of an effect table: a parameter per voice and one on the kit bus. */
struct EffectSpec
{
    const char* id;
    const char* name;
    float min;
    float max;
    float defaultValue;
    float skew;
};

/** The default value of every row of an effect table, in row order. */
template <std::size_t size>
std::array<float, size> defaultValues (const std::array<EffectSpec, size>& specs) noexcept
{
    std::array<float, size> values {};
    for (std::size_t r = 0; r < size; ++r)
        values[r] = specs[r].defaultValue;
    return values;
}
