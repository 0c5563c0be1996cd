#pragma once

#include <juce_core/juce_core.h>

/** Held while the upload inbox's catalogue is read and rewritten. The named lock keeps other
    processes out; it cannot keep out another server in the same process (the system's file locks
    belong to the whole process), so the process takes turns of its own first. */
class InboxLock
{
public:
    /** The machine-wide lock of every process that files into the user's inbox. */
    static constexpr const char* name = "RadiZevedWiFiImports";

    /** Another name keeps the processes of an inbox elsewhere (a test's) apart from the user's. */
    explicit InboxLock (const juce::String& lockName = name) : machine (lockName) {}
    ~InboxLock();

    /** Takes both within the time; false, holding neither, when that fails. */
    bool enter (int timeoutMs);

private:
    juce::InterProcessLock machine;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (InboxLock)
};
