#include "engine/sequencer/ZurePianoEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Kept free of the processor, so that it also builds on its own under a thread sanitiser.

TEST (NoteEventRingThreads, anEventWrittenAfterAForgetIsNeverLost)
{
    // The editor queues a few notes, forgets them (the panel is hidden), then a pad is pressed: that
    // press must reach the audio thread however the drain interleaves with the forget.
    constexpr int rounds = 20000;
    constexpr int staleNote = 60, pressNote = 36;

    ZurePianoEvents ring;
    std::atomic<bool> done { false };
    std::atomic<int> presses { 0 };

    std::thread audio ([&] {
        auto count = [&] (int note, float) {
            if (note == pressNote)
                presses.fetch_add (1, std::memory_order_relaxed);
        };
        while (! done.load())
            ring.drain (count);
        ring.drain (count);
    });

    for (int round = 0; round < rounds; ++round)
    {
        for (int i = 0; i < 3; ++i)
            ring.write (staleNote, 1.0f, true);
        ring.forget();
        ring.write (pressNote, 1.0f, true);

        // Wait until the audio side has drained everything before the next forget.
        while (ring.readIndex.load() != ring.writeIndex.load())
            std::this_thread::yield();
    }

    done = true;
    audio.join();
    EXPECT_EQ (presses.load(), rounds);
}
