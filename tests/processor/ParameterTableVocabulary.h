/*
 * Holds the expected IDs, names, ranges, defaults and choice lists as constant tables and small
 * builder functions. Shape is what they share: the builders fill it in, Field ties it to an ID and
 * Row adds a display name. What depends on the voice comes from functions that look up
 * voiceDefaults, the rest from constant arrays. The order of the entries is part of the data, and
 * fixedGlobals also states absolute positions and versions. The values are written out instead of
 * being read from the processor, so a change there shows up as a difference.
 */
#pragma once

#include "ParameterTableGolden.h"

#include <array>

/** The names, ranges and defaults that the golden table is made of, written out once. */
namespace parameterTable::vocabulary
{
/** Kind, range and default of a parameter, apart from its ID, name and version. */
struct Shape
{
    // The numbers are plain values, not normalised ones: a tempo default is 120, not 0.4.
    Kind kind;
    float start, end, defaultValue, skew;
    // Not owned, and null for kinds other than choice. The list must outlive the Shape, which
    // holds for the namespace constants below but not for a temporary passed to choiceOf().
    const juce::StringArray* choices = nullptr;
};

// A skew of 1 is linear; below 1 the low values get more of the normalised travel. With 0.025 to
// 2.5 and skew 0.4, the halfway point is 0.025 + 2.475 x 0.5^2.5, about 0.46 instead of 1.26.
inline Shape floating (float min, float max, float defaultValue, float skew = 1.0f)
{
    return { Kind::floating, min, max, defaultValue, skew };
}

// The value of a choice is its item index, so the range runs from 0 to the item count less one:
// the five waveNames give 0 to 4. The list must not be empty, as the end would then be -1.
inline Shape choiceOf (const juce::StringArray& items, int defaultIndex)
{
    return { Kind::choice, 0.0f, (float) (items.size() - 1), (float) defaultIndex, 1.0f, &items };
}

// A kind of its own, not to be swapped with floating (0, 1, ...). Several switches in the tables,
// such as "mute", "run" and "sync", are floating, and the comparison treats a different kind as a
// mismatch.
inline Shape onOff (bool on)
{
    return { Kind::onOff, 0.0f, 1.0f, on ? 1.0f : 0.0f, 1.0f };
}

struct Field
{
    // The part that follows the owner's prefix: "snap" ends up in "v4_snap", and the step field
    // "prob" in "v3_s17prob".
    const char* id;
    Shape shape;
};

struct Row
{
    // Both pointers refer to string literals in the tables below, so copying a Row is cheap and
    // leaves nothing to free.
    const char* id;
    const char* name;
    Shape shape;
};

// The position is the voice number, from 0 for KICK to 11 for SUB KICK. The rows of voiceDefaults,
// the cases in inBasicBeat() and the test for voice 11 in soundFields() count the same way, so a
// reordering has to be made in all of them. These lists must also stay above the tables that use
// them, because choiceOf() reads their size while those tables are being initialised.
inline const juce::StringArray voiceNames { "KICK", "SNARE", "CLAP", "CLOSED HAT", "OPEN HAT", "LOW TOM",
                                            "HIGH TOM", "PERC", "SNARE 2", "MID TOM", "KICK 2", "SUB KICK" };
inline const juce::StringArray waveNames { "Wavetable", "Sine", "Triangle", "Saw", "Pulse" };
inline const juce::StringArray filterModeNames { "Soft low-pass", "Resonant low-pass", "High-pass", "Band-pass" };
inline const juce::StringArray modelNames { "Original", "808-style", "909-style", "Linn-style", "DFAM-style" };
// Defaults are given as positions, not as the number shown: index 1 here is "16".
inline const juce::StringArray resolutionNames { "8", "16", "32" };
inline const juce::StringArray countInNames { "Off", "1 bar", "2 bars" };
inline const juce::StringArray lfoTargets { "Off", "Pitch", "Filter cutoff", "Wavetable frame", "Level", "Pan", "Drive" };
inline const juce::StringArray lfoShapes { "Sine", "Triangle", "Saw up", "Square", "Sample & hold" };
inline const juce::StringArray lfoDivisions { "1/32", "1/16", "1/8", "1/4", "1/2", "1 bar", "2 bars", "4 bars" };
inline const juce::StringArray chorusStyles { "Classic", "Dimension", "Super ensemble" };
inline const juce::StringArray delayStyles { "Classic", "Dual stereo", "Diffuse echo" };
inline const juce::StringArray reverbStyles { "Classic room", "Concert hall", "Cloud" };

/** The sound defaults that differ from voice to voice. */
struct VoiceDefaults
{
    // The rows below fill these members by position, so a new member in the middle shifts the
    // meaning of the numbers after it. model is an index into modelNames.
    float decay, attack, pitchEnv, pitchDecay, level, cutoff;
    int model;
    float character, snap;
};

// One row for each voice, in the order of voiceNames. A surplus row does not compile, but a
// missing one is filled with zeros without complaint. The last row departs most from the others:
// decay 1.2, cutoff 3500 and model 1, which is "808-style".
inline const std::array<VoiceDefaults, numVoices> voiceDefaults { {
    { 0.55f, 0.001f, 28.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.45f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.22f, 0.001f, 6.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.28f, 0.001f, 12.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.38f, 0.001f, 34.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 1.2f, 0.003f, 12.0f, 0.025f, 0.7f, 3500.0f, 1, 0.12f, 0.08f },
} };

/** The 20 sound fields of a voice: the 14 basic ones, then wave..filterDecay. */
inline std::array<Field, 20> soundFields (int voice)
{
    // The voice must lie in 0 to numVoices - 1; operator[] does not check it.
    const auto& d = voiceDefaults[(size_t) voice];
    // For voice 11 the range changes along with the default. The same plain decay therefore has
    // another normalised value there than in the other voices, and a normalised 1 means 8 instead
    // of 2.5.
    const float longestDecay = voice == 11 ? 8.0f : 2.5f;

    return { {
        { "synth", floating (0.0f, 1.0f, 0.0f) },
        { "tune", floating (-24.0f, 24.0f, 0.0f) },
        { "decay", floating (0.025f, longestDecay, d.decay, 0.4f) },
        { "attack", floating (0.0005f, 0.1f, d.attack, 0.4f) },
        { "pitchEnv", floating (0.0f, 48.0f, d.pitchEnv) },
        { "pitchDecay", floating (0.005f, 0.4f, d.pitchDecay, 0.4f) },
        { "level", floating (0.0f, 1.0f, d.level) },
        { "pan", floating (-1.0f, 1.0f, 0.0f) },
        { "cutoff", floating (100.0f, 18000.0f, d.cutoff, 0.35f) },
        { "drive", floating (1.0f, 5.0f, 1.0f) },
        { "scan", floating (0.0f, 1.0f, 0.0f) },
        { "sweep", floating (-1.0f, 1.0f, 0.0f) },
        { "fold", floating (0.0f, 1.0f, 0.0f) },
        { "mute", floating (0.0f, 1.0f, 0.0f) },
        { "wave", choiceOf (waveNames, 0) },
        { "noiseMix", floating (0.0f, 1.0f, 0.0f) },
        { "filterMode", choiceOf (filterModeNames, 0) },
        { "resonance", floating (0.0f, 0.95f, 0.0f) },
        { "filterEnv", floating (-1.0f, 1.0f, 0.0f) },
        { "filterDecay", floating (0.005f, 2.0f, 0.15f, 0.4f) },
    } };
}

/** Whether a step belongs to the beat that the parameter defaults keep. */
inline bool inBasicBeat (int voice, int step)
{
    // Patterns have up to 256 steps, but the default beat fills just the first 16 and does not
    // repeat after them.
    if (step >= 16)
        return false;

    // Voice 0 gets steps 0, 4, 8 and 12, voice 1 gets 4 and 12, and voice 3 the eight even steps
    // from 0 to 14. The other voices have no step on by default.
    switch (voice)
    {
        case 0:  return step % 4 == 0;
        case 1:  return step == 4 || step == 12;
        case 3:  return step % 2 == 0;
        default: return false;
    }
}

// Only "on" depends on voice and step; the other five defaults are the same everywhere. The
// processor's stepValues table uses a different order, so a position here must not be used as an
// index there.
inline std::array<Field, 6> stepFields (int voice, int step)
{
    return { {
        { "on", floating (0.0f, 1.0f, inBasicBeat (voice, step) ? 1.0f : 0.0f) },
        { "vel", floating (0.0f, 1.0f, 0.8f) },
        { "pitch", floating (-24.0f, 24.0f, 0.0f) },
        { "gate", floating (0.05f, 1.0f, 1.0f) },
        { "prob", floating (0.0f, 1.0f, 1.0f) },
        { "accent", floating (0.0f, 1.0f, 0.0f) },
    } };
}

/** Model, character and snap of a voice. */
inline std::array<Field, 3> characterFields (int voice)
{
    // Reads the same row as soundFields() but returns a separate group, so these three can be
    // placed apart from the sound fields in the list. The processor's soundValues table holds both
    // groups together.
    const auto& d = voiceDefaults[(size_t) voice];
    return { {
        { "model", choiceOf (modelNames, d.model) },
        { "character", floating (0.0f, 1.0f, d.character) },
        { "snap", floating (0.0f, 1.0f, d.snap) },
    } };
}

// The row number matters: kitEffectValues[10] in the processor is "kit_fxDelayTime", row 10 here.
// "fxDelaySync" and "fxDivision" are floating although they act on whole values, so their kind
// must stay floating to match.
inline const std::array<Row, 20> voiceEffectRows { {
    { "fxCrush", "Crush mix", floating (0.0f, 1.0f, 0.0f) },
    { "fxBits", "Bit depth", floating (4.0f, 16.0f, 12.0f) },
    { "fxRate", "Crush sample rate", floating (500.0f, 48000.0f, 12000.0f, 0.4f) },
    { "fxChorus", "Chorus mix", floating (0.0f, 1.0f, 0.0f) },
    { "fxChorusRate", "Chorus rate", floating (0.05f, 5.0f, 0.7f, 0.5f) },
    { "fxChorusDepth", "Chorus depth", floating (0.0f, 1.0f, 0.4f) },
    { "fxPhaser", "Phaser mix", floating (0.0f, 1.0f, 0.0f) },
    { "fxPhaserRate", "Phaser rate", floating (0.05f, 5.0f, 0.4f, 0.5f) },
    { "fxPhaserDepth", "Phaser depth", floating (0.0f, 1.0f, 0.5f) },
    { "fxDelay", "Delay mix", floating (0.0f, 0.8f, 0.0f) },
    { "fxDelayTime", "Delay time", floating (0.01f, 2.0f, 0.25f, 0.4f) },
    { "fxFeedback", "Delay feedback", floating (0.0f, 0.85f, 0.3f) },
    { "fxDelaySync", "Delay sync", floating (0.0f, 1.0f, 1.0f) },
    { "fxDivision", "Delay division", floating (0.0f, 5.0f, 1.0f) },
    { "fxReverb", "Reverb mix", floating (0.0f, 0.8f, 0.0f) },
    { "fxRoom", "Room size", floating (0.0f, 0.95f, 0.5f) },
    { "fxDamping", "Reverb damping", floating (0.0f, 1.0f, 0.5f) },
    { "fxCompressor", "Compressor mix", floating (0.0f, 1.0f, 0.0f) },
    { "fxThreshold", "Compressor threshold", floating (-48.0f, 0.0f, -24.0f) },
    { "fxRatio", "Compressor ratio", floating (1.0f, 12.0f, 4.0f) },
} };

// Like the table above, this one serves both the voices and the kit, and its rows count from zero:
// "fxReverbFreeze" is 19. The ID and the display name need not agree, as with "fxChorusCentre",
// shown as "Chorus delay"; they are compared separately.
inline const std::array<Row, 20> extendedEffectRows { {
    { "fxChorusStyle", "Chorus style", choiceOf (chorusStyles, 0) },
    { "fxChorusTone", "Chorus tone", floating (800.0f, 18000.0f, 9000.0f, 0.4f) },
    { "fxChorusWidth", "Chorus width", floating (0.0f, 1.5f, 1.0f) },
    { "fxChorusCentre", "Chorus delay", floating (0.001f, 0.03f, 0.007f, 0.5f) },
    { "fxChorusFeedback", "Chorus feedback", floating (0.0f, 0.7f, 0.1f) },
    { "fxDelayStyle", "Delay style", choiceOf (delayStyles, 0) },
    { "fxDelayTone", "Echo tone", floating (800.0f, 18000.0f, 6000.0f, 0.4f) },
    { "fxDelayLowCut", "Echo low cut", floating (20.0f, 1200.0f, 100.0f, 0.4f) },
    { "fxDelayDuck", "Echo ducking", floating (0.0f, 1.0f, 0.25f) },
    { "fxDelayDiffuse", "Echo diffusion", floating (0.0f, 1.0f, 0.65f) },
    { "fxDelayMotion", "Echo movement", floating (0.0f, 1.0f, 0.25f) },
    { "fxDelayPingPong", "Ping-pong", onOff (false) },
    { "fxReverbStyle", "Reverb style", choiceOf (reverbStyles, 0) },
    { "fxReverbPreDelay", "Reverb pre-delay", floating (0.0f, 0.2f, 0.02f, 0.5f) },
    { "fxReverbDecay", "Reverb decay", floating (0.4f, 24.0f, 6.0f, 0.4f) },
    { "fxReverbLowCut", "Reverb low cut", floating (20.0f, 1200.0f, 120.0f, 0.4f) },
    { "fxReverbDuck", "Reverb ducking", floating (0.0f, 1.0f, 0.2f) },
    { "fxReverbWidth", "Reverb width", floating (0.0f, 1.5f, 1.0f) },
    { "fxReverbMotion", "Reverb movement", floating (0.0f, 1.0f, 0.25f) },
    { "fxReverbFreeze", "Freeze reverb", onOff (false) },
} };

/** One LFO's fields; the ID suffix is "mod" + LFO number + field, the name uses the label. */
inline const std::array<Row, 7> lfoFields { {
    { "Target", "target", choiceOf (lfoTargets, 0) },
    { "Shape", "shape", choiceOf (lfoShapes, 0) },
    { "Rate", "rate", floating (0.05f, 20.0f, 1.0f, 0.4f) },
    { "Depth", "depth", floating (-1.0f, 1.0f, 0.0f) },
    { "Sync", "sync", onOff (true) },
    { "Division", "division", choiceOf (lfoDivisions, 3) },
    { "Retrigger", "restart on hit", onOff (true) },
} };

/** The sample fields in host order (switches first, which is not the engine's order). */
inline const std::array<Field, 9> sampleFieldsInHostOrder { {
    { "sampleEnabled", onOff (false) },
    { "sampleReverse", onOff (false) },
    { "sampleNormalize", onOff (false) },
    { "sampleEnvelope", onOff (false) },
    { "sampleFilter", onOff (false) },
    { "sampleStart", floating (0.0f, 1.0f, 0.0f) },
    { "sampleEnd", floating (0.0f, 1.0f, 1.0f) },
    { "sampleFadeIn", floating (0.0f, 0.5f, 0.0f) },
    { "sampleFadeOut", floating (0.0f, 0.5f, 0.003f) },
} };

/** The parameters that belong to no voice and to neither effect table, at their fixed indices. */
struct FixedGlobal
{
    // The absolute position in host order, which none of the other tables state.
    int index;
    const char* id;
    const char* name;
    Shape shape;
    int version;
};

// Rows are sorted by index, and the version does not fall from one row to the next. The gaps
// belong to voice and effect parameters: between 6 and 887 lie 880 of them, between 17402 and
// 17414 another 11. "bars" is spelled out in braces because it is the one integer entry and has no
// builder. With the two effect tables of 20 rows for the kit, these 26 make up the 66 parameters
// of the machine.
inline const std::array<FixedGlobal, 26> fixedGlobals { {
    { 0, "run", "Internal play", floating (0.0f, 1.0f, 0.0f), 1 },
    { 1, "sync", "Host sync", floating (0.0f, 1.0f, 0.0f), 1 },
    { 2, "bpm", "Tempo", floating (40.0f, 240.0f, 120.0f), 1 },
    { 3, "swing", "Swing", floating (0.0f, 0.65f, 0.0f), 1 },
    { 4, "master", "Master", floating (0.0f, 1.0f, 0.75f), 1 },
    { 5, "delay", "Delay send", floating (0.0f, 0.5f, 0.0f), 1 },
    { 6, "feedback", "Delay feedback", floating (0.0f, 0.75f, 0.25f), 1 },
    { 887, "bars", "Pattern bars", { Kind::integer, 1.0f, 8.0f, 1.0f, 1.0f }, 2 },
    { 888, "resolution", "Steps per bar", choiceOf (resolutionNames, 1), 2 },
    { 15799, "record", "Record arm", floating (0.0f, 1.0f, 0.0f), 3 },
    { 17399, "kit_saturation", "Kit saturation", floating (0.0f, 1.0f, 0.0f), 4 },
    { 17400, "kit_drive", "Kit drive", floating (1.0f, 8.0f, 2.0f), 4 },
    { 17401, "kit_trim", "Kit trim", floating (-18.0f, 6.0f, 0.0f), 4 },
    { 17402, "kit_bypass", "Kit FX bypass", floating (0.0f, 1.0f, 0.0f), 4 },
    { 17414, "countIn", "Recording count-in", choiceOf (countInNames, 0), 5 },
    { 17415, "metronome", "Metronome", onOff (false), 5 },
    { 17416, "clickLevel", "Click level", floating (0.0f, 0.3f, 0.1f), 5 },
    { 17417, "kit_highpass", "Kit low cut", floating (20.0f, 2000.0f, 20.0f, 0.4f), 5 },
    { 17418, "kit_lowpass", "Kit high cut", floating (200.0f, 20000.0f, 20000.0f, 0.4f), 5 },
    { 17419, "kit_width", "Kit stereo width", floating (0.0f, 2.0f, 1.0f), 5 },
    { 17420, "kit_tremolo", "Kit tremolo", floating (0.0f, 1.0f, 0.0f), 5 },
    { 17421, "kit_tremoloRate", "Kit tremolo rate", floating (0.1f, 15.0f, 4.0f, 0.4f), 5 },
    { 17422, "auditionEdits", "Audition edits", onOff (false), 6 },
    { 19171, "humanize", "Humanize playback", onOff (false), 9 },
    { 19172, "humanizeTime", "Humanize timing", floating (0.0f, 0.02f, 0.008f), 9 },
    { 19173, "humanizeVelocity", "Humanize velocity", floating (0.0f, 0.3f, 0.08f), 9 },
} };
} // namespace parameterTable::vocabulary
