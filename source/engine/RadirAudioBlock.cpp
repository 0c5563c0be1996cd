/*
 * Prepares the engine for playback, then turns each host block into sound. A block first takes in
 * settings and requests, works out its timing and applies resets, and only then renders. Rendering
 * cuts the block into spans at the samples where control may act: a MIDI event, a beat or step, a
 * delayed hit or a practice click. Control acts on a span's first sample, then the voices and the
 * master stage run to its end.
 */
#include "engine/RadirBlockVoice.h"

#include "engine/sequencer/ClockLookahead.h"
#include "engine/sequencer/PatternGeometry.h"
#include "engine/sequencer/SwingGrid.h"

#include <cmath>

void Radir::prepareToPlay (double newSampleRate, int)
{
    stopPreview();
    sampleRate = newSampleRate;

    const double bpm = load (bpmValue);
    drumVoices.prepare (sampleRate);
    configureModulation (bpm, true);

    practiceClick = false;
    editAudition = -1;
    countInBeats = 0;
    recording.prepare();

    effects.prepare (sampleRate, load (bpmValue));
    sampling.prepare();

    transport.prepare (PatternGeometry::of (load (resolutionValue), load (barsValue)));
    currentStep = -1;
    transportStep = 0;
    stepCommand = 0;
    triggerStepRequest = false;

    readControls();
    for (int v = 0; v < numVoices; ++v)
        targetControls (v, true);

    // Must follow the preparation of the voices, whose declick length the master stage shares.
    master.prepare (sampleRate, drumVoices.declickSamples(), load (masterValue), load (delayValue), load (feedbackValue), bpm);

    prepareSampleSet();
}

//==============================================================================
void Radir::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    acquirePreviewPacket();
    // Also silences channels past the second, which rendering never writes.
    buffer.clear();

    recording.followGeneration (patternGeneration.load());
    const bool recordArmed = followRecordArming();

    acquireSoundSets();
    readControls();
    BlockVoice blockVoices[numVoices];
    prepareBlockVoices (blockVoices);

    auto timing = readTransport (buffer.getNumSamples(), recordArmed);
    clockSource = timing.source;
    configureEffects (timing.tempo, false);
    for (int v = 0; v < numVoices; ++v)
        blockVoices[v].crushAhead = crushAhead (v);
    configureModulation (timing.tempo, false);
    hostBpm = (float) timing.tempo;

    followPatternChanges (timing);
    followHumanizeAndHost (timing);

    // Each exchange reads and clears its flag in one step, so a request made meanwhile waits for
    // the next block. Both are taken before the test below, as a short-circuited "or" would leave
    // the second one pending.
    timing.kitWasReset = kitReset.exchange (false);
    timing.transportWasReset = transportReset.exchange (false);
    if (timing.kitWasReset || timing.transportWasReset)
        resetEngine();

    applyRunState (timing);
    clampStepCursor (timing.length);
    takeStepCommand (timing);
    startTransport (timing);
    takeLiveRequests (timing);
    setMasterTargets (timing.tempo);

    renderSamples (buffer, midi, timing, blockVoices);

    midi.clear();
    // Comes last because rendering may still read the sources acquired at the block's start. A
    // silent block gets here too, since it returns only from renderSamples.
    releaseSoundSources();
}

bool Radir::followRecordArming() noexcept
{
    if (stepEntryChanged.exchange (false))
        recording.restartTake();

    // A take starts on the rising edge of "record".
    const bool armed = isOn (recordValue);
    recording.followArming (armed, padsOpen.load() && ! overdub.load());
    return armed;
}

void Radir::prepareBlockVoices (BlockVoice* blockVoices) noexcept
{
    prepareBlockSamples (blockVoices);

    for (int v = 0; v < numVoices; ++v)
    {
        // New targets may start a ramp, so this comes before the ramping flag is read below.
        targetControls (v, false);

        auto& block = blockVoices[v];
        const float* snapshot = drumVoices.snapshot (v);
        block.synth = isOn (snapshot[sfSynth]);
        block.wave = choiceIndex (snapshot[sfWave], 4);
        block.filterMode = choiceIndex (snapshot[sfFilterMode], 3);
        // A model that is on gives at least 1, which leaves 0 to mean off.
        block.model = isOn (snapshot[sfModel]) ? juce::jmax (1, choiceIndex (snapshot[sfModel], 4)) : 0;
        block.sampleMode = inSampleMode (v);
        block.ramping = drumVoices.controls (v).isRamping();
    }
}

void Radir::setMasterTargets (double tempo) noexcept
{
    master.setTargets (load (masterValue), load (delayValue), load (feedbackValue), tempo);
}

