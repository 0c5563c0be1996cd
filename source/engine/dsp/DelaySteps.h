#pragma once

#include "engine/dsp/DelaySplit.h"

#include <algorithm>

#include <cstddef>
#include <vector>

/** The storage of the delay lines: `lines` circular lines of equal length, written together one
    sample each per step, the samples of a step side by side. A single line is a DelayLine, eight
    are a reverb's tank (DelayBank).

    The storage counts how many steps were written since it was last emptied; whatever lies further
    back than that reads as silence. Emptying therefore only resets two counters: a line switched
    off and on again never replays what it held, and no samples need zeroing on the audio thread.

    Step p is kept at step p + 1 of the buffer and step 0 repeats the last step, so the step before
    any read lies just below it, with no wrap to check. */
template <std::size_t lines>
class DelaySteps
{
public:
    /** Sizes every line to `length` zeroed samples and empties them; the only call that allocates. */
    void allocate (std::size_t newLength)
    {
        length = newLength;
        buffer.assign ((length + 1 + prefetchDistance) * lines, 0.0f);
        clear();
    }

    /** Forgets everything written so far, without allocating or zeroing. */
    void clear() noexcept
    {
        writePosition = 0;
        filled = 0;
    }

    std::size_t size() const noexcept { return length; }
    std::size_t fill() const noexcept { return filled; }
    std::size_t position() const noexcept { return writePosition; }

    /** A write position and fill: the storage's own, or where they will stand after more writes. */
    struct Cursor
    {
        std::size_t position, filled;

        /** The storage's reachesBeyondFill, seen from here. */
        bool reachesBeyondFill (int whole) const noexcept { return (std::size_t) whole >= filled; }
    };

    Cursor now() const noexcept { return { writePosition, filled }; }

    /** Where the position and fill will stand once `ahead` more steps are written (ahead at most
        the length). */
    Cursor after (std::size_t ahead) const noexcept
    {
        const std::size_t position = writePosition + ahead;
        return { position >= length ? position - length : position, std::min (filled + ahead, length) };
    }

    /** The buffer, the repeated last step first. */
    const float* data() const noexcept { return buffer.data(); }

    /** Writes one step: sample k to line k. */
    void push (const float* samples) noexcept
    {
        float* step = buffer.data() + (writePosition + 1) * lines;
        for (std::size_t k = 0; k < lines; ++k)
            step[k] = samples[k];
        if (++writePosition == length)
        {
            for (std::size_t k = 0; k < lines; ++k)
                buffer[k] = samples[k];
            writePosition = 0;
        }
        if (filled < length)
            ++filled;
    }

    /** Line k's sample written `distance` steps ago (1 = the latest), or silence beyond the fill.
        `distance` lies in 1..size(). */
    float back (std::size_t distance, std::size_t k = 0) const noexcept { return back (now(), distance, k); }

    /** The same, seen from a cursor. */
    float back (const Cursor& at, std::size_t distance, std::size_t k) const noexcept
    {
        if (at.filled < distance)
            return 0.0f;
        return buffer[(positionBack (at.position, length, distance) + 1) * lines + k];
    }

    /** A read `whole` steps back interpolates towards the step before it; both lie within what was
        written since the storage was emptied unless this holds. Before the lines wrap, the write
        position equals the fill, so a read within it needs no wrap either. */
    bool reachesBeyondFill (int whole) const noexcept { return now().reachesBeyondFill (whole); }

    /** Line k between the step at `stepPosition` and the one written just before it. */
    float interpolated (std::size_t stepPosition, float fraction, std::size_t k = 0) const noexcept
    {
        const float* at = buffer.data() + stepPosition * lines + k;

        // The read point advances one step per step through data written long ago, usually out of
        // cache by now; fetching a little ahead (into padding at the end) hides that latency.
        __builtin_prefetch (at + prefetchDistance * lines);

        const float a = at[lines];
        return a + fraction * (at[0] - a);
    }

private:
    static constexpr std::size_t prefetchDistance = 32;

    std::vector<float> buffer; // the repeated last step, the steps, then prefetch padding
    std::size_t length = 0, writePosition = 0, filled = 0;
};
