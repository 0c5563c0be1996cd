/*
 * Passes a trigger on to the voice, counting it only when velocity is positive.
 */
#include "Plugin.h"

void Radir::trigger (int v, float velocity, float pitch, float gate)
{
    if (velocity > 0.0f)
        hitCounters[(size_t) v].fetch_add (1, std::memory_order_relaxed);

    drumVoices.trigger (v, velocity, pitch, gate);
    sampling.clearRightFilter (v);
}
