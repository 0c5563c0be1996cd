/*
 * Turns MIDI, pattern steps and requests from other threads into audio, one block at a time.
 * processBlock first takes the requests out of their atomics, picks the internal or the host clock
 * and settles the transport; its sample loop then fires MIDI and steps, renders the voices and
 * runs the effects, master gain and click. The clock position, last step index and run state carry
 * over from block to block, so the order in which they are compared and updated matters.
 * prepareToPlay must come first, since it sets the sample rate and sizes the delay lines, while
 * resetEngine clears playing state inside a block.
 */
#include "engine/BlockVoice.h"

#include "engine/PatternGeometry.h"
#include "engine/SwingGrid.h"

#include <cmath>
#include <limits>

namespace
{
// Lies outside the beats a usable position can give, so the next comparison finds a new beat and
// starts a click.
constexpr juce::int64 noBeat = std::numeric_limits<juce::int64>::min();

/** A host position beyond this many beats counts as unusable, so step arithmetic never overflows. */
constexpr double largestHostPosition = 1099511627776.0; // 2^40

float load (const std::atomic<float>* value) noexcept
{
    return value->load (std::memory_order_relaxed);
}

/** Kahan summation of the internal clock, so hours of playing keep sample-exact steps. */
void advanceClock (double& position, double& compensation, double increment) noexcept
{
    // compensation holds the excess the last addition gained by rounding, and the next increment
    // gives it back. Code that sets the position directly must zero the compensation too, or an
    // old error leaks into the new position. Floating-point reordering would cancel the
    // correction.
    const double y = increment - compensation;
    const double t = position + y;
    compensation = (t - position) - y;
    position = t;
}
} // namespace

//==============================================================================
void Radir::resetVoicesToConstruction() noexcept
{
    for (auto& voice : voices)
        voice = DrumVoice();
}

void Radir::cutAllVoices() noexcept
{
    for (auto& voice : voices)
        voice.cut();
}

void Radir::fadeOutAllVoices() noexcept
{
    for (auto& voice : voices)
    {
        // Asks for a restart at zero velocity instead of cutting, so that a stop can fade;
        // cutAllVoices is the immediate form that resetEngine uses.
        voice.velocity = 0.0f;
        voice.restart = true;
    }
}

void Radir::prepareToPlay (double newSampleRate, int)
{
    chordClock = -1;
    for (auto& mix : hqMix)
        mix = 0.0f;
    stopPreview();

    dropPendingHits();
    humanizeSeed = 0x68756d61;
    hostWasPlaying = false;

    // Stored before the modulation, delay lines and ramps below, which are all computed from it.
    sampleRate = newSampleRate;

    const double bpm = load (bpmValue);
    for (auto& lfos : modulation)
        lfos.prepare (sampleRate);
    configureModulation (bpm, true);

    practiceClick = false;
    practicePosition = 0.0;
    practiceBeat = noBeat;
    editAudition = -1;
    countInBeats = 0;
    clickBeat = noBeat;
    clickPhase = 0.0;
    clickEnvelope = 0.0;

    for (auto& step : lastRecordedStep)
        step = -1;
    recordWasOn = false;
    for (auto& channel : controllerHigh)
        for (auto& high : channel)
            high = false;

    prepareEffects();
    for (auto& state : sampleRightState)
        state = SampleRightState();
    for (auto& generation : seenSampleGeneration)
        generation = 0;

    // Two seconds plus one sample, 96001 at 48 kHz. processBlock limits its delay target to this
    // length, so the two belong together.
    const auto delayLength = (size_t) std::floor (2.0 * sampleRate) + 1;
    delayLeft.assign (delayLength, 0.0f);
    delayRight.assign (delayLength, 0.0f);
    clockPosition = clockCompensation = 0.0;
    delayWrite = delayFill = 0;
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

    // Two milliseconds, 96 samples at 48 kHz, and at least one sample at any rate.
    declickSamples = juce::jmax (1, (int) (0.002 * sampleRate));

    resetVoicesToConstruction();

    readControls();
    for (int v = 0; v < numVoices; ++v)
        targetControls (v, true);

    // Five milliseconds, 240 samples at 48 kHz. Setting current and target values together makes
    // playback begin at the parameter's value instead of gliding to it.
    const int shortRamp = (int) std::floor (0.005 * sampleRate);
    masterGain.reset (shortRamp);
    masterGain.setCurrentAndTargetValue (load (masterValue));
    delaySend.reset (shortRamp);
    delaySend.setCurrentAndTargetValue (load (delayValue));
    delayFeedback.reset (shortRamp);
    delayFeedback.setCurrentAndTargetValue (load (feedbackValue));
    delayTime.reset ((int) std::floor (0.01 * sampleRate));
    delayTime.setCurrentAndTargetValue (sampleRate * 60.0 / juce::jlimit (20.0, 400.0, bpm) * 0.75);

    for (auto& generation : seenTableGeneration)
        generation = 0;

    prepareSampleSet();

    lastOutput[0] = lastOutput[1] = 0.0f;
    outputFadeRemaining = 0;
}

