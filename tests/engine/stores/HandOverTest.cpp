#include "engine/stores/HandOver.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** Knows whether it is still alive, so a reader can tell a freed record from a live one. */
struct Record
{
    explicit Record (int v, std::atomic<int>* liveCount = nullptr) : value (v), live (liveCount)
    {
        if (live != nullptr)
            ++*live;
    }
    ~Record()
    {
        alive = 0;
        if (live != nullptr)
            --*live;
    }

    int value;
    int alive = 0x600d;
    std::atomic<int>* live;
};
} // namespace

TEST (HandOver, keepsOnlyTheRecordTheReaderHolds)
{
    std::atomic<int> live { 0 };
    HandOver<Record> handOver (std::make_unique<Record> (0, &live));

    // Reader holds A (the initial record) while B and C are published in turn.
    const Record* a = handOver.acquire();
    handOver.publish (std::make_unique<Record> (1, &live));
    EXPECT_EQ (handOver.retiredCount(), 1u);
    EXPECT_EQ (a->alive, 0x600d);
    EXPECT_EQ (live, 2);

    // The reader moves on to B: publishing C frees A but keeps B.
    handOver.release();
    const Record* b = handOver.acquire();
    EXPECT_EQ (b->value, 1);
    handOver.publish (std::make_unique<Record> (2, &live));
    EXPECT_EQ (live, 2);
    EXPECT_EQ (handOver.retiredCount(), 1u);
    EXPECT_EQ (handOver.held(), b);

    // Released between blocks: the next collection frees B at once.
    handOver.release();
    EXPECT_EQ (handOver.held(), nullptr);
    handOver.collect();
    EXPECT_EQ (live, 1);
    EXPECT_EQ (handOver.acquire()->value, 2);
    EXPECT_EQ (handOver.current().value, 2);
    handOver.release();
}

TEST (HandOver, readerNeitherAllocatesNorLocks)
{
    HandOver<Record> handOver (std::make_unique<Record> (0));
    handOver.publish (std::make_unique<Record> (1));

    RealtimeGuard guard;
    int sum = 0;
    for (int block = 0; block < 1000; ++block)
    {
        sum += handOver.acquire()->value;
        handOver.release();
    }
    EXPECT_TRUE (guard.clean());
    EXPECT_EQ (sum, 1000);
}

// One writer publishing as fast as it can while the reader takes and reads every record it is
// given: the reader must never see a freed record, and at the end only the newest is alive.
// Run under AddressSanitizer or ThreadSanitizer it also proves the ordering.
TEST (HandOver, readerNeverSeesAFreedRecordUnderAConcurrentWriter)
{
    std::atomic<int> live { 0 };
    {
        HandOver<Record> handOver (std::make_unique<Record> (0, &live));
        std::atomic<bool> started { false }, done { false };
        constexpr int publications = 20000;

        std::thread writer ([&] {
            while (! started)
                std::this_thread::yield();
            for (int i = 1; i <= publications; ++i)
                handOver.publish (std::make_unique<Record> (i, &live));
            done = true;
        });

        int lastSeen = 0, badReads = 0, backwards = 0;
        size_t forbidden = 0;
        while (! done)
        {
            started = true;
            RealtimeGuard guard;
            const Record* record = handOver.acquire();
            for (int spin = 0; spin < 50; ++spin)
                if (record->alive != 0x600d)
                    ++badReads;
            if (record->value < lastSeen)
                ++backwards;
            lastSeen = record->value;
            handOver.release();
            forbidden += guard.allocations() + guard.frees() + guard.locks();
        }
        writer.join();

        EXPECT_EQ (badReads, 0);
        EXPECT_EQ (backwards, 0);
        EXPECT_EQ (forbidden, 0u);
        handOver.collect();
        EXPECT_EQ (live, 1);
        EXPECT_EQ (handOver.current().value, publications);
    }
    EXPECT_EQ (live, 0);
}
