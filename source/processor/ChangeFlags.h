#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

/** One flag per index, raised from any thread without a lock or an allocation and taken, all at
    once, by a single consumer thread.

    The consumer pays for what was raised, not for the number of indices: while nothing is raised,
    taking costs one atomic exchange. A flag raised while the consumer takes is either taken in
    the same round or stays raised for the next one; none is lost. */
class ChangeFlags
{
public:
    explicit ChangeFlags (std::size_t count);

    std::size_t size() const noexcept { return count; }

    /** Any thread, the audio thread included. Indices out of range are ignored. */
    void raise (std::size_t index) noexcept;

    /** The consumer's thread only: clears every raised flag and calls take (index) for each, in
        ascending order. */
    template <typename Take>
    void takeEach (Take&& take)
    {
        if (! anyRaised.exchange (false, std::memory_order_acquire))
            return;

        for (std::size_t word = 0; word < wordCount; ++word)
        {
            auto bits = words[word].exchange (0, std::memory_order_acquire);
            while (bits != 0)
            {
                const auto bit = (std::size_t) __builtin_ctzll (bits);
                bits &= bits - 1;
                take (word * bitsPerWord + bit);
            }
        }
    }

private:
    static constexpr std::size_t bitsPerWord = 64;

    const std::size_t count, wordCount;
    std::unique_ptr<std::atomic<std::uint64_t>[]> words;
    std::atomic<bool> anyRaised { false };
};