//==============================================================================
void Radir::resetEngine (bool kitWasReset, bool transportWasReset) noexcept
{
    dropPendingHits();
    humanizeSeed = 0x68756d61;
    for (auto& step : lastRecordedStep)
        step = -1;

    clearEffects();
    for (auto& state : sampleRightState)
        state = SampleRightState();

    transportStep = 0;
    currentStep = -1;
    clockPosition = clockCompensation = 0.0;
    lastStepIndex = -1;
    cutAllVoices();
    delayWrite = delayFill = 0;

    // A kit reset alone cuts the voices in mid-sound and so requests an output fade. A transport
    // reset, even with a kit reset in the same block, drops that fade and forgets the last output.
    if (kitWasReset && ! transportWasReset)
        outputFadePending = true;

    if (transportWasReset)
    {
        outputFadePending = false;
        outputFadeRemaining = 0;
        lastOutput[0] = lastOutput[1] = 0.0f;
    }
}

void Radir::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    acquirePreviewPacket();
    buffer.clear();

    // Read once, so the whole block works with one generation even if the pattern changes
    // meanwhile.
    takeGeneration = patternGeneration.load();

    // The exchange reads and clears the flag in one step, so a request arriving later stays for
    // the next block. Clearing recordWasOn makes a Record that is still armed count as newly armed
    // below, which opens a new take.
    if (stepEntryChanged.exchange (false))
    {
        recordWasOn = false;
        chordClock = -1;
    }

    const bool recordArmed = load (recordValue) > 0.5f;
    if (recordArmed && ! recordWasOn)
    {
        // Only the change from off to on opens a take; holding Record armed keeps the same id. The
        // take replaces existing hits only if the pads are open and overdub is off at this moment.
        ++takeId;
        replaceTake = padsOpen.load() && ! overdub.load();
    }
    recordWasOn = recordArmed;

    acquireSoundSets();
    readControls();

    BlockVoice blockVoices[numVoices];
    prepareBlockSamples (blockVoices);

    for (int v = 0; v < numVoices; ++v)
    {
        targetControls (v, false);

        auto& block = blockVoices[v];
        const float* snapshot = soundSnapshot[v];
        block.synth = snapshot[sfSynth] > 0.5f;
        block.wave = choiceIndex (snapshot[sfWave], 4);
        block.filterMode = choiceIndex (snapshot[sfFilterMode], 3);
        // Zero means no model, so a value that passed the threshold is held at 1 or more.
        block.model = snapshot[sfModel] > 0.5f ? juce::jmax (1, choiceIndex (snapshot[sfModel], 4)) : 0;
        block.sampleMode = sampleControls[v][0] > 0.5f;
        block.ramping = false;
        // Asked after targetControls, since a new target is what sets a control smoothing; one
        // moving control is enough.
        for (const auto& control : voiceControls[v])
            block.ramping = block.ramping || control.isSmoothing();
    }

    // Transport source.
    bool running = load (runValue) > 0.5f;
    bool hostClock = false;
    double hostPosition = 0.0;
    double tempo = load (bpmValue);
    const bool syncOn = load (syncValue) > 0.5f;

    // The host leads only if it supplies a finite position within the limit. Otherwise the Run
    // parameter, internal clock and own tempo stay in force.
    if (syncOn)
        if (auto* head = getPlayHead())
            if (auto position = head->getPosition())
                if (auto ppq = position->getPpqPosition(); ppq && std::isfinite (*ppq) && std::abs (*ppq) <= largestHostPosition)
                {
                    hostClock = true;
                    hostPosition = *ppq;
                    running = position->getIsPlaying();
                    if (auto bpm = position->getBpm(); bpm && std::isfinite (*bpm))
                        tempo = *bpm;
                }

    // 0 is sync off, 1 a usable host position, 2 sync on without one. 2 runs on the internal clock
    // like 0, yet moving between them still counts as a change of source below.
    const int source = ! syncOn ? 0 : (hostClock ? 1 : 2);
    clockSource = source;

    // Geometry and tempo.
    const auto geometry = PatternGeometry::of (load (resolutionValue), load (barsValue));
    const int barSteps = geometry.stepsPerBar, length = geometry.length;
    if (! std::isfinite (tempo))
        tempo = 120.0;
    tempo = juce::jlimit (20.0, 400.0, tempo);
    configureEffects (tempo, false);
    configureModulation (tempo, false);
    hostBpm = (float) tempo;

    const double beatsPerSample = tempo / (sampleRate * 60.0);
    // A bar is four beats. At 120 BPM and 48 kHz a beat is 24000 samples, so 16 steps to the bar
    // give 6000 samples each.
    const double samplesPerStep = 1.0 / (barSteps * beatsPerSample * 0.25);
    const float swing = load (swingValue);

    // Re-synchronisation of the step counter.
    auto resynchronise = [&] {
        // Finds the step that was under way one sample ago and records it as already played. The
        // sample loop then fires a step that begins right now, but does not repeat the one still
        // running. With no usable position the counters stay as they are.
        if (! wasRunning)
            return;

        double p = 0.0;
        bool usable = false;
        if (hostClock)
        {
            // Continuous means within two samples of the position predicted by the previous block.
            if (hostWasPlaying && std::abs (hostPosition - expectedHostPosition) <= 2.0 * beatsPerSample)
            {
                p = hostPosition - beatsPerSample;
                usable = true;
            }
        }
        else if (clockPosition >= 0.0)
        {
            // Compares the number of bars. The internal clock counts on past the pattern's end, so
            // it is first folded into the old pattern, then the new one. Going from one bar to
            // two, beat 6.5 becomes 2.5, the place just heard, and not the second bar.
            if (length / barSteps != patternLength / stepsPerBar)
            {
                const double oldBeats = patternLength * 4.0 / stepsPerBar;
                const double newBeats = length * 4.0 / barSteps;
                clockPosition = std::fmod (std::fmod (clockPosition, oldBeats), newBeats);
                clockCompensation = 0.0;
                // Marks the beat of one sample ago as clicked: a beat due now still clicks, one in
                // progress does not click again.
                clickBeat = (juce::int64) std::floor (clockPosition - beatsPerSample + 1e-9);
            }
            p = clockPosition - beatsPerSample;
            usable = p >= 0.0;
        }

        if (usable)
        {
            lastStepIndex = swingGrid::stepAt (p, barSteps, swing);
            const int step = swingGrid::wrap (lastStepIndex, length);
            currentStep = step;
            transportStep = step;
        }
    };

    // The first matching case wins. A new source forgets the last step, so the current one plays
    // afresh; a new resolution also voids the recorded step indices, which now mean other places;
    // a new length alone keeps waiting hits.
    if (source != lastClockSource)
    {
        dropPendingHits();
        lastStepIndex = -1;
    }
    else if (barSteps != stepsPerBar)
    {
        dropPendingHits();
        for (auto& step : lastRecordedStep)
            step = -1;
        if (running)
            resynchronise();
    }
    else if (length != patternLength && running)
    {
        resynchronise();
    }
    lastClockSource = source;
    // Updated only now, because resynchronise compares the old geometry with the new.
    stepsPerBar = barSteps;
    patternLength = length;

    // Humanize settings.
    const bool humanize = humanizeValue->load (std::memory_order_relaxed) > 0.5f;
    // The sample loop fires waiting hits only while humanize is on, so hits left over from a
    // switch would be stranded.
    if (humanize != humanizeOn)
        dropPendingHits();
    humanizeOn = humanize;
    humanizeVelocity = load (humanizeVelocityValue);
    const double samplesPerStepAtTempo = sampleRate * 60.0 / tempo * 4.0 / barSteps;
    // The set time applies until 45 percent of the step, less the swing share, is shorter. With
    // 6000 samples to a step and a swing value of 0.5 the ceiling is 1350, so a setting of 0.01 s
    // at 48 kHz gives 480.
    humanizeMaxDelay = std::fmin ((1.0 - swing) * samplesPerStepAtTempo * 0.45, load (humanizeTimeValue) * sampleRate);
    if (takeGeneration != seenGeneration)
    {
        dropPendingHits();
        seenGeneration = takeGeneration;
    }

    // Host continuity.
    if (hostClock)
    {
        // A larger difference means the host looped or was moved, and the waiting hits belong to
        // the old place.
        if (hostWasPlaying && std::abs (hostPosition - expectedHostPosition) > 2.0 * beatsPerSample)
            dropPendingHits();
        hostWasPlaying = running;
    }
    else
    {
        hostWasPlaying = false;
    }
    // The prediction for the next block, written after the checks that use the old one. At 120 BPM
    // and 48 kHz, 512 samples add about 0.0213 beats.
    expectedHostPosition = hostPosition + numSamples * beatsPerSample;

    // Engine reset.
    const bool kitWasReset = kitReset.exchange (false);
    const bool transportWasReset = transportReset.exchange (false);
    if (kitWasReset || transportWasReset)
        resetEngine (kitWasReset, transportWasReset);

    // Run state.
    bool start = false;
    const bool metronomeOn = load (metronomeValue) > 0.5f;
    if (running)
    {
        practiceClick = false;
        // A transport reset counts as a start even while playing, so a restart passes through the
        // start code below, count-in included.
        start = transportWasReset || ! wasRunning;
        wasRunning = true;
        playing = true;
        stepEntry = false;
    }
    else
    {
        if (metronomeOn)
        {
            // The exchange tells whether the practice click was already on, so its clock is zeroed
            // only once and the first click comes at once.
            if (! practiceClick.exchange (true))
            {
                practicePosition = 0.0;
                practiceBeat = noBeat;
                clickEnvelope = 0.0;
            }
        }
        else
        {
            practiceClick = false;
            clickBeat = noBeat;
            clickEnvelope = 0.0;
        }
        countInBeats = 0;

        if (wasRunning)
        {
            // A stop fades every voice from its last output; the master delay keeps its tail.
            // A reset in the same block has cut the voices and emptied the delay already.
            dropPendingHits();
            if (! (kitWasReset || transportWasReset))
                fadeOutAllVoices();
            currentStep = -1;
            lastStepIndex = -1;
            clockPosition = clockCompensation = 0.0;
            if (! hostClock)
                transportStep = 0;
        }

        wasRunning = false;
        // While the host stands still, the shown step follows its position, folded into the
        // pattern. With 32 steps at 16 to the bar the pattern is 8 beats long, so beat 9 becomes
        // beat 1, which is step 4 without swing.
        if (hostClock)
            transportStep = swingGrid::wrap (swingGrid::stepAt (std::fmod (hostPosition, length * 4.0 / barSteps), barSteps, swing), length);
        playing = false;
    }

    // Keep the step-entry cursor inside the pattern without losing a concurrent store.
    for (int cursor = stepCursor.load(); cursor < 0 || cursor >= length;)
        if (stepCursor.compare_exchange_weak (cursor, juce::jlimit (0, length - 1, cursor)))
            break;

    // Step command.
    if (const int command = stepCommand.exchange (0); command != 0 && ! hostClock)
    {
        dropPendingHits();
        // Command 2 goes to the first step; others are offsets. Adding the length keeps a step
        // back from going negative: from step 0 of 16, -1 gives 15.
        const int step = command == 2 ? 0 : (transportStep.load() + length + command) % length;
        transportStep = step;
        // Moves the clock as well as the display, so a later start without count-in plays from the
        // chosen step.
        clockPosition = swingGrid::startOf (step, barSteps, swing);
        clockCompensation = 0.0;
        // While running, the forgotten index lets the sample loop play the chosen step; when
        // stopped that loop does not sequence, so the step is played here.
        lastStepIndex = -1;
        if (! running)
        {
            currentStep = step;
            sequence (step, false);
        }
    }

    // Start.
    if (start)
    {
        dropPendingHits();
        // The same seed at each start makes the humanized variation repeatable.
        humanizeSeed = 0x68756d61;
        clickBeat = noBeat;
        const float countIn = load (countInValue);
        if (recordArmed && ! hostClock && countIn > 0.5f)
        {
            // Count-in is negative time: a choice index of 1 starts the clock at beat -4, and
            // pattern steps wait until it reaches zero.
            clockPosition = -4.0 * choiceIndex (countIn, 2);
            clockCompensation = 0.0;
            currentStep = -1;
            lastStepIndex = -1;
        }
    }

    // Hits during the count-in sound but are not recordable. The small tolerance accepts a clock
    // that rounding left just below zero.
    const bool recordable = running && (hostClock || clockPosition >= -1e-9);
    const double blockPosition = hostClock ? hostPosition : clockPosition;

    // These events carry no sample position, so they are timed at the start of the block. Each
    // voice assigned to the note is hit.
    pianoEvents.drain ([&] (int note, float velocity) {
        for (int v = 0; v < numVoices; ++v)
            if (notes[v] == note)
                liveHit (v, velocity, blockPosition, recordable, barSteps, length, swing, samplesPerStep);
    });

    for (int v = 0; v < numVoices; ++v)
        if (auditionTriggers[(size_t) v].exchange (0) != 0)
            liveHit (v, 1.0f, blockPosition, recordable, barSteps, length, swing, samplesPerStep);

    // The request packs voice and step as voice * maxSteps + step, and one outside the voices or
    // the current length is dropped. An accent multiplies the velocity by 1.3 up to full: 0.9
    // gives 1.0, not 1.17.
    if (const int audition = editAudition.exchange (-1); audition >= 0 && audition < numVoices * maxSteps && audition % maxSteps < length)
    {
        const int v = audition / maxSteps, step = audition % maxSteps;
        auto* const* values = stepValues[v][step];
        if (load (values[stepOn]) > 0.5f)
            trigger (v, std::fmin (load (values[stepVel]) * (load (values[stepAccent]) > 0.5f ? 1.3f : 1.0f), 1.0f),
                     load (values[stepPitch]), load (values[stepGate]));
    }

    if (const int heard = hearStep.exchange (-1); heard >= 0)
        sequence (juce::jmin (heard, length - 1), false);

    if (triggerStepRequest.exchange (false))
        sequence (juce::jlimit (0, length - 1, transportStep.load()), false);

    masterGain.setTargetValue (load (masterValue));
    delaySend.setTargetValue (load (delayValue));
    delayFeedback.setTargetValue (load (feedbackValue));
    // At 20 BPM three quarters of a beat last 2.25 s, longer than the delay line. At 48 kHz the
    // target is therefore held at 95999 samples instead of 108000.
    const double delayCeiling = delayLeft.size() >= 2 ? (double) delayLeft.size() - 2.0 : 0.0;
    delayTime.setTargetValue (delayLeft.size() >= 2 ? std::fmin (sampleRate * 60.0 / tempo * 0.75, delayCeiling) : 0.0);

    const bool practice = ! running && metronomeOn;
    const float clickLevel = load (clickLevelValue);
    float* outLeft = buffer.getWritePointer (0);
    float* outRight = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    auto event = midi.cbegin();
    const auto events = midi.cend();

    for (int i = 0; i < numSamples; ++i)
    {
        const double samplePosition = hostClock ? hostPosition + i * beatsPerSample : clockPosition;

        // Events due by this sample are handled before it is rendered, so a hit starts on its own
        // sample and not at the block's edge.
        for (; event != events && (*event).samplePosition <= i; ++event)
        {
            const auto metadata = *event;
            if (metadata.numBytes <= 0 || metadata.data[0] == 0xf0)
                continue; // a SysEx message is the only kind that would allocate; it means nothing here

            const juce::MidiMessage message (metadata.data, metadata.numBytes, metadata.samplePosition);
            const bool rec = running && (hostClock || samplePosition >= -1e-9);
            handleMidi (metadata, samplePosition, rec, barSteps, length, swing, samplesPerStep, message);
        }

        if (running)
        {
            const double p = samplePosition;
            const bool countIn = ! hostClock && p < -1e-9;
            // Shows the beats still to go, rounded up: 4 from beat -4 until beat -3, where it
            // turns to 3.
            countInBeats.store (countIn ? (int) std::ceil (-1e-9 - p) : 0, std::memory_order_relaxed);

            // The tolerance counts a position just short of a whole beat through rounding as that
            // beat, so the click is not a sample late.
            const auto beat = (juce::int64) std::floor (p + 1e-9);
            if (beat != clickBeat)
            {
                clickBeat = beat;
                if (countIn || metronomeOn)
                    startClick (beat);
            }

            if (! countIn)
            {
                const auto step = swingGrid::stepAt (p, barSteps, swing);
                // The index is compared before wrapping: in a pattern of 16, step 16 differs from
                // 15 and plays as step 0.
                if (step != lastStepIndex)
                {
                    sequence (swingGrid::wrap (step, length), true);
                    lastStepIndex = step;
                }
            }

            if (! hostClock)
                advanceClock (clockPosition, clockCompensation, beatsPerSample);
        }

        // Comes after MIDI and sequencing, so a hit queued on this sample with no delay can still
        // sound on it.
        if (humanizeOn)
            firePendingHits();

        // The practice click has its own clock and leaves the pattern position untouched while
        // stopped.
        if (practice)
        {
            const auto beat = (juce::int64) std::floor (practicePosition + 1e-9);
            if (beat != practiceBeat)
            {
                practiceBeat = beat;
                startClick (beat);
            }
            practicePosition += beatsPerSample;
        }

        float left = 0.0f, right = 0.0f;
        for (int v = 0; v < numVoices; ++v)
            renderVoice (v, blockVoices[v], left, right);

        processMasterDelay (left, right);
        processKitEffects (left, right);
        // The preview joins after the delay and kit effects, so it stays free of both but follows
        // the master gain.
        addPreview (left, right);

        const float gain = masterGain.getNextValue();
        left = std::tanh (gain * left);
        right = std::tanh (gain * right);

        applyOutputFade (left, right);

        // Added after the gain and tanh stages, so the click's loudness depends on its own level
        // and not on the master volume.
        const float click = nextClickSample() * clickLevel;
        outLeft[i] = left + click;
        if (outRight != nullptr)
            outRight[i] = right + click;

        ++sampleClock;
    }

    // The buffer is also the processor's MIDI output, so the incoming events are not passed on.
    midi.clear();
    releaseSoundSources();
}

