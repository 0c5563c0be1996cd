/*
 * Carries the voices through their life: preparing for a rate, starting and ending notes, and
 * keeping the LFOs configured and moving. prepare comes first, as the decay factors and the
 * declick's length depend on the rate. trigger reads the sound snapshot, so a hit plays with the
 * parameters last copied there.
 */
#include "engine/voices/KitVoices.h"

#include "engine/dsp/OnePole.h"

#include <juce_core/juce_core.h>

void KitVoices::prepare (double sampleRate) noexcept
{
    rate = sampleRate;
    // Rounded down, 44100 Hz gives 88 samples; the minimum of one keeps the crossfade's length
    // from being zero.
    declickLength = juce::jmax (1, (int) (0.002 * sampleRate));

    for (auto& modulation : lfos)
        modulation.prepare (sampleRate);

    resetToConstruction();

    for (auto& generation : seenTableGenerations)
        generation = 0;

    // A new rate changes coefficients and decay factors though no parameter moved; without this
    // flag targetControls could return early with the old ones.
    for (auto& from : targetsFrom)
        from.soundChanged = true;
    for (auto& from : modulationFrom)
        from.known = false;
    for (auto* seen : { soundsSeen, modulationSeen })
        for (int v = 0; v < numVoices; ++v)
            seen[v].forget();
}

void KitVoices::resetToConstruction() noexcept
{
    for (auto& voice : voices)
        voice = DrumVoice();
}

void KitVoices::cutAll() noexcept
{
    for (auto& voice : voices)
        voice.cut();
}

void KitVoices::fadeOutAll() noexcept
{
    for (auto& voice : voices)
        voice.fadeOut();
}

void KitVoices::trigger (int v, float velocity, float pitch, float gate) noexcept
{
    // The closed hat chokes the open hat, whatever its own velocity.
    if (v == 3)
    {
        voices[4].fadeOut();
    }

    lfos[(size_t) v].restartAtHit();

    auto& voice = voices[(size_t) v];
    // lastOutput is left alone here, as the declick fades from it into the new note.
    voice.restart = true;
    voice.phase = voice.cycles = voice.age = voice.samplePosition = 0.0;

    // The Linn-style model replays the same noise at every hit.
    const float model = sounds[v][sfModel];
    // Selects model 3 from its float value. The seed differs per voice, 42 for voice 0 and 169 for
    // voice 1, and is never zero, where a xorshift generator would stick.
    if (model > 2.5f && model < 3.5f)
        voice.noiseSeed = (uint32_t) (v * 127 + 42);

    voice.velocity = velocity;
    voice.pitch = pitch;
    voice.gate = gate;
    for (auto& envelope : voice.envelopes)
        envelope = 1.0;
    voice.lowpassState = 0.0f;
    voice.previousNoise = 0.0f;
    voice.filterState[0] = voice.filterState[1] = 0.0;

    const double decay = sounds[v][sfDecay];
    // Jumps because the gate belongs to this note: a ramp would start it with the previous note's
    // decay. targetControls later arrives at the same product.
    ramps[v].jump (vcAmplitudeDecay, decayFactor ((double) gate * decay, rate));
}

void KitVoices::configureModulation (const RawValue (&modulationValues)[numVoices][numModulationValues],
                                     const ChangeCount* modulationChanges, double bpm, bool reset) noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        auto& from = modulationFrom[v];
        bool same = from.known && from.bpm == bpm;
        if (modulationSeen[v].moved (modulationChanges[v]) || ! from.known)
        {
            VoiceModulation::Values values;
            // The values lie flat, one LFO after another: field 2 of LFO 1 is at numFields + 2.
            for (int lfo = 0; lfo < VoiceModulation::numLfos; ++lfo)
                for (int field = 0; field < VoiceModulation::numFields; ++field)
                    values[(size_t) lfo][(size_t) field] = load (modulationValues[v][lfo * VoiceModulation::numFields + field]);
            // Compared before the old values are overwritten; a moved count with equal values
            // still counts as the same.
            same = same && from.values == values;
            from.values = values;
        }

        // Inactive LFOs given the very values and tempo again would stay exactly as they are (no
        // depth ramp runs, or they would be active).
        auto& modulation = lfos[(size_t) v];
        if (! reset && same && ! modulation.active)
            continue;
        from.bpm = bpm;
        from.known = true;

        modulation.configure (from.values, bpm, reset);
    }
}

void KitVoices::skipModulation (int numSamples) noexcept
{
    for (auto& modulation : lfos)
    {
        if (! modulation.active)
            continue;

        // The sums are discarded; stepping sample by sample leaves each running LFO where
        // rendering would have.
        VoiceModulation::Sums unused {};
        for (int i = 0; i < numSamples; ++i)
            modulation.advance (unused);
    }
}
