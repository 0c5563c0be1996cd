#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

/** Hands immutable records from one writer at a time to the audio thread, which never locks,
    allocates or frees.

    The writer swaps a new record into `published` and frees every retired record except the one
    the audio thread has marked in use. The audio thread marks the published record in use and
    confirms that it is still the published one before it touches it.

    Why a record is never freed while in use: the writer exchanges `published` before it reads
    `inUse`, and the audio thread writes `inUse` before it reads `published` again. All four are
    sequentially consistent, so either the writer sees the mark and keeps the record, or the
    audio thread sees the newer record and takes that one instead.

    Writer side (publish, collect, current): callers serialise it themselves. Reader side
    (acquire, release, held): the audio thread only, or a thread that runs while no block does. */
template <typename Record>
class HandOver
{
public:
    explicit HandOver (std::unique_ptr<Record> initial)
        : newest (std::move (initial)), published (newest.get())
    {
        // At most one record stays retired after a collection, so publishing never has to grow
        // the list (and cannot fail) between the exchange and the retirement.
        retired.reserve (2);
    }

    HandOver (const HandOver&) = delete;
    HandOver& operator= (const HandOver&) = delete;

    /** The newest record; the writer's view, which may be ahead of what the audio thread plays. */
    const Record& current() const noexcept { return *newest; }

    /** Makes the record the newest one, hands it to the audio thread and frees what it can. */
    void publish (std::unique_ptr<Record> record)
    {
        auto previous = std::move (newest);
        newest = std::move (record);
        published.exchange (newest.get(), std::memory_order_seq_cst);
        retired.push_back (std::move (previous));
        collect();
    }

    /** Frees every retired record except the one the audio thread holds. */
    void collect()
    {
        const Record* held = inUse.load (std::memory_order_seq_cst);
        retired.erase (std::remove_if (retired.begin(), retired.end(),
                                       [held] (const std::unique_ptr<Record>& r) { return r.get() != held; }),
                       retired.end());
    }

    /** How many replaced records are still kept because the audio thread may hold them. */
    size_t retiredCount() const noexcept { return retired.size(); }

    /** Takes the newest published record for the current block. */
    const Record* acquire() noexcept
    {
        for (;;)
        {
            Record* candidate = published.load (std::memory_order_seq_cst);
            inUse.exchange (candidate, std::memory_order_seq_cst);

            if (published.load (std::memory_order_seq_cst) == candidate)
                return acquired = candidate;
        }
    }

    /** Ends the block: the writer may free the record from now on. */
    void release() noexcept
    {
        acquired = nullptr;
        inUse.store (nullptr, std::memory_order_seq_cst);
    }

    /** The record taken by the last acquire, null after release. */
    const Record* held() const noexcept { return acquired; }

private:
    std::unique_ptr<Record> newest;
    std::vector<std::unique_ptr<Record>> retired;
    std::atomic<Record*> published;
    std::atomic<Record*> inUse { nullptr };

    // Touched by the reader side only.
    const Record* acquired = nullptr;
};
