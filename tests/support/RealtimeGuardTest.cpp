#include "support/RealtimeGuard.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace
{
// Keeps the optimiser from eliding an allocation whose memory is never used.
void* volatile escape = nullptr;
} // namespace

// The guard is only worth something if it sees what it claims to see.
TEST (RealtimeGuard, seesAllocationsFreesAndLocks)
{
    {
        RealtimeGuard guard;
        auto block = std::make_unique<int[]> (64);
        escape = block.get();
        block.reset();
        EXPECT_GE (guard.allocations(), 1u);
        EXPECT_GE (guard.frees(), 1u);
    }
    {
        juce::HeapBlock<float> block;
        RealtimeGuard guard;
        block.allocate (32, true);
        escape = block.get();
        EXPECT_GE (guard.allocations(), 1u);
    }
    {
        juce::CriticalSection section;
        std::mutex mutex;
        RealtimeGuard guard;
        { const juce::ScopedLock lock (section); }
        { std::lock_guard<std::mutex> lock (mutex); }
        EXPECT_GE (guard.locks(), 2u);
    }
    {
        RealtimeGuard guard;
        float sum = 0.0f;
        for (int i = 0; i < 100; ++i)
            sum += (float) i;
        EXPECT_TRUE (guard.clean()) << sum;
    }
}
