#pragma once

/** The most samples that the span code works on at once: the engine cuts longer stretches to this,
    and what it calls over a span keeps buffers of this length on the stack. */
inline constexpr int longestSpan = 256;
