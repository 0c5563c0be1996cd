/*
 * Drives one PresetFileJobs from start to finish and through its destruction, with a job the test
 * can hold open. The job runs on the worker and returns a finish, a closure that runs only when
 * the test calls finish(). Between the job's end and that call, working() is already false but
 * busy() stays true, and start() is refused throughout. HeldJob's flags carry the signals between
 * the two threads.
 */
#include "content/library/PresetFileJobs.h"
#include "support/Eventually.h"
#include "support/Promptly.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
/** A job that tells where it runs and waits for the test to let it end, or for its owner to go. */
struct HeldJob
{
    std::atomic<bool> started { false }, release { false }, sawStop { false };
    std::atomic<int> finishes { 0 };
    // Not atomic: the worker writes it before setting started, so a test may read it only once it
    // has seen started.
    std::thread::id ranOn;

    PresetFileJobs::Work work()
    {
        return [this] (const PresetFileJobs::Progress& report) -> PresetFileJobs::Finish
        {
            ranOn = std::this_thread::get_id();
            started = true;
            while (! release)
            {
                // Progress is also the stop signal: a false answer means the owner is going, so
                // the loop must end without waiting for release.
                if (! report (0.5))
                {
                    sawStop = true;
                    break;
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            return [this] { ++finishes; };
        };
    }
};
} // namespace

TEST (PresetFileJobs, oneJobAtATimeOnTheWorkerAndItsFinishOnTheCallersThreadOnce)
{
    PresetFileJobs jobs;
    HeldJob first, second;

    ASSERT_TRUE (jobs.start (first.work()));
    ASSERT_TRUE (eventually ([&] { return first.started.load(); }));
    EXPECT_NE (first.ranOn, std::this_thread::get_id());
    EXPECT_TRUE (jobs.busy());
    EXPECT_TRUE (jobs.working());
    EXPECT_EQ (jobs.percent(), 50);

    // Refused while the first runs, and while its finish has not run: nothing is queued.
    EXPECT_FALSE (jobs.start (second.work()));
    EXPECT_FALSE (jobs.finish());
    first.release = true;
    ASSERT_TRUE (eventually ([&] { return ! jobs.working(); }));
    EXPECT_TRUE (jobs.busy());
    EXPECT_FALSE (jobs.start (second.work()));
    EXPECT_EQ (first.finishes.load(), 0) << "the finish waits for the message thread";

    EXPECT_TRUE (jobs.finish());
    EXPECT_EQ (first.finishes.load(), 1);
    EXPECT_FALSE (jobs.busy());
    EXPECT_FALSE (jobs.finish());
    EXPECT_EQ (first.finishes.load(), 1);
    EXPECT_FALSE (second.started.load());

    // Released before it starts, so this job passes straight through the loop and reports no
    // progress.
    second.release = true;
    ASSERT_TRUE (jobs.start (second.work()));
    ASSERT_TRUE (eventually ([&] { return ! jobs.working(); }));
    EXPECT_TRUE (jobs.finish());
    EXPECT_EQ (second.finishes.load(), 1);
}

TEST (PresetFileJobs, goingAwayStopsARunningJobWaitsForItAndDropsItsFinish)
{
    HeldJob job;
    auto jobs = std::make_unique<PresetFileJobs>();
    ASSERT_TRUE (jobs->start (job.work()));
    ASSERT_TRUE (eventually ([&] { return job.started.load(); }));

    // The job is never released here, so the destructor can return only if it makes report()
    // answer false. The time limit turns a hang into a failed assertion.
    const auto gone = runPromptly ([&jobs] { jobs.reset(); return true; }, 5000.0);
    ASSERT_TRUE (gone.has_value()) << "the destructor did not come back";
    EXPECT_TRUE (job.sawStop.load());
    EXPECT_EQ (job.finishes.load(), 0);
}
