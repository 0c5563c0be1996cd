#pragma once

#include <atomic>
#include <cstdint>

/** Note events from the editor's piano and pads to the audio thread: a single-producer,
    single-consumer ring of packed 64-bit events, without locks.

    Incrementing the epoch forgets everything queued: the drain consumes stale events silently. */
class ZurePianoEvents
{
public:
    static constexpr uint32_t size = 256;

    /** Message thread only. A full ring forgets everything queued, including this event. */
    void write (int note, float velocity, bool noteOn) noexcept;

    /** Message thread: drop every event queued so far. */
    void forget() noexcept { epoch.fetch_add (1); }

    /** Audio thread only: consumes every queued event and calls noteOn (note, velocity) for each
        current note-on, in order. */
    template <typename NoteOn>
    void drain (NoteOn&& noteOn) noexcept
    {
        // The write index is loaded before the epoch: a forget followed by a write between the two
        // loads then can neither replay forgotten events nor drop the new one.
        const uint32_t end = writeIndex.load (std::memory_order_acquire);
        const uint64_t current = epoch.load();
        uint32_t r = readIndex.load (std::memory_order_relaxed);

        while (r != end)
        {
            const uint64_t event = events[r];
            if (((event >> 16) & 0xffffffffu) == current && (event & (1u << 14)) != 0)
                noteOn ((int) (event & 127), (float) ((event >> 7) & 127) / 127.0f);

            r = (r + 1) % size;
        }

        readIndex.store (r, std::memory_order_release);
    }

    uint64_t events[size] {};
    std::atomic<uint32_t> writeIndex { 0 };
    std::atomic<uint32_t> readIndex { 0 };
    std::atomic<uint32_t> epoch { 1 };
};
