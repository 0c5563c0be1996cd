/*
 * Loads starting sounds: a whole kit over all voices, or one kick or sub-kick preset on a single
 * voice. Each loader first turns the voice's sample off and puts a list of fields back to their
 * defaults, then writes its own table values, so nothing of the previous sound in those fields
 * remains. That order matters, because many fields are in both steps and a later reset would wipe
 * the new values. loadSoundKit covers every voice, so it has to run before a kick or sub preset
 * that is meant to stay.
 */
#include "content/presets/SoundKits.h"

#include "Plugin.h"
#include "processor/ParameterWriter.h"

// The names run parallel to kickTable, and the size of this list is the range check in
// loadKickPreset. A new name needs a table row at the same position.
const juce::StringArray Radir::kickPresets { "808 / Deep sub", "909 / Tight punch", "Linn / Dry knock", "DFAM / FM thump" };
// Parallel to subPresetSounds in the same way, with this list's size as the range check in
// loadSubPreset.
const juce::StringArray Radir::subPresets { "808 / Round sub", "808 / Short punch", "808 / Long tail", "808 / Driven bass" };

namespace
{
constexpr int subKick = 11;

/** Family values of a sound kit; index 0 is kit 1. */
struct KitColumn
{
    float kickDecay, kickPitchEnv, pitchDecay, character, snap, cutoff;
};

// Kit n uses row n - 1. Kit 0 has no row, so loadSoundKit must not ask for its family values.
constexpr KitColumn kitColumns[lastSoundKit] = {
    { 0.72f, 36.0f, 0.028f, 0.45f, 0.2f, 11000.0f },
    { 0.38f, 42.0f, 0.018f, 0.65f, 0.65f, 15000.0f },
    { 0.38f, 14.0f, 0.018f, 0.45f, 0.65f, 8500.0f },
    { 0.34f, 24.0f, 0.018f, 0.7f, 0.65f, 15000.0f },
};

bool isKick (int voice) { return voice == 0 || voice == 10; }
bool isTom (int voice) { return voice == 5 || voice == 6 || voice == 9; }

// Only the kicks take their decay from the kit column; toms and the other voices have the same
// decay in every kit.
float kitDecay (int voice, const KitColumn& column)
{
    if (isKick (voice))
        return column.kickDecay;
    if (isTom (voice))
        return 0.32f;
    switch (voice)
    {
        case 1: return 0.23f;
        case 8: return 0.13f;
        case 4: return 0.4f;
        default: return 0.12f; // clap, closed hat, percussion
    }
}

// Kicks differ by kit (36, 42, 14 or 24), while toms always get 16 and the rest 5.
float kitPitchEnv (int voice, const KitColumn& column)
{
    if (isKick (voice))
        return column.kickPitchEnv;
    return isTom (voice) ? 16.0f : 5.0f;
}

struct KickPreset
{
    float decay, pitchEnv, pitchDecay, tune, snap, character;
};

constexpr KickPreset kickTable[] = {
    { 0.85f, 32.0f, 0.025f, -3.0f, 0.16f, 0.55f },
    { 0.28f, 42.0f, 0.018f, 0.0f, 0.72f, 0.55f },
    { 0.14f, 14.0f, 0.012f, 4.0f, 0.9f, 0.55f },
    { 0.42f, 24.0f, 0.07f, -5.0f, 0.55f, 0.8f },
};

/** Every LFO field and every voice-effect row of the voice back to its default. */
void resetModulationAndEffects (const ParameterWriter& write, int voice)
{
    for (int lfo = 0; lfo < VoiceModulation::numLfos; ++lfo)
        for (int field = 0; field < VoiceModulation::numFields; ++field)
            write.toDefault (voice, VoiceModulation::key (lfo, field));

    for (const auto& row : VoiceEffects::specs)
        write.toDefault (voice, row.id);
    for (const auto& row : ExtendedDrumEffects::specs)
        write.toDefault (voice, row.id);
}

// The family must be 1 to 4, as 0 would index before the first row. The caller checks this and
// also keeps the sub kick out.
void writeFamilyValues (const ParameterWriter& write, int voice, int family)
{
    const auto& column = kitColumns[family - 1];
    write.gestured (voice, "decay", kitDecay (voice, column));
    write.gestured (voice, "pitchEnv", kitPitchEnv (voice, column));
    write.gestured (voice, "pitchDecay", column.pitchDecay);
    write.gestured (voice, "character", column.character);
    write.gestured (voice, "snap", column.snap);
    write.gestured (voice, "cutoff", column.cutoff);

    // Kit 4 is the one with a filter setting of its own. This block must follow the column writes,
    // because its cutoff of 4500 replaces the one from the column.
    if (family == lastSoundKit)
    {
        write.gestured (voice, "filterMode", 1.0f);
        write.gestured (voice, "resonance", 0.35f);
        write.gestured (voice, "filterEnv", 0.45f);
        write.gestured (voice, "cutoff", 4500.0f);
    }

    // Small offsets for a kit loaded by itself. In a factory preset they are replaced later: voice
    // 8 is retuned by finishVoiceBasics, and voices 3 and 4 are panned by writeVoiceBasics.
    if (voice == 8)
        write.gestured (voice, "tune", 3.0f);
    else if (voice == 3)
        write.gestured (voice, "pan", -0.12f);
    else if (voice == 4)
        write.gestured (voice, "pan", 0.12f);
}
} // namespace

