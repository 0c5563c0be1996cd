#pragma once

#include "engine/stores/HandOver.h"
#include "engine/MachineSize.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>

/** One shared item per voice (a sample, a wavetable), handed to the audio thread as immutable
    sets. Every publication carries all twelve entries; per voice a generation counts the changes
    of the entry's object, so the audio thread can restart exactly the voices that changed. */
template <typename Item>
class VoiceSetStore
{
public:
    using Entries = std::array<std::shared_ptr<const Item>, numVoices>;

    struct Set
    {
        Entries entries {};
        uint64_t version = 0;
        uint64_t generations[numVoices] {};
    };

    VoiceSetStore() = default;
    VoiceSetStore (const VoiceSetStore&) = delete;
    VoiceSetStore& operator= (const VoiceSetStore&) = delete;

    /** Any thread but the audio thread. */
    void publish (Entries entries)
    {
        auto set = std::make_unique<Set>();
        set->entries = std::move (entries);

        const juce::ScopedLock sl (lock);
        set->version = ++counter;

        const Set& previous = sets.current();
        for (int v = 0; v < numVoices; ++v)
            set->generations[v] = previous.generations[v]
                                  + (set->entries[(size_t) v].get() != previous.entries[(size_t) v].get() ? 1 : 0);

        sets.publish (std::move (set));
    }

    /** Copies the newest entries, replaces one voice's and publishes all twelve. Callers that may
        race with another read-modify-write hold the processor's state lock around it. */
    void replace (int voice, std::shared_ptr<const Item> item)
    {
        auto entries = snapshot();
        entries[(size_t) voice] = std::move (item);
        publish (std::move (entries));
    }

    /** The newest entries, copied under the store's lock; they may be ahead of the audio thread. */
    Entries snapshot() const
    {
        const juce::ScopedLock sl (lock);
        return sets.current().entries;
    }

    /** Replaced sets still kept because the audio thread held them at the last publication. */
    size_t retiredCount() const
    {
        const juce::ScopedLock sl (lock);
        return sets.retiredCount();
    }

    /** Audio thread: the newest set for this block; never null. */
    const Set& acquire() noexcept { return *sets.acquire(); }

    /** Audio thread: the set of the current block, null outside a block. */
    const Set* held() const noexcept { return sets.held(); }

    /** Audio thread, at the end of the block. */
    void release() noexcept { sets.release(); }

private:
    // Serialises writers and snapshot readers; the audio thread never takes it.
    mutable juce::CriticalSection lock;
    HandOver<Set> sets { std::make_unique<Set>() };
    uint64_t counter = 0;
};
