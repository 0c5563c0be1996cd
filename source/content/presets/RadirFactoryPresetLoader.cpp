#include "Plugin.h"
#include "content/presets/FactoryPattern.h"
#include "content/presets/FactoryPresets.h"
#include "content/presets/FactoryStyleSounds.h"
#include "processor/ParameterWriter.h"

namespace
{
constexpr int lastVoiceBeforeSub = 10;
constexpr int subKick = 11;

constexpr float voiceLevels[lastVoiceBeforeSub + 1] = { 0.8f, 0.66f, 0.45f, 0.35f, 0.45f, 0.45f,
                                                        0.45f, 0.45f, 0.66f, 0.45f, 0.8f };

struct VoicePan
{
    int voice;
    float pan;
};

constexpr VoicePan voicePans[] = { { 3, -0.18f }, { 4, 0.22f }, { 5, 0.4f }, { 6, -0.4f }, { 9, 0.0f } };

constexpr int subPresetOfVariant[factoryPresets::numVariants] = { 0, 1, 3 };

constexpr const char* kitBusFixed[] = { "kit_saturation", "kit_drive", "kit_trim", "kit_bypass", "kit_highpass",
                                        "kit_lowpass", "kit_width", "kit_tremolo", "kit_tremoloRate",
                                        "delay", "feedback" };

void resetKitBus (const ParameterWriter& write)
{
    for (const auto& row : VoiceEffects::specs)
        write.toDefault (Radir::kitID (row.id));
    for (const auto& row : ExtendedDrumEffects::specs)
        write.toDefault (Radir::kitID (row.id));
    for (const char* parameterID : kitBusFixed)
        write.toDefault (parameterID);
}

/** The mix, tuning spread and variant character that every style starts from, voices 0 to 10. */
void writeVoiceBasics (const ParameterWriter& write, int soundKit, int variant)
{
    for (int v = 0; v <= lastVoiceBeforeSub; ++v)
    {
        write.gestured (v, "mute", 0.0f);
        write.gestured (v, "solo", 0.0f);
        write.gestured (v, "wave", 0.0f);
        write.gestured (v, "tune", (float) ((v % 3 - 1) * variant));
        write.gestured (v, "character", 0.3f + 0.22f * (float) variant);
        write.gestured (v, "snap", variant == 1 ? 0.82f : 0.38f);
        write.gestured (v, "level", voiceLevels[v]);

        for (const auto& entry : voicePans)
            if (entry.voice == v)
                write.gestured (v, "pan", entry.pan);

        if (variant == 1)
            write.gestured (v, "decay", 0.7f * write.plain (v, "decay"));

        if (variant == 2)
        {
            // Kick 1 keeps the style's family; the rest alternate between two others.
            const int model = v == 0 ? soundKit : (v % 2 == 0 ? 3 : 4);
            write.gestured (v, "model", (float) model);
            write.gestured (v, "drive", 1.7f);
        }
    }
}

/** Over the sub preset: the sub kick back in the mix, the second kick and snare tuned per variant. */
void finishVoiceBasics (const ParameterWriter& write, int variant)
{
    write.gestured (subKick, "mute", 0.0f);
    write.gestured (subKick, "solo", 0.0f);
    write.gestured (10, "tune", (float) (5 + 3 * variant));
    write.gestured (10, "decay", 0.13f + 0.04f * (float) variant);
    write.gestured (8, "tune", (float) (5 + 2 * variant));
}
} // namespace

void Radir::loadFactoryPreset (int index, bool withPattern, bool usePresetTempo)
{
    if (! juce::isPositiveAndBelow (index, factoryPresets::numPresets))
        return;

    // A host may restore its state on another thread meanwhile: the load happens as a whole,
    // before or after the restore, and never touches the state tree while it is replaced.
    const juce::ScopedLock lock (stateLock);

    // Hits already played land in the old pattern; the new generation drops any that arrive later.
    flushPerformance();
    patternGeneration.fetch_add (1);
    takeUndoAvailable.store (false);

    const ParameterWriter write (parameters);
    write.bare ("record", 0.0f);

    const auto& style = factoryPresets::styles[(size_t) (index / factoryPresets::numVariants)];
    const int variant = index % factoryPresets::numVariants;

    loadSoundKit (style.soundKit);
    publishEmptyVoiceContent();
    resetKitBus (write);
    writeVoiceBasics (write, style.soundKit, variant);
    loadSubPreset (subPresetOfVariant[variant]);
    finishVoiceBasics (write, variant);
    factoryPresets::applyStyleSounds (write, index);

    if (withPattern)
        factoryPresets::writePattern (*this, index);
    if (usePresetTempo)
        write.gestured ("bpm", (float) style.bpm);

    parameters.state.setProperty ("kitName", juce::String (style.titles[variant]), nullptr);

    // Only after the last write, so that the engine's reset sees the whole preset.
    kitReset.exchange (true);
}

void Radir::publishEmptyVoiceContent()
{
    // Every voice goes back to its built-in wave and loses its sample.
    tableStore.publish ({});
    sampleStore.publish ({});
}
