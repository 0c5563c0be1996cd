/*
 * Holds back one hit per voice, steps the transport a sample at a time and checks both the moment
 * each hit fires and the wait reported before it.
 */
#include "engine/transport/Transport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

// Held-back hits of all twelve voices at once, each drawn its own delay: the block loop renders
// up to the wait the transport reports, so a wrong wait either skips a hit's sample or fires it late.
TEST (TransportHeldBackHits, eachFiresOnceAtItsDueSampleAndTheWaitIsToTheEarliestLeft)
{
    Transport transport;
    transport.prepare ({ 16, 16 });
    // With the clock starting at 1000, the bounds of 1000 to 1400 checked below stand for delays
    // of 0 to 400 samples, and -1 stays free to mean "not fired".
    transport.setSampleClock (1000);

    BlockTransport block;
    block.numSamples = 512;
    transport.followHumanizeAndHost (block, true, 0.0f, 400.0, 0);
    ASSERT_TRUE (transport.humanizing());

    for (int v = 0; v < numVoices; ++v)
        transport.holdBack (v, v, 0.5f, 0.0f, 1.0f);

    std::vector<juce::int64> fired (numVoices, -1);

    std::vector<juce::int64> waits;
    for (int sample = 0; sample <= 401; ++sample)
    {
        // The wait is read before firing, so a hit due at this very sample reports 0 rather than
        // being gone already.
        waits.push_back (transport.hasPendingHits() ? transport.samplesToNextPendingHit() : -1);
        transport.firePendingHits ([&] (int v, const PendingHit& hit) {
            EXPECT_EQ (fired[(size_t) v], -1) << "voice " << v << " fired twice";
            EXPECT_EQ (hit.step, v);
            EXPECT_EQ (hit.due, transport.sampleClock()) << "voice " << v;
            fired[(size_t) v] = transport.sampleClock();
        });
        transport.advanceSamples (1);
    }

    EXPECT_FALSE (transport.hasPendingHits());
    for (int v = 0; v < numVoices; ++v)
    {
        EXPECT_GE (fired[(size_t) v], 1000) << "voice " << v << " never fired";
        EXPECT_LE (fired[(size_t) v], 1400) << "voice " << v;
    }
    EXPECT_GT (std::set<juce::int64> (fired.begin(), fired.end()).size(), 1u) << "the draws spread the hits";

    // Rebuilds each wait from the recorded firings. With hits at 1003 and 1010 only, it would be 3
    // at 1000, 0 at 1003, 6 at 1004 and -1 from 1011 on.
    for (int sample = 0; sample < (int) waits.size(); ++sample)
    {
        const juce::int64 now = 1000 + sample;
        juce::int64 earliest = -1;
        for (const auto f : fired)
            if (f >= now && (earliest < 0 || f < earliest))
                earliest = f;
        EXPECT_EQ (waits[(size_t) sample], earliest < 0 ? -1 : earliest - now) << "at sample " << now;
    }
}