//==============================================================================
void Radir::handleMidi (const juce::MidiMessageMetadata&, double position, bool recordable, int barSteps, int length,
                        float swing, double samplesPerStep, const juce::MidiMessage& message) noexcept
{
    const bool noteOn = message.isNoteOn() && message.getVelocity() > 0;
    // Controller numbers from 120 up are channel mode messages such as all notes off, handled at
    // the end, and do not count as controls.
    const bool controller = message.isController() && message.getControllerNumber() <= 119;
    if (noteOn || controller)
    {
        const int number = noteOn ? message.getNoteNumber() : message.getControllerNumber();
        const int value = noteOn ? message.getVelocity() : message.getControllerValue();
        // One integer holds the whole event, so a reader cannot mix two of them: value from bit 0,
        // number from bit 8, controller flag at bit 15, channel from bit 16. Note 36 at velocity
        // 100 on channel 10 gives 100 + 9216 + 655360 = 664676. The count rises after the store,
        // so whoever sees it move finds this event or a newer one.
        lastMidiEvent.store (value | number << 8 | (controller ? 1 : 0) << 15 | message.getChannel() << 16);
        midiEventCount.fetch_add (1);
    }

    // Mappings come first; a note they consume does not also play its drum.
    const bool consumed = mappedMidi (message, position, recordable, barSteps, length, swing, samplesPerStep);

    if (! consumed && noteOn)
    {
        const float velocity = (float) message.getVelocity() / 127.0f;
        for (int v = 0; v < numVoices; ++v)
            if (notes[v] == message.getNoteNumber())
                liveHit (v, velocity, position, recordable, barSteps, length, swing, samplesPerStep);
    }

    if (message.isAllNotesOff() || message.isAllSoundOff())
    {
        // Everything stops, but fades from its last output instead of clicking.
        dropPendingHits();
        fadeOutAllVoices();
        stopPreview();
        outputFadeRemaining = 0;
        outputFadePending = false;
    }
}
