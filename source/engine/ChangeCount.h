#pragma once

#include <atomic>
#include <cstdint>

/** How many times a group of parameters has changed. The parameter tree raises it after it has
    stored a new value of the group; the audio thread reads it once per block, and reads the
    group's values only when it moved. Lock-free on both sides. */
class ChangeCount
{
public:
    /** After the new value is stored: a reader that sees the raised count also sees the value. */
    void raise() noexcept { count.fetch_add (1, std::memory_order_release); }

    std::uint32_t current() const noexcept { return count.load (std::memory_order_acquire); }

    /** What a reader last saw of a count; a fresh or forgotten one has seen nothing. */
    struct Seen
    {
        std::uint32_t count = 0;
        bool known = false;

        /** True when the count moved since it was last seen (or nothing was seen): the group's
            values must then be read, after this call, so that a change made while they are read
            moves the count again for the next block. */
        bool moved (const ChangeCount& changes) noexcept
        {
            const auto now = changes.current();
            const bool moved = ! known || now != count;
            count = now;
            known = true;
            return moved;
        }

        void forget() noexcept { known = false; }
    };

private:
    std::atomic<std::uint32_t> count { 0 };
};
