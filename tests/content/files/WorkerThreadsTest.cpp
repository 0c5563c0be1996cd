#include "content/files/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// A busy machine may not run a thread again for a long while after its job: what a thread still
// does after its job (here, letting go of what the job held) must be waited for, never cut short.
TEST (WorkerThreads, aThreadStillLeavingItsJobIsWaitedForWhenThePoolGoes)
{
    struct SlowToLetGo
    {
        std::atomic<bool>& letGo;
        ~SlowToLetGo()
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (900));
            letGo = true;
        }
    };

    std::atomic<bool> letGo { false };
    std::atomic<int> ran { 0 };
    {
        WorkerThreads workers (3);
        auto held = std::make_shared<SlowToLetGo> (SlowToLetGo { letGo });
        workers.add ([held, &ran] { ++ran; });
        held.reset();
        for (int i = 0; i < 20; ++i)
            workers.add ([&ran] { ++ran; });
    }
    EXPECT_TRUE (letGo.load());
    EXPECT_EQ (ran.load(), 21) << "every job handed over runs before the pool goes";
}
