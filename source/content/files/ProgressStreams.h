#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Streams that pass their bytes through and tell a long file operation how far it has come, and
    that stop passing bytes once it is told to stop. A reader then meets the end of its data and a
    writer a failed write, so the operation ends by its own failure paths, removing what it made.
*/
namespace progressStreams
{
/** Fraction done, 0 to 1; false once the work should stop. */
using Report = std::function<bool (double fraction)>;

/** The report of one phase of a job that spans [from, to] of the whole; an empty report stays empty. */
Report phase (const Report& whole, double from, double to);

/** Forwards everything written to the destination and reports the bytes written against the
    expected total; after a report says stop, writes fail and nothing more arrives. */
class Output : public juce::OutputStream
{
public:
    Output (juce::OutputStream& destination, juce::uint64 expectedBytes, Report report);

    bool stopped() const noexcept { return halted; }

    void flush() override { destination.flush(); }
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return (juce::int64) written; }
    bool write (const void* data, size_t size) override;

private:
    juce::OutputStream& destination;
    const juce::uint64 expected;
    const Report report;
    juce::uint64 written = 0, reportedAt = 0;
    bool halted = false;
};

/** Reads the source and reports its position against its length; after a report says stop, reads
    return nothing (the end of the data). */
class Input : public juce::InputStream
{
public:
    Input (juce::InputStream& source, Report report);

    bool stopped() const noexcept { return halted; }

    juce::int64 getTotalLength() override { return source.getTotalLength(); }
    bool isExhausted() override { return halted || source.isExhausted(); }
    int read (void* destination, int maxBytes) override;
    juce::int64 getPosition() override { return source.getPosition(); }
    bool setPosition (juce::int64 position) override { return source.setPosition (position); }

private:
    juce::InputStream& source;
    const Report report;
    juce::int64 reportedAt = 0;
    bool halted = false;
};
} // namespace progressStreams
