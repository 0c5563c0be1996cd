#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Passes every call on to another stream and counts the bytes that reads deliver, so that a
    caller can tell a read that found all its data from one that ran out of file. */
class CountingInputStream final : public juce::InputStream
{
public:
    explicit CountingInputStream (std::unique_ptr<juce::InputStream> sourceStream) : source (std::move (sourceStream)) {}

    /** Bytes delivered by every read so far. */
    juce::int64 delivered() const noexcept { return count; }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }

    int read (void* destination, int maxBytes) override
    {
        const int got = source->read (destination, maxBytes);
        if (got > 0)
            count += got;
        return got;
    }

private:
    std::unique_ptr<juce::InputStream> source;
    juce::int64 count = 0;
};
