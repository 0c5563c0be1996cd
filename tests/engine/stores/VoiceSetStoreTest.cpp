/*
 * Checks how a store of one shared item per voice publishes whole sets to a reader and frees the
 * old ones. A single thread plays both sides: publish or replace puts a new set in place, while
 * acquire and release mark the span in which the reader holds one. Version and generation numbers
 * tell the reader what changed, and weak pointers reveal when a retired set has let go of its
 * items.
 */
#include "engine/stores/VoiceSetStore.h"

#include <gtest/gtest.h>

namespace
{
using Store = VoiceSetStore<int>;

// Voices not listed stay null, so publishing the result clears them.
Store::Entries entriesOf (std::initializer_list<std::pair<int, std::shared_ptr<const int>>> items)
{
    Store::Entries entries {};
    for (const auto& [voice, item] : items)
        entries[(size_t) voice] = item;
    return entries;
}

struct Generations
{
    uint64_t version;
    std::array<uint64_t, numVoices> generations;
};

// Copies the numbers out between acquire and release, because the set may be freed by a later
// publication once it is released.
Generations published (Store& store)
{
    const auto& set = store.acquire();
    Generations g { set.version, {} };
    std::copy (std::begin (set.generations), std::end (set.generations), g.generations.begin());
    store.release();
    return g;
}
} // namespace

TEST (VoiceSetStore, versionCountsPublicationsAndGenerationsCountChangedObjects)
{
    Store store;
    EXPECT_EQ (published (store).version, 0u);

    const auto kick = std::make_shared<const int> (1);
    const auto snare = std::make_shared<const int> (2);
    // Same value as kick but a separate object, to show that change is judged by pointer and not
    // by content.
    const auto equalToKick = std::make_shared<const int> (1);

    struct Step
    {
        const char* what;
        Store::Entries entries;
        std::array<uint64_t, numVoices> generations;
    };
    // Voice 3 runs through 1, 1, 1, 2, 3: it moves on for a new object and for clearing, not for a
    // repeated pointer. The version rises on every row, even the unchanged one.
    const Step steps[] = {
        { "voice 3 gets an item", entriesOf ({ { 3, kick } }), { 0, 0, 0, 1 } },
        { "the same pointers again", entriesOf ({ { 3, kick } }), { 0, 0, 0, 1 } },
        { "another voice changes", entriesOf ({ { 3, kick }, { 0, snare } }), { 1, 0, 0, 1 } },
        { "equal contents, other object", entriesOf ({ { 3, equalToKick }, { 0, snare } }), { 1, 0, 0, 2 } },
        { "clearing counts as a change", entriesOf ({ { 0, snare } }), { 1, 0, 0, 3 } },
    };

    uint64_t version = 0;
    for (const auto& step : steps)
    {
        store.publish (step.entries);
        const auto g = published (store);
        EXPECT_EQ (g.version, ++version) << step.what;
        EXPECT_EQ (g.generations, step.generations) << step.what;
        EXPECT_EQ (store.snapshot(), step.entries) << step.what;
    }

    store.replace (7, kick);
    EXPECT_EQ (published (store).generations[7], 1u);
    EXPECT_EQ (store.snapshot()[7], kick);
    // Replacing voice 7 keeps the other entries.
    EXPECT_EQ (store.snapshot()[0], snare);
}

// The audio thread holds set A while B and C are published in turn.
TEST (VoiceSetStore, freesRetiredSetsExceptTheOneTheAudioThreadHolds)
{
    Store store;
    std::weak_ptr<const int> inA, inB;
    {
        auto a = std::make_shared<const int> (1);
        inA = a;
        // Moving the pointer leaves the store as the only owner once this statement ends, so inA
        // expires exactly when the set is freed.
        store.publish (entriesOf ({ { 0, std::move (a) } }));
    }

    const auto& setA = store.acquire();
    {
        auto b = std::make_shared<const int> (2);
        inB = b;
        store.publish (entriesOf ({ { 0, std::move (b) } }));
    }
    EXPECT_EQ (store.retiredCount(), 1u);
    EXPECT_FALSE (inA.expired());
    EXPECT_EQ (*setA.entries[0], 1);
    store.release();

    const auto& setB = store.acquire();
    EXPECT_EQ (*setB.entries[0], 2);
    // The reader now holds B, so this publication can free A but has to retire B.
    store.publish (entriesOf ({ { 0, std::make_shared<const int> (3) } }));
    EXPECT_TRUE (inA.expired());
    EXPECT_FALSE (inB.expired());
    EXPECT_EQ (store.retiredCount(), 1u);
    store.release();

    // Between blocks nothing is held, so the next publication frees the previous set at once.
    store.publish (entriesOf ({}));
    EXPECT_TRUE (inB.expired());
    EXPECT_EQ (store.retiredCount(), 0u);
}
