/*
 * Gives one holder at a time the inbox, first among the threads of this process and then among
 * processes. Both waits share one time limit, and the destructor gives back what enter() took.
 */
#include "content/transfer/InboxLock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
/** The process's turn at the inbox: taken by at most one InboxLock at a time. */
class ProcessTurn
{
public:
    static ProcessTurn& instance()
    {
        static ProcessTurn turn;
        return turn;
    }

    bool take (int timeoutMs)
    {
        std::unique_lock<std::mutex> hold (mutex);
        if (! freed.wait_for (hold, std::chrono::milliseconds (timeoutMs), [this] { return ! taken; }))
            return false;
        taken = true;
        return true;
    }

    void give()
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            taken = false;
        }
        // Notified after the mutex is released, so the woken thread need not wait for it.
        freed.notify_one();
    }

private:
    std::mutex mutex;
    std::condition_variable freed;
    bool taken = false;
};
} // namespace

InboxLock::~InboxLock()
{
    if (held)
    {
        // Released in the reverse order, so the next thread to get the turn does not find the
        // machine lock still held here.
        machine.exit();
        ProcessTurn::instance().give();
    }
}

bool InboxLock::enter (int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    if (! ProcessTurn::instance().take (juce::jmax (0, timeoutMs)))
        return false;

    // With 2000 ms allowed and 500 spent on the turn, 1500 remain.
    const auto left = juce::jmax (0, timeoutMs - (int) (juce::Time::getMillisecondCounterHiRes() - start));
    held = machine.enter (left);
    if (! held)
        ProcessTurn::instance().give();
    return held;
}
