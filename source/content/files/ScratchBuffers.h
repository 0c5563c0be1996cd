#pragma once

#include "content/formats/ReadOnlyBytes.h"

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

/** Memory lent to the pieces of one list of jobs and given back as each ends, so that a thread
    writing a preset's binary form (megabytes) writes into memory an earlier preset already grew,
    instead of growing fresh memory step by step for every preset. In a host whose heap has long
    been in use, every step of growing is a search of the heap, and fresh memory is paid for a page
    at a time, which leaves the other threads waiting on the process's memory map.

    Buffers are lent and given back on any threads; they are freed with this. */
class ScratchBuffers
{
public:
    ScratchBuffers() = default;

    /** An output stream into a lent buffer, empty at first, which goes back when this ends. */
    class Lease final : public juce::OutputStream
    {
    public:
        explicit Lease (ScratchBuffers& lender);
        ~Lease() override;

        /** What was written so far, valid until more is written or this ends. */
        ReadOnlyBytes written() const noexcept { return { buffer.data(), buffer.size() }; }

        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) buffer.size(); }
        bool write (const void* data, size_t size) override;

    private:
        ScratchBuffers& lender;
        std::vector<char> buffer;

        JUCE_DECLARE_NON_COPYABLE (Lease)
    };

private:
    std::mutex lock;
    std::vector<std::vector<char>> spare;

    JUCE_DECLARE_NON_COPYABLE (ScratchBuffers)
};
