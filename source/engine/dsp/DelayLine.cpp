#include "engine/dsp/DelayLine.h"

void DelayLine::allocate (std::size_t length)
{
    buffer.assign (length, 0.0f);
    clear();
}
