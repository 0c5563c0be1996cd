#pragma once

#include "engine/MachineSize.h"
#include "engine/dsp/Xorshift32.h"
#include "engine/sequencer/PatternGeometry.h"
#include "engine/transport/BlockTransport.h"
#include "engine/transport/PendingHit.h"

#include <juce_core/juce_core.h>

#include <limits>

/** What keeps musical time on the audio thread: the sample clock, the internal clock and the step
    it last played, the pattern shape and clock source it last followed, the host's expected
    position, the chance and humanize draws with the hits humanize holds back, and the click's
    beats. It decides nothing about voices: the processor starts the hits it hands back.
    Audio thread only (prepare while no block runs). */
class Transport
{
public:
    /** The click's beat before any beat has started. */
    static constexpr juce::int64 noBeat = std::numeric_limits<juce::int64>::min();
    /** Where the humanize draws start again at every transport start and engine reset. */
    static constexpr juce::uint32 humanizeStartSeed = 0x68756d61;
    /** Where the step chance draws start. */
    static constexpr juce::uint32 chanceStartSeed = 0x5A756E74;

    /** Stopped at the start, following the given pattern shape from the internal clock, with no
        hit held back and neither the click nor the host remembered. The sample clock and the
        chance draws go on. */
    void prepare (PatternGeometry geometry) noexcept;

    /** The engine reset: no hit held back, the humanize draws from their start, the clock at the
        start with no step played. */
    void reset() noexcept;

    //==============================================================================
    // The sample clock: samples rendered since construction.
    juce::int64 sampleClock() const noexcept { return samples; }
    void advanceSamples (int numSamples) noexcept { samples += numSamples; }
    void setSampleClock (juce::int64 sample) noexcept { samples = sample; }

    //==============================================================================
    // The internal clock, in quarter notes from step 0 (negative while counting in).
    double clock() const noexcept { return clockPosition; }

    /** Kahan summation of the internal clock, so hours of playing keep sample-exact steps. */
    void advanceClock (double increment) noexcept
    {
        const double y = increment - clockCompensation;
        const double t = clockPosition + y;
        clockCompensation = (t - clockPosition) - y;
        clockPosition = t;
    }

    /** Moves the clock to a step's start: nothing held back, and the step there plays at the
        first sample that runs. */
    void jumpTo (double position) noexcept;

    /** Starts the clock the given bars before step 0. */
    void countIn (int bars) noexcept;

    /** True (and noted) when the step differs from the one played last. */
    bool enterStep (juce::int64 step) noexcept
    {
        if (step == lastStepIndex)
            return false;
        lastStepIndex = step;
        return true;
    }

    //==============================================================================
    // Following the block's transport.
    /** The pattern shape and clock source this block plays: a new source or resolution drops
        what humanize holds back; a new length or resolution while playing continues from the
        matching step, whose index it returns (otherwise -1). gridChanged tells that the
        resolution changed. */
    int followPattern (const BlockTransport&, bool& gridChanged) noexcept;

    int stepsPerBar() const noexcept { return barSteps; }
    int patternLength() const noexcept { return length; }

    /** Reads the humanize settings and notes where the host should be next block; a change of
        humanize, a replaced pattern or a host that jumped drops what humanize holds back. */
    void followHumanizeAndHost (const BlockTransport&, bool humanize, float velocityAmount, double maxDelay,
                                int patternGeneration) noexcept;

    /** Notes a running block; true when the transport was stopped before it. */
    bool run() noexcept
    {
        const bool starts = ! wasRunning;
        wasRunning = true;
        return starts;
    }

    /** Notes a stopped block; true when it was running, which drops what humanize holds back and
        returns the clock to the start. */
    bool stop() noexcept;

    /** The transport starts: nothing held back, the humanize draws and the click from their start. */
    void restart() noexcept;

    //==============================================================================
    // Chance and humanize
    /** The next step chance draw, in 0..1. */
    float chanceDraw() noexcept { return unitDraw (xorshift32 (chanceSeed)); }

    bool humanizing() const noexcept { return humanizeOn; }

    /** Holds a hit of the step back by a humanize draw, its velocity moved by another. */
    void holdBack (int voice, int step, float velocity, float pitch, float gate) noexcept;

    /** Forgets every hit held back. */
    void dropPendingHits() noexcept;

    bool hasPendingHits() const noexcept { return nextPendingDue != PendingHit::empty; }

    /** Samples from now to the earliest held-back hit; only while hasPendingHits. */
    juce::int64 samplesToNextPendingHit() const noexcept { return nextPendingDue - samples; }

    /** Hands every held-back hit that is due to fire (voice, hit) and forgets it. */
    template <typename Fire>
    void firePendingHits (Fire&& fire) noexcept
    {
        if (samples < nextPendingDue)
            return;

        nextPendingDue = PendingHit::empty;
        for (int v = 0; v < numVoices; ++v)
        {
            auto& slot = pendingHits[v];
            if (slot.due == PendingHit::empty)
                continue;

            if (slot.due <= samples)
            {
                fire (v, slot);
                slot.due = PendingHit::empty;
            }
            else
            {
                nextPendingDue = std::min (nextPendingDue, slot.due);
            }
        }
    }

    //==============================================================================
    // The click's beats
    /** True (and noted) when the running transport's beat differs from the one clicked last. */
    bool enterClickBeat (juce::int64 beat) noexcept
    {
        if (beat == clickBeat)
            return false;
        clickBeat = beat;
        return true;
    }

    /** The next beat the running transport meets clicks, whichever it is. */
    void forgetClickBeat() noexcept { clickBeat = noBeat; }

    /** The stopped transport's practice click starts from its first beat. */
    void startPractice() noexcept
    {
        practicePosition = 0.0;
        practiceBeat = noBeat;
    }

    double practiceClock() const noexcept { return practicePosition; }

    /** True (and noted) when the practice click's beat differs from the one clicked last. */
    bool enterPracticeBeat (juce::int64 beat) noexcept
    {
        if (beat == practiceBeat)
            return false;
        practiceBeat = beat;
        return true;
    }

    /** Moves the practice click on, sample by sample as the control would have. */
    void advancePractice (double beatsPerSample, int numSamples) noexcept
    {
        for (int k = 0; k < numSamples; ++k)
            practicePosition += beatsPerSample;
    }

private:
    juce::int64 samples = 0;

    double clockPosition = 0.0, clockCompensation = 0.0;
    juce::int64 lastStepIndex = -1;
    int barSteps = 16, length = 16;
    int lastClockSource = 0;
    bool wasRunning = false;
    double expectedHostPosition = 0.0;
    bool hostWasPlaying = false;

    juce::uint32 chanceSeed = chanceStartSeed;
    PendingHit pendingHits[numVoices] {};
    juce::int64 nextPendingDue = PendingHit::empty;
    juce::uint32 humanizeSeed = humanizeStartSeed;
    bool humanizeOn = false;
    double humanizeMaxDelay = 0.0;
    float humanizeVelocity = 0.0f;
    int seenGeneration = 0;

    double practicePosition = 0.0;
    juce::int64 practiceBeat = noBeat;
    juce::int64 clickBeat = noBeat;

    /** The clock at the start with no step played. */
    void rewind() noexcept;
};
