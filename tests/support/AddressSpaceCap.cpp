/*
 * Lowers the process's address space limit to what is mapped now plus some room, and restores the
 * saved limit on destruction.
 */
#include "support/AddressSpaceCap.h"
#include "support/UnderSanitizer.h"

#include <unistd.h>

namespace
{
/** The bytes this process maps now: the first field of /proc/self/statm, in pages. */
juce::uint64 mappedBytes()
{
    const auto pages = juce::File ("/proc/self/statm").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getLargeIntValue();
    return (juce::uint64) pages * (juce::uint64) ::sysconf (_SC_PAGESIZE);
}
} // namespace

AddressSpaceCap::AddressSpaceCap (juce::uint64 roomBytes)
{
   #if ! defined (ZURE_UNDER_SANITIZER)
    const auto mapped = mappedBytes();
    // Zero pages means statm could not be read, and a cap worked out from it would be far too low.
    if (mapped == 0 || ::getrlimit (RLIMIT_AS, &previous) != 0)
        return;

    // The hard limit stays as it was, so the destructor may raise the soft one again.
    rlimit lowered = previous;
    lowered.rlim_cur = (rlim_t) (mapped + roomBytes);
    if (previous.rlim_cur != RLIM_INFINITY && previous.rlim_cur < lowered.rlim_cur)
        return;
    capped = ::setrlimit (RLIMIT_AS, &lowered) == 0;
   #else
    juce::ignoreUnused (roomBytes);
   #endif
}

AddressSpaceCap::~AddressSpaceCap()
{
    if (capped)
        ::setrlimit (RLIMIT_AS, &previous);
}
