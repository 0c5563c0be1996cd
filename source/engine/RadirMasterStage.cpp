#include "Plugin.h"
#include "engine/dsp/Crossfade.h"
#include "engine/dsp/DelaySplit.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/SilenceFloor.h"

#include <algorithm>
#include <cmath>

void Radir::startClick (juce::int64 beat) noexcept
{
    clickPhase = 0.0;
    clickEnvelope = 1.0;
    clickFrequency = (beat & 3) == 0 ? 1800.0 : 1200.0; // the first beat of each bar is higher
}

float Radir::ringClick() noexcept
{
    const auto value = (float) (clickEnvelope * std::sin (clickPhase));
    clickPhase += clickFrequency * juce::MathConstants<double>::twoPi / sampleRate;
    clickEnvelope *= decayFactor (0.008, sampleRate);
    return value;
}

void Radir::processMasterDelay (float& left, float& right) noexcept
{
    if (masterDelayAsleep)
    {
        if (left == 0.0f && right == 0.0f)
        {
            skipMasterDelay (1);
            return;
        }
        masterDelayAsleep = false;
    }

    const float send = delaySend.getNextValue();
    const float feedback = delayFeedback.getNextValue();
    delayTimeFade.follow (delayTime > 0.0 ? delayTime : 0.0); // never behind the write, nor NaN

    const auto length = (juce::uint64) delayLeft.size();
    if (length == 0)
        return;

    float dl, dr;
    const bool steady = ! delayTimeFade.isFading() && delayTimeFade.time() == delayTaps.time;
    if (steady && delayTaps.whole > delayFill)
    {
        // Neither tap reaches back to anything written since the lines were last empty.
        dl = dr = 0.0f;
    }
    else
    {
        auto read = [&] (const std::vector<float>& line, juce::uint64 distance) {
            if (distance == 0 || distance > delayFill)
                return 0.0f;
            return line[positionBack ((size_t) delayWrite, (size_t) length, (size_t) distance)];
        };

        auto tap = [&] (const std::vector<float>& line, double time) {
            const auto taps = MasterDelayTaps::at (time);
            return taps.between (read (line, taps.whole), read (line, taps.whole + 1));
        };

        dl = delayTimeFade.read ([&] (double at) { return tap (delayLeft, at); });
        dr = delayTimeFade.read ([&] (double at) { return tap (delayRight, at); });

        // A nearer tap at distance zero reads nothing, so only times past one sample are kept.
        if (delayTimeFade.time() != delayTaps.time && delayTimeFade.time() >= 1.0)
            delayTaps = MasterDelayTaps::at (delayTimeFade.time());
    }

    // Ping-pong: each line feeds the other; the send only scales what comes back.
    const float writtenLeft = dr * feedback + left, writtenRight = dl * feedback + right;
    delayLeft[(size_t) delayWrite] = writtenLeft;
    delayRight[(size_t) delayWrite] = writtenRight;

    // A whole line's length written under the silence floor leaves nothing worth keeping: the
    // lines count as empty (nothing older than the fill is ever read, so they need no zeroing),
    // and silence then costs nothing until sound comes in.
    delayQuietRun = belowSilenceFloor (writtenLeft) && belowSilenceFloor (writtenRight) ? delayQuietRun + 1 : 0;
    if (delayQuietRun >= length && ! delaySend.isSmoothing() && ! delayFeedback.isSmoothing())
    {
        delayTimeFade.forget();
        masterDelayAsleep = true;
    }
    if (++delayWrite == length)
        delayWrite = 0;
    delayFill = masterDelayAsleep ? 0 : std::min (delayFill + 1, length);

    left += dl * send;
    right += dr * send;
}

int Radir::steadyMasterDelayRun (int atMost) const noexcept
{
    // The next sample's follow of the time changes nothing, the split of that time is kept, both
    // taps lie in what the lines hold (which only grows while awake), and neither level ramps.
    const double followed = delayTime > 0.0 ? delayTime : 0.0;
    const bool steady = ! masterDelayAsleep && ! delaySend.isSmoothing() && ! delayFeedback.isSmoothing()
                     && ! delayTimeFade.isFading() && delayTimeFade.time() == followed
                     && delayTaps.time == followed && delayTaps.whole < delayFill;
    return steady ? atMost : 0;
}

void Radir::processMasterDelaySpan (float* left, float* right, int numSamples) noexcept
{
    const auto length = (size_t) delayLeft.size();

    for (int i = 0; i < numSamples;)
    {
        processMasterDelay (left[i], right[i]);
        ++i;

        const int run = steadyMasterDelayRun (numSamples - i);
        if (run == 0)
            continue;

        // The per-sample read above at a steady time, with what cannot change in the run hoisted:
        // both taps lie in what the lines hold, one position apart, so no distance needs checking.
        const float send = delaySend.getTargetValue(), feedback = delayFeedback.getTargetValue();
        const auto taps = delayTaps;
        float* const lineLeft = delayLeft.data();
        float* const lineRight = delayRight.data();
        auto write = (size_t) delayWrite;
        auto quietRun = delayQuietRun;

        const int start = i, end = i + run;
        for (; i < end; ++i)
        {
            const auto nearer = positionBack (write, length, (size_t) taps.whole);
            const auto farther = nearer == 0 ? length - 1 : nearer - 1;
            const float dl = taps.between (lineLeft[nearer], lineLeft[farther]);
            const float dr = taps.between (lineRight[nearer], lineRight[farther]);

            const float writtenLeft = dr * feedback + left[i], writtenRight = dl * feedback + right[i];
            lineLeft[write] = writtenLeft;
            lineRight[write] = writtenRight;
            left[i] += dl * send;
            right[i] += dr * send;

            quietRun = belowSilenceFloor (writtenLeft) && belowSilenceFloor (writtenRight) ? quietRun + 1 : 0;
            if (++write == length)
                write = 0;

            if (quietRun >= length)
            {
                delayTimeFade.forget();
                masterDelayAsleep = true;
                ++i;
                break;
            }
        }

        delayFill = masterDelayAsleep ? 0 : std::min (delayFill + (juce::uint64) (i - start), (juce::uint64) length);
        delayWrite = write;
        delayQuietRun = quietRun;
    }
}

void Radir::skipMasterDelay (juce::uint64 numSamples) noexcept
{
    const auto length = (juce::uint64) delayLeft.size();
    if (length == 0)
        return;

    // Asleep, the lines count as empty: the write position keeps time, and the fill stays at
    // nothing, so that what they held before they slept is never read.
    jassert (masterDelayAsleep && delayFill == 0);
    delayWrite = (delayWrite + numSamples) % length;
}

void Radir::fadeOutput (float& left, float& right) noexcept
{
    if (outputFadePending)
    {
        outputFadeFrom[0] = lastOutput[0];
        outputFadeFrom[1] = lastOutput[1];
        outputFadeRemaining = declickSamples;
        outputFadePending = false;
    }

    if (outputFadeRemaining > 0)
    {
        left = crossfade (left, outputFadeFrom[0], outputFadeRemaining, declickSamples);
        right = crossfade (right, outputFadeFrom[1], outputFadeRemaining, declickSamples);
        --outputFadeRemaining;
    }
}
