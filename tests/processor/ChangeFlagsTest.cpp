/*
 * Checks a set of flags that one thread raises by index while another takes them in rounds. A
 * round hands the raised indices to a callback in ascending order and clears them, so repeated
 * raises between two rounds merge into one.
 */
#include "processor/ChangeFlags.h"
#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
std::vector<std::size_t> taken (ChangeFlags& flags)
{
    std::vector<std::size_t> indices;
    flags.takeEach ([&] (std::size_t index) { indices.push_back (index); });
    return indices;
}
} // namespace

TEST (ChangeFlags, givesEachRaisedIndexOnceInOrder)
{
    ChangeFlags flags (200);
    EXPECT_TRUE (taken (flags).empty());

    // 199 is the last index of 200, so 200 and 5000 fall outside. 64 is raised twice but must come
    // out once.
    for (std::size_t index : { 199u, 0u, 64u, 63u, 64u, 130u, 200u, 5000u })
        flags.raise (index);

    EXPECT_EQ (taken (flags), (std::vector<std::size_t> { 0, 63, 64, 130, 199 })) << "out of range is ignored";
    EXPECT_TRUE (taken (flags).empty());
}

TEST (ChangeFlags, raisesWithoutAllocationOrLock)
{
    ChangeFlags flags (20000);
    RealtimeGuard guard;
    for (std::size_t index = 0; index < 20000; index += 7)
        flags.raise (index);
    EXPECT_TRUE (guard.clean());
}

// The audio thread raises while the message thread takes: every raised index arrives, none twice
// within one round.
TEST (ChangeFlags, losesNothingRaisedWhileTaking)
{
    constexpr std::size_t count = 4096, rounds = 200;
    ChangeFlags flags (count);
    std::vector<int> seen (count, 0);

    std::thread raiser ([&] {
        // Three rounds in a row start at 0, 1 and 2 and together cover every index.
        for (std::size_t round = 0; round < rounds; ++round)
            for (std::size_t index = round % 3; index < count; index += 3)
                flags.raise (index);
    });

    for (int spin = 0; spin < 1000; ++spin)
        flags.takeEach ([&] (std::size_t index) { ++seen[index]; });
    raiser.join();
    // Collects what was raised after the last concurrent round; without it some indices could seem
    // lost.
    flags.takeEach ([&] (std::size_t index) { ++seen[index]; });

    // The exact count depends on timing because raises merge, so only a minimum can be checked.
    for (std::size_t index = 0; index < count; ++index)
        ASSERT_GE (seen[index], 1) << index;
    EXPECT_TRUE (taken (flags).empty());
}
