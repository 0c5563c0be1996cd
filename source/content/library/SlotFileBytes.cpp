/*
 * Maps a slot to one kit and its file bytes, which later lookups get back only for that kit.
 */
#include "content/library/SlotFileBytes.h"

void SlotFileBytes::keep (size_t slot, const juce::ValueTree& kit, Bytes bytes)
{
    if (bytes == nullptr || ! kit.isValid())
        kept.erase (slot);
    else
        kept[slot] = { kit, std::move (bytes) };
}

SlotFileBytes::Bytes SlotFileBytes::find (size_t slot, const juce::ValueTree& kit) const
{
    const auto it = kept.find (slot);
    // Tree equality means the same shared object, so an equal copy finds nothing.
    return it != kept.end() && it->second.kit == kit ? it->second.bytes : nullptr;
}

size_t SlotFileBytes::heldBytes() const
{
    size_t total = 0;
    // No null check is needed, since keep never stores null bytes.
    for (const auto& [slot, entry] : kept)
        total += entry.bytes->getSize();
    return total;
}
