#include "support/RealtimeGuard.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>

// Present only when a sanitizer runtime is linked in, whichever compiler built the tests.
extern "C" int __sanitizer_get_ownership (const volatile void*) __attribute__ ((weak));

namespace
{
// Keeps the optimiser from eliding an allocation whose memory is never used.
void* volatile escape = nullptr;
} // namespace

// The guard is only worth something if it sees what it claims to see.
TEST (RealtimeGuard, seesAllocationsFreesAndLocks)
{
    if (! RealtimeGuard::counts())
        GTEST_SKIP() << "a sanitizer build, where the guard steps aside";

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

// A sanitizer checks only the memory that its own allocator hands out; the guard must not take
// the C allocations away from it.
TEST (RealtimeGuard, stepsAsideForASanitizer)
{
    if (__sanitizer_get_ownership == nullptr)
        GTEST_SKIP() << "not a sanitizer build";

    EXPECT_FALSE (RealtimeGuard::counts());

    void* block = std::malloc (64);
    escape = block;
    EXPECT_EQ (__sanitizer_get_ownership (block), 1);
    std::free (block);
}
