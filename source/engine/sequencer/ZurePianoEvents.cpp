/*
 * Packs a note into one word and publishes it with a release store, so the drain never reads a
 * half-written entry.
 */
#include "engine/sequencer/ZurePianoEvents.h"

#include <cmath>

void ZurePianoEvents::write (int note, float velocity, bool noteOn) noexcept
{
    if (note < 0 || note > 127)
        return;

    const uint32_t i = writeIndex.load (std::memory_order_relaxed);
    // One slot stays empty, since equal indices mean an empty ring.
    if (readIndex.load (std::memory_order_acquire) == (i + 1) % size)
    {
        forget();
        return;
    }

    // Velocity never falls below 1.
    int v = std::isfinite (velocity) ? (int) std::nearbyint (velocity * 127.0f) : 1;
    v = v < 2 ? 1 : (v > 127 ? 127 : v);

    events[i] = (uint64_t) note | (uint64_t) v << 7 | (noteOn ? (uint64_t) 1 << 14 : 0)
              | (uint64_t) epoch.load() << 16;
    writeIndex.store ((i + 1) % size, std::memory_order_release);
}
