/*
 * Turns raw parameter values into the targets that the voices' control ramps move towards.
 * readSounds copies a voice's moved parameters into its snapshot and raises soundChanged;
 * targetControls makes the targets from that snapshot and lowers the flag again. Within a block
 * readSounds has to come first, or the targets would still be those of the old snapshot.
 */
#include "engine/voices/KitVoices.h"

#include "engine/dsp/ConstantPowerPan.h"
#include "engine/dsp/OnePole.h"
#include "engine/voice/FilterResponse.h"

#include <cmath>

void KitVoices::readSounds (const RawValue (&soundValues)[numVoices][numSoundFields], const RawValue (&soloValues)[numVoices],
                            const ChangeCount* soundChanges) noexcept
{
    // Worked out afresh on every call, since the change counts below gate only the sounds.
    anySolo = false;
    for (const auto& solo : soloValues)
        anySolo = anySolo || isOn (solo);

    for (int v = 0; v < numVoices; ++v)
    {
        // Unchanged parameters would be read into the snapshot as the very values it holds.
        if (! soundsSeen[v].moved (soundChanges[v]))
            continue;

        float* snapshot = sounds[v];
        // Kept before the loop below overwrites the snapshot, to tell afterwards whether the
        // source changed.
        const float oldSynth = snapshot[sfSynth], oldWave = snapshot[sfWave];
        const float oldFilter = snapshot[sfFilterMode], oldModel = snapshot[sfModel];

        bool changed = false;
        for (int f = 0; f < numSoundFields; ++f)
        {
            // Loaded once, so that the value compared is also the value stored.
            const float value = load (soundValues[v][f]);
            changed = changed || value != snapshot[f];
            snapshot[f] = value;
        }
        // Accumulated rather than assigned: an earlier change may still be waiting for
        // targetControls.
        targetsFrom[v].soundChanged = targetsFrom[v].soundChanged || changed;

        const bool sourceChanged = isOn (snapshot[sfSynth]) != isOn (oldSynth)
                                || snapshot[sfWave] != oldWave
                                || snapshot[sfFilterMode] != oldFilter
                                || snapshot[sfModel] != oldModel;
        if (sourceChanged)
        {
            // The note goes on with the new source, crossfaded from what it played.
            auto& voice = voices[(size_t) v];
            // Phase, envelopes and velocity stay as they are; only the next declick sees this flag
            // and fades from lastOutput.
            voice.restart = true;
            voice.filterState[0] = voice.filterState[1] = 0.0;
        }
    }
}

void KitVoices::targetControls (int v, bool silencedBySolo, bool reset) noexcept
{
    const double gate = voices[(size_t) v].gate;

    // The targets are made of the snapshot, the gate, the solo reading and the rate alone; given
    // again unchanged they would leave every ramp as it is.
    auto& from = targetsFrom[v];
    if (! reset && ! from.soundChanged && from.gate == gate && from.silencedBySolo == silencedBySolo)
        return;
    from = { gate, silencedBySolo, false };

    const float* s = sounds[v];
    const double fs = rate;
    const double pan = s[sfPan];

    double targets[numVoiceControls];
    targets[vcTune] = s[sfTune];
    targets[vcAttack] = s[sfAttack];
    targets[vcPitchEnvelopeDepth] = s[sfPitchEnv];
    targets[vcLevel] = s[sfLevel];
    targets[vcLeftGain] = leftPanGain (pan);
    targets[vcRightGain] = rightPanGain (pan);
    targets[vcLowpassCoefficient] = onePoleCoefficient (std::fmin ((double) s[sfCutoff], voiceFilter::onePoleCeiling * fs), fs);
    targets[vcDrive] = s[sfDrive];
    targets[vcScan] = s[sfScan];
    targets[vcSweep] = s[sfSweep];
    targets[vcFold] = s[sfFold];
    // Solo elsewhere mutes fully, whatever the voice's own mute says.
    targets[vcMute] = silencedBySolo ? 1.0 : (double) s[sfMute];
    // The gate scales the amplitude's decay alone; the sweep's decay below uses the same parameter
    // without it.
    targets[vcAmplitudeDecay] = decayFactor (gate * s[sfDecay], fs);
    targets[vcPitchDecay] = decayFactor (s[sfPitchDecay], fs);
    targets[vcSweepDecay] = decayFactor (s[sfDecay], fs);
    targets[vcNoiseMix] = s[sfNoiseMix];
    targets[vcResonance] = s[sfResonance];
    targets[vcCutoff] = s[sfCutoff];
    targets[vcFilterEnvelopeDepth] = s[sfFilterEnv];
    targets[vcFilterDecay] = decayFactor (s[sfFilterDecay], fs);
    targets[vcCharacter] = s[sfCharacter];
    targets[vcSnap] = s[sfSnap];

    // The ramp length is 5 ms rounded down: 240 samples at 48000 Hz, 220 at 44100 Hz.
    if (reset)
        ramps[v].reset ((int) std::floor (0.005 * fs), targets);
    else
        ramps[v].setTargets (targets);
}
