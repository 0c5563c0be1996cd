#pragma once

/** libraryTanh of n floats, from `in` to `out` (which may be the same): the same bits as the
    scalar function gives each of them, eight at a time on the processor's 256-bit vectors where it
    has them. */
void libraryTanhSpan (const float* in, float* out, int n) noexcept;
