/*
 * Turns a prepared roll into a full kit state without changing the processor. makeState seeds its
 * own generator, fills each voice's row with defaults, then hands the row to one of three helpers,
 * which overwrite some of the fields. The helpers that draw share that one generator, so adding or
 * reordering draws changes what the same seed gives later voices.
 */
#include "content/dice/SoundDiceSounds.h"

#include "Plugin.h"
#include "content/presets/SoundKits.h"
#include "engine/voice/DrumModels.h"
#include "processor/ParameterWriter.h"

#include <iterator>

namespace soundDice
{
namespace
{
constexpr int lowTom = 5, highTom = 6, subKick = 11;
constexpr int numModels = 4; // the drum-machine models after "Original"

void sampledVoice (int voice, float* row)
{
    row[tune] = voice == lowTom ? -5.0f : (voice == highTom ? 5.0f : 0.0f);
    row[drive] = 1.0f;
    row[sampleEnvelope] = 0.0f;
    row[sampleFilter] = 0.0f;
}

void subKickPreset (juce::Random& random, float currentTune, float* row)
{
    const auto& sub = subPresetSounds[random.nextInt ((int) std::size (subPresetSounds))];
    row[model] = 1.0f; // 808-style
    row[tune] = currentTune;
    // The factor runs from 0.85 to about 1.15, so a preset decay of 0.4 lands between 0.34 and
    // 0.46.
    row[decay] = (random.nextFloat() * 0.3f + 0.85f) * sub.decay;
    row[pitchEnv] = sub.pitchEnv;
    row[drive] = sub.drive;
    row[character] = sub.character;
    row[snap] = sub.snap;
}

void drumModelVoice (juce::Random& random, int voice, int tomModel, float* row)
{
    const auto drumClass = drumModels::classOf (voice);
    const bool isTom = drumClass == drumModels::DrumClass::tom;

    // Toms take the model drawn before the voice loop and draw none here. The stored value is one
    // higher because 0 is "Original", so m = 3 becomes 4.
    const int m = isTom ? tomModel : random.nextInt (numModels);
    row[model] = (float) (m + 1);

    if (drumClass == drumModels::DrumClass::kick)
        row[decay] = random.nextFloat() * 0.65f + 0.18f;
    else if (drumClass == drumModels::DrumClass::snare)
        row[decay] = random.nextFloat() * 0.2f + 0.1f;
    else if (isTom)
        row[decay] = 0.32f;
    else
        row[decay] = voice == 4 ? 0.4f : 0.12f; // open hat; clap, closed hat and perc

    row[pitchEnv] = drumClass == drumModels::DrumClass::kick ? 32.0f : (isTom ? 16.0f : 5.0f);
    row[character] = random.nextFloat() * 0.5f + 0.25f;
    row[snap] = m == 0 ? 0.2f : 0.65f;

    // The toms still draw their character, so every voice after them sees the same sequence.
    if (isTom)
    {
        row[character] = 0.5f;
        row[snap] = 0.4f;
    }
}
} // namespace

State makeState (Radir& drums, const Prepared& prepared)
{
    auto random = randomFor (prepared.seed);
    const int tomModel = random.nextInt (numModels);

    State state;
    state.samples = prepared.samples;

    const ParameterWriter parameters (drums.parameters);
    for (int v = 0; v < numVoices; ++v)
    {
        auto* row = state.values[v];
        // Fields that nothing below sets keep these defaults; a parameter that isn't found leaves
        // the zero from State's initializer.
        for (int f = 0; f < numFields; ++f)
            if (auto* parameter = drums.parameters.getParameter (Radir::id (v, fields[f])))
                row[f] = ParameterWriter::plainDefault (*parameter);

        // A sampled voice draws nothing from the generator, so one seed can give later synthesized
        // voices other values when a different set of voices has samples.
        const bool sampled = state.samples[(size_t) v] != nullptr;
        row[synth] = 0.0f;
        row[sampleEnabled] = sampled ? 1.0f : 0.0f;

        if (sampled)
            sampledVoice (v, row);
        else if (v == subKick)
            subKickPreset (random, parameters.plain (v, "tune"), row);
        else
            drumModelVoice (random, v, tomModel, row);
    }

    return state;
}
} // namespace soundDice
