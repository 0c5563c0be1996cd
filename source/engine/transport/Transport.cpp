/*
 * Keeps the playing position and drops held-back hits once they no longer fit it. A new clock
 * source, step grid, humanize switch or pattern generation, or a host jump, empties the slots that
 * holdBack fills and firePendingHits drains. Within a block followPattern has to run before
 * followHumanizeAndHost, because it compares the host with the position expected from the block
 * before, which the latter overwrites. A lastStepIndex of -1 makes enterStep accept whichever
 * non-negative step comes next.
 */
#include "engine/transport/Transport.h"

#include "engine/sequencer/Humanize.h"
#include "engine/sequencer/SwingGrid.h"

#include <cmath>

void Transport::prepare (PatternGeometry geometry) noexcept
{
    dropPendingHits();
    humanizeSeed = humanizeStartSeed;
    hostWasPlaying = false;

    startPractice();
    clickBeat = noBeat;

    rewind();
    wasRunning = false;

    barSteps = geometry.stepsPerBar;
    length = geometry.length;
    lastClockSource = 0;
}

void Transport::reset() noexcept
{
    dropPendingHits();
    humanizeSeed = humanizeStartSeed;
    rewind();
}

void Transport::rewind() noexcept
{
    // The compensation is the rounding error of the old sum; kept, it would shift the new position
    // at the next advanceClock.
    clockPosition = clockCompensation = 0.0;
    lastStepIndex = -1;
}

void Transport::jumpTo (double position) noexcept
{
    dropPendingHits();
    clockPosition = position;
    clockCompensation = 0.0;
    lastStepIndex = -1;
}

void Transport::countIn (int bars) noexcept
{
    // A bar is four quarter notes here, so two bars start the clock at -8.
    clockPosition = -4.0 * bars;
    clockCompensation = 0.0;
    lastStepIndex = -1;
}

int Transport::followPattern (const BlockTransport& t, bool& gridChanged) noexcept
{
    gridChanged = false;
    int step = -1;

    // A change of length or resolution while playing continues from the matching step instead
    // of restarting.
    auto resynchronise = [&] {
        if (! wasRunning)
            return;

        double p = 0.0;
        bool usable = false;
        if (t.hostClock)
        {
            if (hostWasPlaying && std::abs (t.hostPosition - expectedHostPosition) <= 2.0 * t.beatsPerSample)
            {
                // Looking one sample back finds the step already played, so a step that begins
                // exactly at this sample still counts as new in enterStep.
                p = t.hostPosition - t.beatsPerSample;
                usable = true;
            }
        }
        else if (clockPosition >= 0.0)
        {
            if (t.length / t.stepsPerBar != length / barSteps)
            {
                const double oldBeats = length * 4.0 / barSteps;
                const double newBeats = t.length * 4.0 / t.stepsPerBar;
                // Folding by the old pattern first keeps the place that was playing: going from 32
                // to 16 steps at 16 per bar, position 21 becomes 5 of 8 beats, then 1 of 4.
                clockPosition = std::fmod (std::fmod (clockPosition, oldBeats), newBeats);
                clockCompensation = 0.0;
                // Takes the beat of the sample before, so a beat starting right here still clicks.
                clickBeat = (juce::int64) std::floor (clockPosition - t.beatsPerSample + 1e-9);
            }
            p = clockPosition - t.beatsPerSample;
            usable = p >= 0.0;
        }

        if (usable)
        {
            lastStepIndex = swingGrid::stepAt (p, t.stepsPerBar, t.swing);
            step = swingGrid::wrap (lastStepIndex, t.length);
        }
    };

    if (t.source != lastClockSource)
    {
        dropPendingHits();
        lastStepIndex = -1;
    }
    else if (t.stepsPerBar != barSteps)
    {
        dropPendingHits();
        gridChanged = true;
        if (t.running)
            resynchronise();
    }
    else if (t.length != length && t.running)
    {
        resynchronise();
    }

    lastClockSource = t.source;
    // The shape is noted only now because resynchronise needs the old one to fold the clock.
    barSteps = t.stepsPerBar;
    length = t.length;
    return step;
}

void Transport::followHumanizeAndHost (const BlockTransport& t, bool humanize, float velocityAmount, double maxDelay,
                                       int patternGeneration) noexcept
{
    if (humanize != humanizeOn)
        dropPendingHits();
    humanizeOn = humanize;
    humanizeVelocity = velocityAmount;
    humanizeMaxDelay = maxDelay;

    if (patternGeneration != seenGeneration)
    {
        dropPendingHits(); // the pattern was replaced
        seenGeneration = patternGeneration;
    }

    if (t.hostClock)
    {
        if (hostWasPlaying && std::abs (t.hostPosition - expectedHostPosition) > 2.0 * t.beatsPerSample)
            dropPendingHits(); // the host jumped
        hostWasPlaying = t.running;
    }
    else
    {
        hostWasPlaying = false;
    }
    expectedHostPosition = t.hostPosition + t.numSamples * t.beatsPerSample;
}

bool Transport::stop() noexcept
{
    const bool stops = wasRunning;
    if (stops)
    {
        dropPendingHits();
        rewind();
    }
    wasRunning = false;
    return stops;
}

void Transport::restart() noexcept
{
    dropPendingHits();
    humanizeSeed = humanizeStartSeed;
    clickBeat = noBeat;
}

void Transport::holdBack (int voice, int step, float velocity, float pitch, float gate) noexcept
{
    const double r1 = unitDraw (xorshift32 (humanizeSeed));
    const auto delay = (juce::int64) std::llround (r1 * humanizeMaxDelay);
    const float r2 = unitDraw (xorshift32 (humanizeSeed));

    auto& slot = pendingHits[voice];
    // With a maximum delay of 480 samples, a draw of 0.25 makes the hit due 120 samples from now.
    // A newer hit of the same voice overwrites one still waiting.
    slot.due = samples + delay;
    slot.step = step;
    slot.velocity = humanize::velocity (velocity, r2, humanizeVelocity);
    slot.pitch = pitch;
    slot.gate = gate;
    nextPendingDue = std::min (nextPendingDue, slot.due);
}

void Transport::dropPendingHits() noexcept
{
    for (auto& slot : pendingHits)
        slot.due = PendingHit::empty;
    // firePendingHits tests this before it looks at the slots, so both are cleared together.
    nextPendingDue = PendingHit::empty;
}
