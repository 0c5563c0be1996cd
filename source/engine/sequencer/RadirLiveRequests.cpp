/*
 * Turns the editor's requests and incoming MIDI into hits. Requests are taken by exchange or
 * drain, so each acts once, at the block's start; MIDI keeps the position it is given. Playing
 * goes through liveHit and can be recorded, while edited steps and step previews go to trigger or
 * sequence and cannot.
 */
#include "Plugin.h"

#include <cmath>

void Radir::takeLiveRequests (const BlockTransport& t) noexcept
{
    // Everything the editor asked for since the last block sounds at the block's start.
    const double position = t.positionAt (0, transport.clock());
    const bool recordable = t.recordableAt (position);

    // Voices may share a note number, and then all of them sound.
    pianoEvents.drain ([&] (int note, float velocity) {
        for (int v = 0; v < numVoices; ++v)
            if (notes[v] == note)
                liveHit (v, velocity, position, recordable, t.stepsPerBar, t.length, t.swing, t.samplesPerStep);
    });

    for (int v = 0; v < numVoices; ++v)
        if (auditionTriggers[(size_t) v].exchange (0) != 0)
            liveHit (v, 1.0f, position, recordable, t.stepsPerBar, t.length, t.swing, t.samplesPerStep);

    const int audition = editAudition.exchange (-1);
    // The request packs voice * maxSteps + step. A step beyond the current pattern length is
    // dropped, whereas the two step requests below are clamped into the pattern.
    if (audition >= 0 && audition < numVoices * maxSteps && audition % maxSteps < t.length)
    {
        // An edited step is heard as it is: no probability roll, no humanize.
        const int v = audition / maxSteps, step = audition % maxSteps;
        const RawValue* values = stepValues[v][step];
        if (isOn (values[stepOn]))
            trigger (v, stepVelocity (values), load (values[stepPitch]), load (values[stepGate]));
    }

    if (const int heard = hearStep.exchange (-1); heard >= 0)
        sequence (juce::jmin (heard, t.length - 1), false);

    if (triggerStepRequest.exchange (false))
        sequence (juce::jlimit (0, t.length - 1, transportStep.load()), false);
}

void Radir::handleMidi (const juce::MidiMessage& message, double position, const BlockTransport& t) noexcept
{
    const bool noteOn = message.isNoteOn() && message.getVelocity() > 0;
    const bool controller = message.isController() && message.getControllerNumber() <= 119;
    if (noteOn || controller)
    {
        const int number = noteOn ? message.getNoteNumber() : message.getControllerNumber();
        const int value = noteOn ? message.getVelocity() : message.getControllerValue();
        // Value from bit 0, number from bit 8, controller flag in bit 15, channel from bit 16:
        // note 60 at velocity 100 on channel 1 is 80996. The count below tells identical messages
        // apart.
        lastMidiEvent.store (value | number << 8 | (controller ? 1 : 0) << 15 | message.getChannel() << 16);
        midiEventCount.fetch_add (1);
    }

    const bool recordable = t.recordableAt (position);
    const bool consumed = mappedMidi (message, position, recordable, t.stepsPerBar, t.length, t.swing, t.samplesPerStep);

    // A mapping takes precedence over the voices' own note numbers.
    if (! consumed && noteOn)
    {
        const float velocity = (float) message.getVelocity() / 127.0f;
        for (int v = 0; v < numVoices; ++v)
            if (notes[v] == message.getNoteNumber())
                liveHit (v, velocity, position, recordable, t.stepsPerBar, t.length, t.swing, t.samplesPerStep);
    }

    // mappedMidi turns these messages down, so a mapping cannot swallow them. Hits still held back
    // are dropped too, or they would sound after the fade.
    if (message.isAllNotesOff() || message.isAllSoundOff())
    {
        // Everything stops, but fades from its last output instead of clicking.
        transport.dropPendingHits();
        fadeOutAllVoices();
        stopPreview();
        master.cancelOutputFade();
    }
}
