#include "engine/RadirBlockTransport.h"
#include "engine/RadirBlockVoice.h"

#include "engine/sequencer/ClockLookahead.h"
#include "engine/sequencer/PatternGeometry.h"
#include "engine/sequencer/PendingHit.h"
#include "engine/sequencer/SwingGrid.h"

#include <cmath>

namespace
{
/** Kahan summation of the internal clock, so hours of playing keep sample-exact steps. */
void advanceClock (double& position, double& compensation, double increment) noexcept
{
    const double y = increment - compensation;
    const double t = position + y;
    compensation = (t - position) - y;
    position = t;
}
} // namespace

void Radir::prepareToPlay (double newSampleRate, int)
{
    chordClock = -1;
    stopPreview();

    dropPendingHits();
    humanizeSeed = humanizeStartSeed;
    hostWasPlaying = false;

    sampleRate = newSampleRate;

    const double bpm = load (bpmValue);
    drumVoices.prepare (sampleRate);
    configureModulation (bpm, true);

    practiceClick = false;
    practicePosition = 0.0;
    practiceBeat = noBeat;
    editAudition = -1;
    countInBeats = 0;
    clickBeat = noBeat;

    for (auto& step : lastRecordedStep)
        step = -1;
    recordWasOn = false;
    for (auto& channel : controllerHigh)
        for (auto& high : channel)
            high = false;

    effects.prepare (sampleRate, load (bpmValue));
    sampling.prepare();

    clockPosition = clockCompensation = 0.0;
    lastStepIndex = -1;
    wasRunning = false;

    const auto geometry = PatternGeometry::of (load (resolutionValue), load (barsValue));
    stepsPerBar = geometry.stepsPerBar;
    patternLength = geometry.length;
    lastClockSource = 0;
    currentStep = -1;
    transportStep = 0;
    stepCommand = 0;
    triggerStepRequest = false;

    readControls();
    for (int v = 0; v < numVoices; ++v)
        targetControls (v, true);

    master.prepare (sampleRate, drumVoices.declickSamples(), load (masterValue), load (delayValue), load (feedbackValue), bpm);

    prepareSampleSet();
}

//==============================================================================
void Radir::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    acquirePreviewPacket();
    buffer.clear();

    takeGeneration = patternGeneration.load();
    const bool recordArmed = followRecordArming();

    acquireSoundSets();
    readControls();
    BlockVoice blockVoices[numVoices];
    prepareBlockVoices (blockVoices);

    auto transport = readTransport (buffer.getNumSamples(), recordArmed);
    clockSource = transport.source;
    configureEffects (transport.tempo, false);
    for (int v = 0; v < numVoices; ++v)
        blockVoices[v].crushAhead = crushAhead (v);
    configureModulation (transport.tempo, false);
    hostBpm = (float) transport.tempo;

    followPatternChanges (transport);
    followHumanizeAndHost (transport);

    transport.kitWasReset = kitReset.exchange (false);
    transport.transportWasReset = transportReset.exchange (false);
    if (transport.kitWasReset || transport.transportWasReset)
        resetEngine();

    applyRunState (transport);
    clampStepCursor (transport.length);
    takeStepCommand (transport);
    startTransport (transport);
    takeLiveRequests (transport);
    setMasterTargets (transport.tempo);

    renderSamples (buffer, midi, transport, blockVoices);

    midi.clear();
    releaseSoundSources();
}

bool Radir::followRecordArming() noexcept
{
    if (stepEntryChanged.exchange (false))
    {
        recordWasOn = false;
        chordClock = -1;
    }

    // A take starts on the rising edge of "record".
    const bool armed = isOn (recordValue);
    if (armed && ! recordWasOn)
    {
        ++takeId;
        replaceTake = padsOpen.load() && ! overdub.load();
    }
    recordWasOn = armed;
    return armed;
}

void Radir::prepareBlockVoices (BlockVoice* blockVoices) noexcept
{
    prepareBlockSamples (blockVoices);

    for (int v = 0; v < numVoices; ++v)
    {
        targetControls (v, false);

        auto& block = blockVoices[v];
        const float* snapshot = drumVoices.snapshot (v);
        block.synth = isOn (snapshot[sfSynth]);
        block.wave = choiceIndex (snapshot[sfWave], 4);
        block.filterMode = choiceIndex (snapshot[sfFilterMode], 3);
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
        const double position = t.positionAt (i, clockPosition);

        for (; event != events && (*event).samplePosition <= i; ++event)
        {
            const auto metadata = *event;
            if (metadata.numBytes <= 0 || metadata.data[0] == 0xf0)
                continue; // a SysEx message is the only kind that would allocate; it means nothing here

            handleMidi (juce::MidiMessage (metadata.data, metadata.numBytes, metadata.samplePosition), position, t);
        }

        int end = t.numSamples;
        if (event != events)
            end = juce::jmin (end, juce::jmax (i + 1, (*event).samplePosition));

        if (t.running)
        {
            advanceTransport (t, position);
            end = juce::jmin (end, i + samplesBeforeTransportMoves (t, position, end - i));
        }

        if (humanizeOn)
        {
            firePendingHits();
            if (nextPendingDue != PendingHit::empty)
                end = (int) juce::jlimit ((juce::int64) i + 1, (juce::int64) end, i + (nextPendingDue - sampleClock));
        }

        if (practice)
        {
            const auto beat = swingGrid::beatAt (practicePosition);
            if (beat != practiceBeat)
            {
                practiceBeat = beat;
                master.startClick (beat);
            }
            end = juce::jmin (end, i + clockLookahead::samplesBefore ((double) beat + 1.0, practicePosition, t.beatsPerSample, end - i));
        }

        renderSpan (blockVoices, outLeft + i, outRight != nullptr ? outRight + i : nullptr, end - i, clickLevel);

        // What keeps time moves on over the span, sample by sample as the control would have.
        sampleClock += end - i;
        if (practice)
            for (int k = i; k < end; ++k)
                practicePosition += t.beatsPerSample;
        if (t.running && ! t.hostClock)
            for (int k = i + 1; k < end; ++k)
                advanceClock (clockPosition, clockCompensation, t.beatsPerSample);

        i = end;
    }
}

int Radir::samplesBeforeTransportMoves (const BlockTransport& t, double position, int atMost) const noexcept
{
    // A count-in ends where a beat starts: until then the next beat is all there is to wait for.
    double boundary = (double) swingGrid::beatAt (position) + 1.0;
    if (! t.countsInAt (position))
        boundary = std::fmin (boundary, swingGrid::nextChange (swingGrid::stepAt (position, t.stepsPerBar, t.swing), t.stepsPerBar, t.swing));
    return clockLookahead::samplesBefore (boundary, position, t.beatsPerSample, atMost);
}

void Radir::advanceTransport (const BlockTransport& t, double position) noexcept
{
    const bool countIn = t.countsInAt (position);
    countInBeats.store (countIn ? (int) std::ceil (-1e-9 - position) : 0, std::memory_order_relaxed);

    const auto beat = swingGrid::beatAt (position);
    if (beat != clickBeat)
    {
        clickBeat = beat;
        if (countIn || t.metronome)
            master.startClick (beat);
    }

    if (! countIn)
    {
        const auto step = swingGrid::stepAt (position, t.stepsPerBar, t.swing);
        if (step != lastStepIndex)
        {
            sequence (swingGrid::wrap (step, t.length), true);
            lastStepIndex = step;
        }
    }

    if (! t.hostClock)
        advanceClock (clockPosition, clockCompensation, t.beatsPerSample);
}
