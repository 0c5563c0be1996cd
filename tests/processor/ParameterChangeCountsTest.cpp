#include "processor/ParameterChangeCounts.h"
#include "support/InertProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
/** A processor with three plain parameters, "a", "b" and "c", 0..100. */
struct ThreeParameters : InertProcessor
{
    juce::AudioProcessorValueTreeState tree { *this, nullptr, "T", layout() };

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        for (const char* id : { "a", "b", "c" })
            parameters.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id, 0.0f, 100.0f, 0.0f));
        return parameters;
    }

    void set (const char* id, float plain)
    {
        auto* parameter = tree.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }
};
} // namespace

// A write moves the count of the row its parameter is watched in, and no other; once the counts
// are gone, writing the parameters reaches nothing of them.
TEST (ParameterChangeCounts, aWriteMovesOnlyItsOwnRowUntilTheWatchEnds)
{
    ThreeParameters processor;
    auto counts = std::make_unique<ParameterChangeCounts> (processor.tree);
    counts->watch (ParameterChangeCounts::sounds, 2, "a");
    counts->watch (ParameterChangeCounts::sounds, 2, "b");
    counts->watch (ParameterChangeCounts::effects, ParameterChangeCounts::kitRow, "c");

    const auto* sounds = counts->counts (ParameterChangeCounts::sounds);
    const auto* effects = counts->counts (ParameterChangeCounts::effects);
    ChangeCount::Seen row2, row3, kit;
    for (auto [seen, count] : { std::pair (&row2, &sounds[2]), std::pair (&row3, &sounds[3]), std::pair (&kit, &effects[ParameterChangeCounts::kitRow]) })
        EXPECT_TRUE (seen->moved (*count)) << "nothing seen yet";

    processor.set ("b", 40.0f);
    EXPECT_TRUE (row2.moved (sounds[2]));
    EXPECT_FALSE (row2.moved (sounds[2])) << "seen once";
    EXPECT_FALSE (row3.moved (sounds[3]));
    EXPECT_FALSE (kit.moved (effects[ParameterChangeCounts::kitRow]));

    processor.set ("b", 40.0f);
    EXPECT_FALSE (row2.moved (sounds[2])) << "the same value again is no change";

    processor.set ("c", 1.0f);
    EXPECT_TRUE (kit.moved (effects[ParameterChangeCounts::kitRow]));
    EXPECT_FALSE (row2.moved (sounds[2]));

    row2.forget();
    EXPECT_TRUE (row2.moved (sounds[2])) << "forgotten";

    counts.reset();
    processor.set ("a", 7.0f);
    processor.set ("c", 8.0f);
    EXPECT_EQ (processor.tree.getRawParameterValue ("a")->load(), 7.0f);
}

// The audio thread reads a value only when its count moved. Whatever the interleaving with a
// writer on another thread, the value it holds after the writer's last write and one more read
// is that last value: a count seen raised always comes with its value.
TEST (ParameterChangeCounts, aReaderNeverKeepsAValueOlderThanTheLastWrite)
{
    ThreeParameters processor;
    ParameterChangeCounts counts (processor.tree);
    counts.watch (ParameterChangeCounts::modulation, 0, "a");
    const auto& count = counts.counts (ParameterChangeCounts::modulation)[0];
    const auto* raw = processor.tree.getRawParameterValue ("a");

    constexpr int writes = 20000;
    std::atomic<bool> written { false };
    std::thread writer ([&] {
        for (int i = 1; i <= writes; ++i)
            processor.set ("a", (float) (i % 100) + (i == writes ? 0.5f : 0.0f));
        written = true;
    });

    ChangeCount::Seen seen;
    float held = -1.0f;
    int reads = 0;
    for (bool last = false; ! last; ++reads)
    {
        last = written.load();
        if (seen.moved (count))
            held = raw->load (std::memory_order_relaxed);
    }
    writer.join();

    EXPECT_EQ (held, raw->load());
    EXPECT_NEAR (held, (float) (writes % 100) + 0.5f, 1.0e-4f);
    EXPECT_GT (reads, 1);
}