void Radir::renderSamples (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, const BlockTransport& t,
                           BlockVoice* blockVoices) noexcept
{
    const bool practice = ! t.running && t.metronome;
    const float clickLevel = load (clickLevelValue);
    float* outLeft = buffer.getWritePointer (0);
    float* outRight = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    if (blockIsSilent (midi, t, blockVoices))
    {
        skipSilentBlock (t.numSamples); // the buffer was cleared at the block's start
        return;
    }

    // A voice asleep at the block's start, with no LFO to move, has nothing to do until it is hit.
    // A chain at rest now stays so until the next block's settings reach it.
    for (int v = 0; v < numVoices; ++v)
    {
        auto& block = blockVoices[v];
        block.asleep = ! drumVoices.modulation (v).active && voiceIsSilent (v, block) && effects.leftAsleep (v);
        block.effectsAtRest = ! block.sampleMode && voiceChain (v).restsMono();
    }

    auto event = midi.cbegin();
    const auto events = midi.cend();

    // Control acts at sample i on voices rendered up to it; then every voice, and after them the
    // master stage, runs on by itself to the next sample where control may act again.
    for (int i = 0; i < t.numSamples;)
    {
        const double position = t.positionAt (i, transport.clock());

        // Takes events due by this sample, so that they act before it is rendered.
        for (; event != events && (*event).samplePosition <= i; ++event)
        {
            const auto metadata = *event;
            if (metadata.numBytes <= 0 || metadata.data[0] == 0xf0)
                continue; // a SysEx message is the only kind that would allocate; it means nothing here

            handleMidi (juce::MidiMessage (metadata.data, metadata.numBytes, metadata.samplePosition), position, t);
        }

        // The span starts as the rest of the block and each source of control may only shorten it.
        // With the transport stopped and events at 40 and 100 in a block of 256, the spans are 0
        // to 40, 40 to 100 and 100 to 256.
        int end = t.numSamples;
        if (event != events)
            end = juce::jmin (end, juce::jmax (i + 1, (*event).samplePosition));

        if (t.running)
        {
            // This moves the internal clock by one sample, but the position taken above stays that
            // of sample i, which the span length is measured from.
            advanceTransport (t, position);
            end = juce::jmin (end, i + samplesBeforeTransportMoves (t, position, end - i));
        }

        if (transport.humanizing())
        {
            firePendingHits();
            // Worked out in 64 bits so that a distant hit cannot wrap; the lower limit keeps the
            // loop moving by at least one sample.
            if (transport.hasPendingHits())
                end = (int) juce::jlimit ((juce::int64) i + 1, (juce::int64) end, i + transport.samplesToNextPendingHit());
        }

        if (practice)
        {
            const double practicePosition = transport.practiceClock();
            const auto beat = swingGrid::beatAt (practicePosition);
            if (transport.enterPracticeBeat (beat))
                master.startClick (beat);
            end = juce::jmin (end, i + clockLookahead::samplesBefore ((double) beat + 1.0, practicePosition, t.beatsPerSample, end - i));
        }

        renderSpan (blockVoices, outLeft + i, outRight != nullptr ? outRight + i : nullptr, end - i, clickLevel);

        // What keeps time moves on over the span, sample by sample as the control would have.
        transport.advanceSamples (end - i);
        if (practice)
            transport.advancePractice (t.beatsPerSample, end - i);
        // Starts at i + 1 because advanceTransport has already counted the first sample. Repeated
        // addition keeps the same rounding as a clock moved sample by sample.
        if (t.running && ! t.hostClock)
            for (int k = i + 1; k < end; ++k)
                transport.advanceClock (t.beatsPerSample);

        i = end;
    }
}

int Radir::samplesBeforeTransportMoves (const BlockTransport& t, double position, int atMost) const noexcept
{
    // A count-in ends where a beat starts: until then the next beat is all there is to wait for.
    double boundary = (double) swingGrid::beatAt (position) + 1.0;
    // After the count-in, whichever comes first ends the span. At position 1.3 with sixteen
    // unswung steps a bar, the beat ends at 2.0 but the step at 1.5, so 1.5 wins.
    if (! t.countsInAt (position))
        boundary = std::fmin (boundary, swingGrid::nextChange (swingGrid::stepAt (position, t.stepsPerBar, t.swing), t.stepsPerBar, t.swing));
    return clockLookahead::samplesBefore (boundary, position, t.beatsPerSample, atMost);
}

void Radir::advanceTransport (const BlockTransport& t, double position) noexcept
{
    const bool countIn = t.countsInAt (position);
    // Beats left, rounded up: position -3.2 gives 4. The tiny offset keeps a rounding error just
    // below -3.0 from showing 4 instead of 3.
    countInBeats.store (countIn ? (int) std::ceil (-1e-9 - position) : 0, std::memory_order_relaxed);

    const auto beat = swingGrid::beatAt (position);
    // The beat is entered before the metronome is checked, so switching it on in mid-beat waits
    // for the next beat to click.
    if (transport.enterClickBeat (beat) && (countIn || t.metronome))
        master.startClick (beat);

    if (! countIn)
    {
        const auto step = swingGrid::stepAt (position, t.stepsPerBar, t.swing);
        // Acts once per step, on the sample that enters it. The step number runs on past the
        // pattern's end and is wrapped to its length for playing.
        if (transport.enterStep (step))
            sequence (swingGrid::wrap (step, t.length), true);
    }

    // With a host clock the position follows the host, so the internal clock is left alone.
    if (! t.hostClock)
        transport.advanceClock (t.beatsPerSample);
}
