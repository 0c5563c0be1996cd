#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// The parameter tree keeps every parameter's current plain value in an atomic float that any
// thread may read without a lock; these are the rules for reading one.

/** A parameter's current plain value. Relaxed: a value is read on its own, never to order other
    memory. */
inline float load (const std::atomic<float>* raw) noexcept
{
    return raw->load (std::memory_order_relaxed);
}

/** The on/off rule of every switch: on above one half. */
inline bool isOn (float value) noexcept
{
    return value > 0.5f;
}

inline bool isOn (const std::atomic<float>* raw) noexcept
{
    return isOn (load (raw));
}

/** The current plain values of a row of parameters, in row order. */
template <std::size_t size>
std::array<float, size> loadAll (std::atomic<float>* const (&raws)[size]) noexcept
{
    std::array<float, size> values;
    for (std::size_t i = 0; i < size; ++i)
        values[i] = load (raws[i]);
    return values;
}
