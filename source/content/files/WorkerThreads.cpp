/*
 * The threads share one queue under one lock: add wakes one of them, while close wakes all and
 * joins them.
 */
#include "content/files/WorkerThreads.h"

#include <algorithm>

WorkerThreads::WorkerThreads (int count)
{
    try
    {
        for (int i = 0; i < std::max (1, count); ++i)
            threads.emplace_back ([this] { serve(); });
    }
    catch (...)
    {
        // No destructor runs for a constructor that throws, and destroying a thread still joinable
        // would terminate the process.
        close();
        throw;
    }
}

WorkerThreads::~WorkerThreads()
{
    close();
}

void WorkerThreads::add (std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        queue.push_back (std::move (job));
    }
    wake.notify_one();
}

void WorkerThreads::serve()
{
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> guard (lock);
            wake.wait (guard, [this] { return closing || ! queue.empty(); });
            // Empty here means closing is set, so jobs still queued at closing are run first.
            if (queue.empty())
                return;
            job = std::move (queue.front());
            queue.pop_front();
        }
        job();
    }
}

void WorkerThreads::close()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        closing = true;
    }
    wake.notify_all();
    for (auto& thread : threads)
        thread.join();
    threads.clear();
}
