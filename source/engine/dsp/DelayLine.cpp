/*
 * Zero-fills a delay line, with a spare slot and prefetch padding.
 */
#include "engine/dsp/DelayLine.h"

void DelayLine::allocate (std::size_t newLength)
{
    length = newLength;
    buffer.assign (length + 1 + prefetchDistance, 0.0f);
    clear();
}
