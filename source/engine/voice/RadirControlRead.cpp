#include "Plugin.h"

#include <cmath>

void Radir::readControls() noexcept
{
    soloActive = false;
    for (auto* solo : soloValues)
        soloActive = soloActive || solo->load (std::memory_order_relaxed) > 0.5f;

    for (int v = 0; v < numVoices; ++v)
    {
        float* snapshot = soundSnapshot[v];
        const float oldSynth = snapshot[sfSynth], oldWave = snapshot[sfWave];
        const float oldFilter = snapshot[sfFilterMode], oldModel = snapshot[sfModel];

        for (int f = 0; f < numSoundFields; ++f)
            snapshot[f] = soundValues[v][f]->load (std::memory_order_relaxed);

        const bool sourceChanged = (snapshot[sfSynth] > 0.5f) != (oldSynth > 0.5f)
                                || snapshot[sfWave] != oldWave
                                || snapshot[sfFilterMode] != oldFilter
                                || snapshot[sfModel] != oldModel;
        if (sourceChanged)
        {
            // The note goes on with the new source, crossfaded from what it played.
            auto& voice = voices[(size_t) v];
            voice.restart = true;
            voice.filterState[0] = voice.filterState[1] = 0.0;
        }
    }
}

void Radir::targetControls (int v, bool reset) noexcept
{
    const float* s = soundSnapshot[v];
    const double fs = sampleRate;
    const double twoPi = juce::MathConstants<double>::twoPi;
    const double pan = s[sfPan];
    const double gate = voices[(size_t) v].gate;
    const bool mutedBySolo = soloActive && soloValues[v]->load (std::memory_order_relaxed) < 0.5f;

    const double targets[numVoiceControls] = {
        s[sfTune],
        s[sfAttack],
        s[sfPitchEnv],
        s[sfLevel],
        std::sqrt ((1.0 - pan) * 0.5),
        std::sqrt ((1.0 + pan) * 0.5),
        1.0 - std::exp (-twoPi * std::fmin ((double) s[sfCutoff], 0.45 * fs) / fs),
        s[sfDrive],
        s[sfScan],
        s[sfSweep],
        s[sfFold],
        mutedBySolo ? 1.0 : (double) s[sfMute],
        std::exp (-1.0 / (gate * s[sfDecay] * fs)),
        std::exp (-1.0 / (s[sfPitchDecay] * fs)),
        std::exp (-1.0 / (s[sfDecay] * fs)),
        s[sfNoiseMix],
        s[sfResonance],
        s[sfCutoff],
        s[sfFilterEnv],
        std::exp (-1.0 / (s[sfFilterDecay] * fs)),
        s[sfCharacter],
        s[sfSnap],
    };

    auto* controls = voiceControls[v];
    for (int k = 0; k < numVoiceControls; ++k)
    {
        if (reset)
        {
            controls[k].reset ((int) std::floor (0.005 * fs));
            controls[k].setCurrentAndTargetValue (targets[k]);
        }
        else
        {
            controls[k].setTargetValue (targets[k]);
        }
    }
}
