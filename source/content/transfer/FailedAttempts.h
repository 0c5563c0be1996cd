#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Wrong access codes counted per peer address. A peer that has given maxFailures wrong codes is
    refused, whatever code it sends, until lockoutMs have passed since its last wrong one; then it
    starts afresh. The refusal looks exactly like a wrong code, so a guesser learns nothing from it.
    Bounded: at most maxPeers addresses are remembered, the longest quiet one is forgotten first.
    Used by the server thread only. */
class FailedAttempts
{
public:
    static constexpr int maxFailures = 10;
    static constexpr double lockoutMs = 5.0 * 60.0 * 1000.0;
    static constexpr size_t maxPeers = 256;

    /** Whether the peer is locked out at this time (milliseconds). */
    bool lockedOut (const juce::String& peer, double now) const;

    void failed (const juce::String& peer, double now);
    void succeeded (const juce::String& peer);
    void clear();

private:
    struct Record
    {
        int failures = 0;
        double last = 0.0;
    };

    std::map<juce::String, Record> peers;
};
