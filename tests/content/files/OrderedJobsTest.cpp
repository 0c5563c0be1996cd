/*
 * Pins down a runner that spreads numbered pieces of work over threads but hands their results to
 * one taking function in index order, and a background queue that reports its outcome when
 * finished. Each run gets two callbacks: the first does piece i and may overlap with others, the
 * second takes it and returns whether to go on. Counters that overlapping pieces share are
 * therefore atomics, while the lists filled by the taking side are plain vectors.
 */
#include "content/files/OrderedJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

TEST (OrderedJobs, takesEveryResultInOrderWhateverOrderTheWorkEndsIn)
{
    // With no pieces neither callback has anything to do, yet the run must still report true.
    for (const size_t count : { (size_t) 0, (size_t) 1, (size_t) 2, (size_t) 40 })
    {
        std::vector<size_t> results (count), taken;
        const bool all = orderedJobs::run (count, [&] (size_t i)
        {
            // The early pieces are the slow ones, so later ones end first.
            std::this_thread::sleep_for (std::chrono::milliseconds (i < 4 ? 20 : 0));
            results[i] = i * i;
        }, [&] (size_t i)
        {
            EXPECT_EQ (results[i], i * i);
            taken.push_back (i);
            return true;
        });

        EXPECT_TRUE (all);
        ASSERT_EQ (taken.size(), count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ (taken[i], i);
    }
}

// A soundbank's presets may each hold a great deal of memory until they are taken.
TEST (OrderedJobs, noMoreResultsAreHeldAtOnceThanTheCallerAllows)
{
    for (const size_t heldAtMost : { (size_t) 1, (size_t) 2, (size_t) 4 })
    {
        std::atomic<size_t> held { 0 }, mostHeld { 0 };
        const bool all = orderedJobs::run (30, [&] (size_t)
        {
            // The count rises as a piece starts, so one still being worked on already counts as
            // held.
            const auto now = ++held;
            // Raises the maximum without a lock: a failed exchange reloads most, and the loop ends
            // once the stored value is at least now.
            for (auto most = mostHeld.load(); now > most && ! mostHeld.compare_exchange_weak (most, now);)
                ;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }, [&] (size_t)
        {
            --held;
            return true;
        }, heldAtMost);

        EXPECT_TRUE (all);
        EXPECT_LE (mostHeld.load(), heldAtMost);
    }
}

TEST (OrderedJobs, aRefusedResultEndsTheRunAndTheWorkNotBegun)
{
    std::atomic<int> running { 0 }, begun { 0 };
    std::vector<size_t> taken;
    const bool all = orderedJobs::run (200, [&] (size_t)
    {
        ++begun;
        ++running;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        --running;
    }, [&] (size_t i)
    {
        taken.push_back (i);
        // Piece 5 is already in the list when it is refused, so six entries are taken.
        return i < 5;
    });

    EXPECT_FALSE (all);
    EXPECT_EQ (taken, (std::vector<size_t> { 0, 1, 2, 3, 4, 5 }));
    // The pieces use these locals by reference, so none may still be running once run has
    // returned.
    EXPECT_EQ (running.load(), 0);
    // Only a few pieces run ahead of the one taken, so most of the list is never begun.
    EXPECT_LE (begun.load(), 6 + 2 * orderedJobs::threads() + 2);
}

TEST (OrderedJobs, anExceptionOfTheWorkReachesTheCallerInItsPlace)
{
    std::vector<size_t> taken;
    EXPECT_THROW (orderedJobs::run (30, [] (size_t i)
    {
        if (i == 7)
            throw std::runtime_error ("out of memory");
    }, [&] (size_t i)
    {
        taken.push_back (i);
        return true;
    }), std::runtime_error);

    // Pieces 0 to 6 are taken before the exception of piece 7 comes out.
    EXPECT_EQ (taken.size(), 7u);
}

TEST (OrderedJobs, backgroundWorkReportsTheFirstFailureInTheOrderItWasHandedOver)
{
    // The later failure ends first; the earlier one is the one reported.
    orderedJobs::Background work;
    std::atomic<int> done { 0 };
    for (int i = 0; i < 20; ++i)
        work.add ([i, &done] (juce::String& error)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (i == 3 ? 30 : 1));
            ++done;
            if (i == 3 || i == 9)
                error = "piece " + juce::String (i);
            return i != 3 && i != 9;
        });

    juce::String error;
    EXPECT_FALSE (work.finish (error));
    EXPECT_EQ (error, "piece 3");
    // A failure does not drop the other pieces: all twenty have run when finish returns.
    EXPECT_EQ (done.load(), 20);

    orderedJobs::Background fine;
    for (int i = 0; i < 5; ++i)
        fine.add ([] (juce::String&) { return true; });
    juce::String none;
    EXPECT_TRUE (fine.finish (none));
    EXPECT_TRUE (none.isEmpty());

    orderedJobs::Background throwing;
    throwing.add ([] (juce::String&) -> bool { throw std::runtime_error ("out of memory"); });
    EXPECT_THROW (throwing.finish (none), std::runtime_error);
}
