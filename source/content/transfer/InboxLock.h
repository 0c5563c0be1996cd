#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

/** Held while the upload inbox's catalogue is read and rewritten. The named lock keeps other
    processes out; it cannot keep out another server in the same process (the system's file locks
    belong to the whole process), so a process-wide mutex is taken first. */
class InboxLock
{
public:
    static constexpr const char* name = "RadiZevedWiFiImports";

    InboxLock() = default;
    ~InboxLock();

    /** Takes both locks within the time; false, holding neither, when that fails. */
    bool enter (int timeoutMs);

private:
    std::unique_lock<std::timed_mutex> local;
    juce::InterProcessLock machine { name };
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (InboxLock)
};
