#pragma once

#include <juce_core/juce_core.h>

#include <sys/resource.h>

/** Lets this process map only the given room beyond what it maps now, for the object's lifetime:
    an allocation larger than the room then fails as it does in a host under a memory cap, quickly
    and without taking the machine's memory. Sanitizer builds map their own shadow memory as they
    go and are left without a cap; active() tells.
*/
class AddressSpaceCap
{
public:
    explicit AddressSpaceCap (juce::uint64 roomBytes);
    ~AddressSpaceCap();

    bool active() const noexcept { return capped; }

private:
    rlimit previous {};
    bool capped = false;

    JUCE_DECLARE_NON_COPYABLE (AddressSpaceCap)
};
