#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/** A few threads that run the jobs handed to them, in the order handed over.

    The destructor lets every job handed over end and then joins the threads, however long that
    takes. The framework's pool gives a thread half a second to leave and then kills it, and on a
    busy machine a thread that has finished its job may simply not have run again by then: killed
    mid-exit, it takes the host down with it.
*/
class WorkerThreads
{
public:
    /** Starts count threads (at least one). Throws when the system refuses a thread, after the
        ones already started have ended. */
    explicit WorkerThreads (int count);
    ~WorkerThreads();

    void add (std::function<void()> job);

private:
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    bool closing = false;
    std::vector<std::thread> threads;

    void serve();
    void close();

    WorkerThreads (const WorkerThreads&) = delete;
    WorkerThreads& operator= (const WorkerThreads&) = delete;
};
