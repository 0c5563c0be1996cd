#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** Bytes read where they lie, held by someone else: a block's contents, or the written part of
    memory that is used again for one preset after another. Valid only while their holder keeps
    them. */
class ReadOnlyBytes
{
public:
    ReadOnlyBytes (const juce::MemoryBlock& block) noexcept // NOLINT: a block is read as its bytes
        : ReadOnlyBytes (block.getData(), block.getSize())
    {
    }

    ReadOnlyBytes (const void* dataToRead, size_t sizeInBytes) noexcept
        : data (dataToRead), size (sizeInBytes)
    {
    }

    const void* getData() const noexcept { return data; }
    size_t getSize() const noexcept { return size; }

private:
    const void* data;
    size_t size;
};
