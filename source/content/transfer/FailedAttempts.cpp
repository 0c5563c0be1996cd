/*
 * Keeps one record per peer: failed adds to it, succeeded and clear forget it, and lockedOut only
 * reads it.
 */
#include "content/transfer/FailedAttempts.h"

#include <algorithm>

bool FailedAttempts::lockedOut (const juce::String& peer, double now) const
{
    const auto found = peers.find (peer);
    return found != peers.end() && found->second.failures >= maxFailures && now - found->second.last < lockoutMs;
}

void FailedAttempts::failed (const juce::String& peer, double now)
{
    auto found = peers.find (peer);
    if (found == peers.end())
    {
        if (peers.size() >= maxPeers)
            peers.erase (std::min_element (peers.begin(), peers.end(),
                                           [] (const auto& a, const auto& b) { return a.second.last < b.second.last; }));
        found = peers.emplace (peer, Record {}).first;
    }

    auto& record = found->second;
    // Ten failures lock a peer out; an eleventh at least 300000 ms after the tenth restarts the
    // count at 1.
    if (now - record.last >= lockoutMs)
        record.failures = 0;

    // Counted after the reset, so a fresh or expired record ends at 1.
    ++record.failures;
    record.last = now;
}

void FailedAttempts::succeeded (const juce::String& peer)
{
    peers.erase (peer);
}

void FailedAttempts::clear()
{
    peers.clear();
}
