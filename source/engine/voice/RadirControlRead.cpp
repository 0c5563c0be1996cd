/*
 * Copies the sound parameters into a snapshot for each voice, then derives a voice's control
 * targets from that snapshot. Targets read only the snapshot for their sound fields, so
 * readControls() has to run first for new parameter values to reach them.
 */
#include "Plugin.h"

#include "engine/dsp/ConstantPowerPan.h"
#include "engine/dsp/OnePole.h"

#include <cmath>

void Radir::readControls() noexcept
{
    soloActive = false;
    for (auto* solo : soloValues)
        soloActive = soloActive || isOn (solo);

    for (int v = 0; v < numVoices; ++v)
    {
        // The old source fields are taken before the loop overwrites the row, or no change would
        // show.
        float* snapshot = soundSnapshot[v];
        const float oldSynth = snapshot[sfSynth], oldWave = snapshot[sfWave];
        const float oldFilter = snapshot[sfFilterMode], oldModel = snapshot[sfModel];

        for (int f = 0; f < numSoundFields; ++f)
            snapshot[f] = load (soundValues[v][f]);

        const bool sourceChanged = isOn (snapshot[sfSynth]) != isOn (oldSynth)
                                || snapshot[sfWave] != oldWave
                                || snapshot[sfFilterMode] != oldFilter
                                || snapshot[sfModel] != oldModel;
        if (sourceChanged)
        {
            // The note goes on with the new source, crossfaded from what it played.
            auto& voice = voices[(size_t) v];
            // Velocity stays as it is, unlike in fadeOut(), so the note keeps sounding. Clearing
            // the filter state keeps one mode's memory out of the next.
            voice.restart = true;
            voice.filterState[0] = voice.filterState[1] = 0.0;
        }
    }
}

void Radir::targetControls (int v, bool reset) noexcept
{
    const float* s = soundSnapshot[v];
    const double fs = sampleRate;
    const double pan = s[sfPan];
    const double gate = voices[(size_t) v].gate;

    // Entries must stand in VoiceControl order, as they are matched by position. The gate scales
    // only the amplitude decay: with sfDecay 0.4 and gate 0.5 it gets 0.2, while the sweep keeps
    // 0.4.
    const double targets[numVoiceControls] = {
        s[sfTune],
        s[sfAttack],
        s[sfPitchEnv],
        s[sfLevel],
        leftPanGain (pan),
        rightPanGain (pan),
        onePoleCoefficient (std::fmin ((double) s[sfCutoff], 0.45 * fs), fs),
        s[sfDrive],
        s[sfScan],
        s[sfSweep],
        s[sfFold],
        silencedBySolo (v) ? 1.0 : (double) s[sfMute],
        decayFactor (gate * s[sfDecay], fs),
        decayFactor (s[sfPitchDecay], fs),
        decayFactor (s[sfDecay], fs),
        s[sfNoiseMix],
        s[sfResonance],
        s[sfCutoff],
        s[sfFilterEnv],
        decayFactor (s[sfFilterDecay], fs),
        s[sfCharacter],
        s[sfSnap],
    };

    auto* controls = voiceControls[v];
    for (int k = 0; k < numVoiceControls; ++k)
    {
        if (reset)
        {
            // 5 ms in whole steps: 240 at 48 kHz.
            controls[k].reset ((int) std::floor (0.005 * fs));
            controls[k].setCurrentAndTargetValue (targets[k]);
        }
        else
        {
            controls[k].setTargetValue (targets[k]);
        }
    }
}
