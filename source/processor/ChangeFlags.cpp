#include "processor/ChangeFlags.h"

ChangeFlags::ChangeFlags (std::size_t countIn)
    : count (countIn), wordCount ((countIn + bitsPerWord - 1) / bitsPerWord),
      words (std::make_unique<std::atomic<std::uint64_t>[]> (wordCount))
{
    for (std::size_t word = 0; word < wordCount; ++word)
        words[word].store (0, std::memory_order_relaxed);
}

void ChangeFlags::raise (std::size_t index) noexcept
{
    if (index >= count)
        return;

    // The flag first, then the summary: a consumer that sees the summary also finds the flag.
    words[index / bitsPerWord].fetch_or (std::uint64_t { 1 } << (index % bitsPerWord), std::memory_order_release);
    anyRaised.store (true, std::memory_order_release);
}
