#pragma once

#include <cstddef>

/** Counts the heap allocations, frees and lock operations that the current thread makes while an
    instance is alive. The test binary interposes the C allocation and pthread lock functions, so
    every allocation (operator new, JUCE's HeapBlock, the standard library) and every mutex taken
    by JUCE or the standard library is seen.

    Used to prove that the audio thread never allocates, frees, locks or waits. */
class RealtimeGuard
{
public:
    RealtimeGuard() noexcept;
    ~RealtimeGuard() noexcept;

    RealtimeGuard (const RealtimeGuard&) = delete;
    RealtimeGuard& operator= (const RealtimeGuard&) = delete;

    /** False in sanitizer builds, whose own allocator and lock interceptors stay in place; every
        count is then 0. */
    static bool counts() noexcept;

    std::size_t allocations() const noexcept;
    std::size_t frees() const noexcept;
    std::size_t locks() const noexcept;

    /** True when nothing forbidden happened so far. */
    bool clean() const noexcept { return allocations() == 0 && frees() == 0 && locks() == 0; }

private:
    std::size_t allocationsAtStart, freesAtStart, locksAtStart;
    bool wasActive;
};
