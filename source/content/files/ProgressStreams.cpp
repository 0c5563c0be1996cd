/*
 * Passes bytes through to another stream while reporting progress as a fraction, about once per
 * reportStep. A report that returns false sets halted, after which every write fails and every
 * read gives 0 bytes. Reports built by phase let several steps share one overall scale.
 */
#include "content/files/ProgressStreams.h"

namespace
{
/** Reports come at most once per this many bytes: often enough for a smooth percentage, rarely
    enough to cost nothing. */
constexpr juce::int64 reportStep = 1 << 20;
} // namespace

namespace progressStreams
{
Report phase (const Report& whole, double from, double to)
{
    if (whole == nullptr)
        return {};

    return [whole, from, to] (double fraction)
    {
        // From 0.5 to 0.75, a step's 0.4 is reported as 0.6.
        return whole (from + (to - from) * juce::jlimit (0.0, 1.0, fraction));
    };
}

// Expecting at least 1 byte keeps the division in write from dividing by zero.
Output::Output (juce::OutputStream& destinationToUse, juce::uint64 expectedBytes, Report reportToUse)
    : destination (destinationToUse), expected (juce::jmax ((juce::uint64) 1, expectedBytes)), report (std::move (reportToUse))
{
}

bool Output::write (const void* data, size_t size)
{
    if (halted)
        return false;

    // Counted before the bytes go out, so a report includes the block about to be written.
    written += size;
    if (report != nullptr && written - reportedAt >= (juce::uint64) reportStep)
    {
        reportedAt = written;
        halted = ! report ((double) written / (double) expected);
        if (halted)
            return false;
    }

    return destination.write (data, size);
}

Input::Input (juce::InputStream& sourceToUse, Report reportToUse)
    : source (sourceToUse), report (std::move (reportToUse))
{
}

int Input::read (void* destination, int maxBytes)
{
    if (halted)
        return 0;

    const auto position = source.getPosition();
    if (report != nullptr && position - reportedAt >= reportStep)
    {
        reportedAt = position;
        const auto length = source.getTotalLength();
        // An unknown or zero length reports 0, yet the report can still halt the reading.
        halted = ! report (length > 0 ? (double) position / (double) length : 0.0);
        if (halted)
            return 0;
    }

    return source.read (destination, maxBytes);
}
} // namespace progressStreams