void Radir::loadSoundKit (int kit)
{
    flushPerformance();

    // Kit 9 becomes 4 and kit -1 becomes 0. Family 0 writes model 0 and leaves the voices at their
    // defaults.
    const int family = juce::jlimit (0, lastSoundKit, kit);
    const ParameterWriter write (parameters);

    for (int v = 0; v < numVoices; ++v)
    {
        write.bare (v, "sampleEnabled", 0.0f);
        // The field list may hold null entries, which are skipped.
        for (const char* field : soundKitFields)
            if (field != nullptr)
                write.toDefault (v, field);
        resetModulationAndEffects (write, v);

        write.gestured (v, "synth", 0.0f);
        // The sub kick keeps its own family whatever the kit.
        write.gestured (v, "model", (float) (v == subKick ? 1 : family));

        // The sub kick gets only the resets, the synth switch and its model here; loadSubPreset
        // gives it its actual sound.
        if (family >= 1 && v != subKick)
            writeFamilyValues (write, v, family);
    }
}

// Accepts the two kick voices only; another voice or an unknown preset returns before anything is
// changed. Effects, LFOs, level and pan are not in kickPresetFields and keep their settings.
void Radir::loadKickPreset (int voice, int preset)
{
    if ((voice != 0 && voice != 10) || ! juce::isPositiveAndBelow (preset, kickPresets.size()))
        return;

    const ParameterWriter write (parameters);
    const auto& kick = kickTable[preset];

    write.bare (voice, "sampleEnabled", 0.0f);
    for (const char* field : kickPresetFields)
        write.toDefault (voice, field);

    write.gestured (voice, "synth", 0.0f);
    // Preset 0 is model 1, matching the family numbers of the sound kits.
    write.gestured (voice, "model", (float) (preset + 1));
    write.gestured (voice, "decay", kick.decay);
    write.gestured (voice, "pitchEnv", kick.pitchEnv);
    write.gestured (voice, "pitchDecay", kick.pitchDecay);
    write.gestured (voice, "tune", kick.tune);
    write.gestured (voice, "snap", kick.snap);
    write.gestured (voice, "character", kick.character);

    // The last preset alone turns the filter on with an envelope. The others keep the default
    // filter mode from the reset and set just the cutoff, 8000 for the Linn sound and 15000 for
    // the first two.
    if (preset == 3)
    {
        write.gestured (voice, "filterMode", 1.0f);
        write.gestured (voice, "cutoff", 2800.0f);
        write.gestured (voice, "filterEnv", 0.55f);
        write.gestured (voice, "resonance", 0.3f);
    }
    else
    {
        write.gestured (voice, "cutoff", preset == 2 ? 8000.0f : 15000.0f);
    }
}

// Works on voice 11 alone and ignores an unknown preset. Level, mute and solo are not reset, which
// is why finishVoiceBasics clears mute and solo itself.
void Radir::loadSubPreset (int preset)
{
    if (! juce::isPositiveAndBelow (preset, subPresets.size()))
        return;

    const ParameterWriter write (parameters);
    const auto& sub = subPresetSounds[preset];

    write.bare (subKick, "sampleEnabled", 0.0f);
    // "synth" and "model" are in this list and are not written again below, so the sub kick ends
    // on their default values, whatever loadSoundKit wrote before.
    for (const char* field : subPresetFields)
        write.toDefault (subKick, field);

    write.gestured (subKick, "decay", sub.decay);
    write.gestured (subKick, "pitchEnv", sub.pitchEnv);
    write.gestured (subKick, "drive", sub.drive);
    write.gestured (subKick, "character", sub.character);
    write.gestured (subKick, "snap", sub.snap);
}
