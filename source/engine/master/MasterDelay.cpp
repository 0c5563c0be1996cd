#include "engine/master/MasterDelay.h"

#include "engine/dsp/DelaySplit.h"
#include "engine/dsp/SilenceFloor.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

void MasterDelay::prepare (double newSampleRate, int rampLength, float send, float feedback, double bpm)
{
    sampleRate = newSampleRate;

    const auto length = (size_t) std::floor (2.0 * sampleRate) + 1;
    lineLeft.assign (length, 0.0f);
    lineRight.assign (length, 0.0f);
    writePosition = fill = 0;
    quietRun = 0;
    asleep = true; // the lines were just emptied

    sendRamp.reset (rampLength);
    sendRamp.setCurrentAndTargetValue (send);
    feedbackRamp.reset (rampLength);
    feedbackRamp.setCurrentAndTargetValue (feedback);
    time = beatDelay (sampleRate, juce::jlimit (20.0, 400.0, bpm));
    timeFade.prepare ((int) std::floor (0.01 * sampleRate));
}

void MasterDelay::reset() noexcept
{
    writePosition = fill = 0;
    timeFade.forget();
}

void MasterDelay::setTargets (float send, float feedback, double tempo) noexcept
{
    sendRamp.setTargetValue (send);
    feedbackRamp.setTargetValue (feedback);

    const auto lineLength = (double) lineLeft.size();
    time = lineLength >= 2.0 ? std::fmin (beatDelay (sampleRate, tempo), lineLength - 2.0) : 0.0;

    // A ramp must move from this sample on.
    if (sendRamp.isSmoothing() || feedbackRamp.isSmoothing())
        asleep = false;
}

void MasterDelay::process (float& left, float& right) noexcept
{
    if (asleep)
    {
        if (left == 0.0f && right == 0.0f)
        {
            skip (1);
            return;
        }
        asleep = false;
    }

    const float send = sendRamp.getNextValue();
    const float feedback = feedbackRamp.getNextValue();
    timeFade.follow (time > 0.0 ? time : 0.0); // never behind the write, nor NaN

    const auto length = (std::uint64_t) lineLeft.size();
    if (length == 0)
        return;

    float dl, dr;
    const bool steady = ! timeFade.isFading() && timeFade.time() == taps.time;
    if (steady && taps.whole > fill)
    {
        // Neither tap reaches back to anything written since the lines were last empty.
        dl = dr = 0.0f;
    }
    else
    {
        auto read = [&] (const std::vector<float>& line, std::uint64_t distance) {
            if (distance == 0 || distance > fill)
                return 0.0f;
            return line[positionBack ((size_t) writePosition, (size_t) length, (size_t) distance)];
        };

        auto tap = [&] (const std::vector<float>& line, double at) {
            const auto split = MasterDelayTaps::at (at);
            return split.between (read (line, split.whole), read (line, split.whole + 1));
        };

        dl = timeFade.read ([&] (double at) { return tap (lineLeft, at); });
        dr = timeFade.read ([&] (double at) { return tap (lineRight, at); });

        // A nearer tap at distance zero reads nothing, so only times past one sample are kept.
        if (timeFade.time() != taps.time && timeFade.time() >= 1.0)
            taps = MasterDelayTaps::at (timeFade.time());
    }

    // Ping-pong: each line feeds the other; the send only scales what comes back.
    const float writtenLeft = dr * feedback + left, writtenRight = dl * feedback + right;
    lineLeft[(size_t) writePosition] = writtenLeft;
    lineRight[(size_t) writePosition] = writtenRight;

    // A whole line's length written under the silence floor leaves nothing worth keeping: the
    // lines count as empty (nothing older than the fill is ever read, so they need no zeroing),
    // and silence then costs nothing until sound comes in.
    quietRun = belowSilenceFloor (writtenLeft) && belowSilenceFloor (writtenRight) ? quietRun + 1 : 0;
    if (quietRun >= length && ! sendRamp.isSmoothing() && ! feedbackRamp.isSmoothing())
    {
        timeFade.forget();
        asleep = true;
    }
    if (++writePosition == length)
        writePosition = 0;
    fill = asleep ? 0 : std::min (fill + 1, length);

    left += dl * send;
    right += dr * send;
}

