#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>

/** For each User slot of the processor's own (local mode), the bytes of a preset file that hold
    its kit: the file it was imported from, or what the last soundbank export wrote of it. An
    export offers them to the writer instead of compressing the kit again, which is most of its
    work. They are kept with the very kit object they were made for, and dropped once the slot
    holds another (a save, an import, a deletion, a restored state); the writer still puts them out
    only when they inflate to exactly the kit's bytes, so a kit changed in place never gets them.

    Belongs to the message thread, as the slots do. The bytes themselves never change, so a copy of
    the pointer may go to another thread.
*/
class SlotFileBytes
{
public:
    using Bytes = std::shared_ptr<const juce::MemoryBlock>;

    /** Keeps the bytes for the kit in the slot (forgets the slot's bytes for null). */
    void keep (size_t slot, const juce::ValueTree& kit, Bytes bytes);

    /** The bytes kept for this kit in the slot, or null. */
    Bytes find (size_t slot, const juce::ValueTree& kit) const;

    /** Drops the bytes of every slot that no longer holds the kit they were kept for. */
    template <typename Slots>
    void forgetReplaced (const Slots& slots)
    {
        for (auto it = kept.begin(); it != kept.end();)
            it = it->first < slots.size() && slots[it->first] == it->second.kit ? std::next (it) : kept.erase (it);
    }

    /** All the bytes kept, for tests and for knowing what the cache holds. */
    size_t heldBytes() const;

private:
    struct Kept
    {
        juce::ValueTree kit;
        Bytes bytes;
    };
    std::map<size_t, Kept> kept;
};
