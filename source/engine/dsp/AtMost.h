#pragma once

/** x, or the ceiling where x is above it: a comparison, where std::fmin is a library call on
    paths that run every sample. */
inline double atMost (double x, double ceiling) noexcept
{
    return x < ceiling ? x : ceiling;
}