int MasterDelay::steadyRun (int atMost) const noexcept
{
    // The next sample's follow of the time changes nothing, the split of that time is kept, both
    // taps lie in what the lines hold (which only grows while awake), and neither level ramps.
    const double followed = time > 0.0 ? time : 0.0;
    const bool steady = ! asleep && ! sendRamp.isSmoothing() && ! feedbackRamp.isSmoothing()
                     && ! timeFade.isFading() && timeFade.time() == followed
                     && taps.time == followed && taps.whole < fill;
    return steady ? atMost : 0;
}

void MasterDelay::processSpan (float* left, float* right, int numSamples) noexcept
{
    const auto length = (size_t) lineLeft.size();

    for (int i = 0; i < numSamples;)
    {
        process (left[i], right[i]);
        ++i;

        const int run = steadyRun (numSamples - i);
        if (run == 0)
            continue;

        // The per-sample read above at a steady time, with what cannot change in the run hoisted:
        // both taps lie in what the lines hold, one position apart, so no distance needs checking.
        const float send = sendRamp.getTargetValue(), feedback = feedbackRamp.getTargetValue();
        const auto split = taps;
        float* const linesLeft = lineLeft.data();
        float* const linesRight = lineRight.data();
        auto write = (size_t) writePosition;
        auto quiet = quietRun;

        const int start = i, end = i + run;
        while (i < end)
        {
            // A stretch in which neither the write nor either tap wraps round the line, and no
            // longer than the quiet run still needs to fill a line's length: only its last sample
            // can then put the lines to sleep.
            const auto nearer = positionBack (write, length, (size_t) split.whole);
            const auto farther = nearer == 0 ? length - 1 : nearer - 1;
            const auto untilQuiet = quiet < length ? length - (size_t) quiet : 1;
            const auto stretch = (int) std::min ({ (size_t) (end - i), length - write, length - nearer, length - farther, untilQuiet });

            const float* const nearerLeft = linesLeft + nearer;
            const float* const fartherLeft = linesLeft + farther;
            const float* const nearerRight = linesRight + nearer;
            const float* const fartherRight = linesRight + farther;
            float* const writtenLefts = linesLeft + write;
            float* const writtenRights = linesRight + write;
            float* const outLeft = left + i;
            float* const outRight = right + i;

            for (int j = 0; j < stretch; ++j)
            {
                const float dl = split.between (nearerLeft[j], fartherLeft[j]);
                const float dr = split.between (nearerRight[j], fartherRight[j]);

                const float writtenLeft = dr * feedback + outLeft[j], writtenRight = dl * feedback + outRight[j];
                writtenLefts[j] = writtenLeft;
                writtenRights[j] = writtenRight;
                outLeft[j] += dl * send;
                outRight[j] += dr * send;

                quiet = belowSilenceFloor (writtenLeft) && belowSilenceFloor (writtenRight) ? quiet + 1 : 0;
            }

            i += stretch;
            write += (size_t) stretch;
            if (write == length)
                write = 0;

            if (quiet >= length)
            {
                timeFade.forget();
                asleep = true;
                break;
            }
        }

        fill = asleep ? 0 : std::min (fill + (std::uint64_t) (i - start), (std::uint64_t) length);
        writePosition = write;
        quietRun = quiet;
    }
}

void MasterDelay::skip (std::uint64_t numSamples) noexcept
{
    const auto length = (std::uint64_t) lineLeft.size();
    if (length == 0)
        return;

    // Asleep, the lines count as empty: the write position keeps time, and the fill stays at
    // nothing, so that what they held before they slept is never read.
    jassert (asleep && fill == 0);
    writePosition = (writePosition + numSamples) % length;
}
