#include "content/transfer/InboxLock.h"

#include <chrono>

namespace
{
std::timed_mutex& processLock()
{
    static std::timed_mutex lock;
    return lock;
}
} // namespace

InboxLock::~InboxLock()
{
    if (held)
        machine.exit();
}

bool InboxLock::enter (int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    local = std::unique_lock<std::timed_mutex> (processLock(), std::chrono::milliseconds (juce::jmax (0, timeoutMs)));
    if (! local.owns_lock())
        return false;

    const auto left = juce::jmax (0, timeoutMs - (int) (juce::Time::getMillisecondCounterHiRes() - start));
    held = machine.enter (left);
    if (! held)
        local.unlock();
    return held;
}
