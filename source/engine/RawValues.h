#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>

// The parameter tree keeps every parameter's current plain value in an atomic float that any
// thread may read without a lock; these are the rules for reading one.

/** Where one parameter is read: the tree's atomic plain value, and the parameter's default, which
    stands in for a value that is not finite. The framework's range conversion clamps infinities but
    passes NaN on, and a host's value reaches the parameter unchecked, so every read must be ready
    for one. */
struct RawValue
{
    const std::atomic<float>* value = nullptr;
    float fallback = 0.0f;
};

/** A parameter's current plain value, always finite. Relaxed: a value is read on its own, never
    to order other memory. */
inline float load (RawValue raw) noexcept
{
    const float value = raw.value->load (std::memory_order_relaxed);
    return std::isfinite (value) ? value : raw.fallback;
}

/** The on/off rule of every switch: on above one half. */
inline bool isOn (float value) noexcept
{
    return value > 0.5f;
}

inline bool isOn (RawValue raw) noexcept
{
    return isOn (load (raw));
}

/** The current plain values of a row of parameters, in row order. */
template <std::size_t size>
std::array<float, size> loadAll (const RawValue (&raws)[size]) noexcept
{
    std::array<float, size> values;
    for (std::size_t i = 0; i < size; ++i)
        values[i] = load (raws[i]);
    return values;
}
