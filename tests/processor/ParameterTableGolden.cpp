/*
 * Computes the expected parameter list from position formulas and the vocabulary's field tables.
 * The first call of golden() runs build(), which sends each voice and then the globals through a
 * Placer; that writes every entry at its computed index and notes collisions, bad indices and
 * gaps. The formulas, the block list and the total of 19554 describe the same layout and have to
 * change together. The text functions at the end stand apart from the table and give the expected
 * number formats.
 */
#include "ParameterTableGolden.h"

#include "ParameterTableVocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace parameterTable
{
namespace
{
using namespace vocabulary;

//==============================================================================
// Where a voice's parameters sit in host order. Voices 0 to 7 came first and were split
// when steps 16 and up were added; later voices were appended whole.

int soundFieldIndex (int voice, int field) // field 0..19
{
    // The first 14 fields open a voice's block of 110 (14 fields, 16 steps of 6); fields 14 to 19
    // open its later block of 1446 (6 fields, 240 steps of 6). Field 14 of voice 1 lands on 889 +
    // 1446 = 2335.
    if (voice < 8)
        return field < 14 ? 7 + 110 * voice + field : 889 + 1446 * voice + (field - 14);
    // A voice appended whole takes 20 fields and 256 steps of 6, so voice 9 starts 1556 after
    // voice 8, at 14013.
    if (voice < 10)
        return 12457 + 1556 * (voice - 8) + field;
    return (voice == 10 ? 15800 : 17577) + field;
}

int stepIndex (int voice, int step, int field)
{
    // The 14 and the 6 skip the sound fields that precede the steps in each block, and the second
    // block counts from step 16. In voice 0, step 15 starts at 7 + 14 + 90 = 111 and step 16 at
    // 889 + 6 = 895.
    if (voice < 8)
        return step < 16 ? 7 + 110 * voice + 14 + 6 * step + field
                         : 889 + 1446 * voice + 6 + 6 * (step - 16) + field;
    if (voice < 10)
        return 12457 + 1556 * (voice - 8) + 20 + 6 * step + field;
    // Both constants are the voice's start in soundFieldIndex plus its 20 sound fields. The last
    // step field of voice 10 is 15820 + 6 * 255 + 5 = 17355, directly before its model.
    return (voice == 10 ? 15820 : 17597) + 6 * step + field;
}

int characterIndex (int voice, int field) // model, character, snap
{
    // Voices below 10 have these 3 fields and their 20 effect rows in a separate run of 23 per
    // voice; in voices 10 and 11 they follow the last step.
    return voice < 10 ? 15569 + 23 * voice + field : (voice == 10 ? 17356 : 19133) + field;
}

int voiceEffectIndex (int voice, int row)
{
    return voice < 10 ? 15569 + 23 * voice + 3 + row : (voice == 10 ? 17359 : 19136) + row;
}

// Voices 0 to 10 share one run, while voice 11 has its solo inside its own block, right behind its
// effect rows.
int soloIndex (int voice)           { return voice < 11 ? 17403 + voice : 19156; }
int lfoIndex (int voice, int lfo, int field)
{
    // Two LFOs of 7 fields make 14 per voice. Voice 4, second LFO, field 5 is 17423 + 56 + 7 + 5 =
    // 17491.
    return (voice < 11 ? 17423 + 14 * voice : 19157) + 7 * lfo + field;
}
int sampleIndex (int voice, int field) { return 19174 + 9 * voice + field; }
int sampleHQIndex (int voice)       { return 19282 + voice; }
int extendedIndex (int group, int row) { return 19294 + 20 * group + row; } // group 12: kit bus
int kitEffectIndex (int row)        { return 17379 + row; }

//==============================================================================
/** The generation that appended a voice as a whole. */
int voiceGeneration (int voice)
{
    return voice < 8 ? 1 : voice < 10 ? 3 : voice == 10 ? 4 : 8;
}

/** A family added to existing voices in a later generation carries that generation there;
    on voices appended afterwards it carries the voice's own. */
int versionOf (int familyGeneration, int voice)
{
    // The later generation wins: a family of generation 7 gives 7 on voice 0 but 8 on voice 11,
    // and one of generation 10 gives 10 on both.
    return std::max (familyGeneration, voiceGeneration (voice));
}

juce::String voiceId (int voice, const juce::String& suffix)
{
    return "v" + juce::String (voice) + "_" + suffix;
}

// Fills the table and remembers which slots are taken. Faults are collected as text instead of
// stopping the build, so one run can report them all.
class Placer
{
public:
    // All slots exist from the start because families arrive out of host order and place writes by
    // index.
    Placer() : golden ({ std::vector<Entry> ((size_t) totalParameters), {} }),
               placed ((size_t) totalParameters, false) {}

    void place (int index, const juce::String& id, const juce::String& name, const Shape& shape, int version)
    {
        if (index < 0 || index >= totalParameters)
        {
            golden.placementFaults.add (id + " placed at index " + juce::String (index));
            return;
        }

        // Has to come before the entry is overwritten, since the message names the earlier
        // occupant. The later placement then replaces it.
        if (placed[(size_t) index])
            golden.placementFaults.add (id + " placed over " + golden.entries[(size_t) index].id
                                        + " at index " + juce::String (index));

        placed[(size_t) index] = true;
        // Interval and symmetricSkew are not set here and keep the Entry defaults, 0 and false.
        auto& entry = golden.entries[(size_t) index];
        entry.id = id;
        entry.name = name;
        entry.kind = shape.kind;
        entry.start = shape.start;
        entry.end = shape.end;
        entry.skew = shape.skew;
        entry.defaultValue = shape.defaultValue;
        entry.version = version;
        entry.choices = shape.choices != nullptr ? *shape.choices : juce::StringArray();
    }

    // Call once, after the last placement: slots still empty become faults, and the table is moved
    // out of the Placer.
    Golden finish()
    {
        for (size_t index = 0; index < placed.size(); ++index)
            if (! placed[index])
                golden.placementFaults.add ("nothing placed at index " + juce::String ((int) index));

        // A returned member is not moved implicitly; without the move the whole table would be
        // copied.
        return std::move (golden);
    }

private:
    Golden golden;
    std::vector<bool> placed;
};

juce::String soundFieldName (int voice, const juce::String& field)
{
    const auto& name = voiceNames[voice];
    if (field == "wave")
        return name + " oscillator";
    if (field == "filterMode")
        return name + (voice < 8 ? " filter type" : " filter");
    return name + " " + field;
}

juce::String characterName (int voice, const juce::String& field)
{
    const auto& name = voiceNames[voice];
    if (field == "model")
        return name + " drum model";
    // Voice 11 falls through to the plain form, so its name ends in "snap" rather than
    // "transient".
    if (field == "snap" && voice < 11)
        return name + " transient";
    return name + " " + field;
}

void placeVoice (Placer& placer, int voice)
{
    const auto& name = voiceNames[voice];

    const auto sound = soundFields (voice);
    // The position in the vocabulary's list is the field number of the index formula, so
    // reordering that list moves parameters. The split at 14 matches the one in soundFieldIndex.
    for (int f = 0; f < (int) sound.size(); ++f)
        placer.place (soundFieldIndex (voice, f), voiceId (voice, sound[(size_t) f].id),
                      soundFieldName (voice, sound[(size_t) f].id), sound[(size_t) f].shape,
                      versionOf (f < 14 ? 1 : 2, voice));

    for (int step = 0; step < 256; ++step)
    {
        const auto fields = stepFields (voice, step);
        for (int k = 0; k < (int) fields.size(); ++k)
        {
            const auto suffix = "s" + juce::String (step) + fields[(size_t) k].id;
            placer.place (stepIndex (voice, step, k), voiceId (voice, suffix), name + " " + suffix,
                          fields[(size_t) k].shape, versionOf (step < 16 ? 1 : 2, voice));
        }
    }

    const auto character = characterFields (voice);
    for (int m = 0; m < (int) character.size(); ++m)
        placer.place (characterIndex (voice, m), voiceId (voice, character[(size_t) m].id),
                      characterName (voice, character[(size_t) m].id), character[(size_t) m].shape,
                      versionOf (3, voice));

    for (int r = 0; r < (int) voiceEffectRows.size(); ++r)
    {
        const auto& row = voiceEffectRows[(size_t) r];
        placer.place (voiceEffectIndex (voice, r), voiceId (voice, row.id), name + " " + row.name,
                      row.shape, versionOf (3, voice));
    }

    placer.place (soloIndex (voice), voiceId (voice, "solo"), name + " solo", onOff (false), versionOf (5, voice));

    for (int lfo = 0; lfo < 2; ++lfo)
        for (int g = 0; g < (int) lfoFields.size(); ++g)
        {
            const auto& field = lfoFields[(size_t) g];
            const juce::String number (lfo + 1);
            placer.place (lfoIndex (voice, lfo, g), voiceId (voice, "mod" + number + field.id),
                          name + " LFO " + number + " " + field.name, field.shape, versionOf (7, voice));
        }

    for (int c = 0; c < (int) sampleFieldsInHostOrder.size(); ++c)
    {
        const auto& field = sampleFieldsInHostOrder[(size_t) c];
        placer.place (sampleIndex (voice, c), voiceId (voice, field.id), name + " " + field.id,
                      field.shape, versionOf (10, voice));
    }

    placer.place (sampleHQIndex (voice), voiceId (voice, "sampleHQ"), name + " HQ sample resampling",
                  onOff (false), versionOf (11, voice));

    for (int r = 0; r < (int) extendedEffectRows.size(); ++r)
    {
        const auto& row = extendedEffectRows[(size_t) r];
        placer.place (extendedIndex (voice, r), voiceId (voice, row.id), name + " " + row.name,
                      row.shape, versionOf (12, voice));
    }
}

void placeGlobals (Placer& placer)
{
    // These carry their own index and version because they lie scattered between the voice blocks
    // and follow no formula.
    for (const auto& global : fixedGlobals)
        placer.place (global.index, global.id, global.name, global.shape, global.version);

    for (int r = 0; r < (int) voiceEffectRows.size(); ++r)
    {
        const auto& row = voiceEffectRows[(size_t) r];
        // The prefix "KIT" here and "Kit" in the loop below differ on purpose: names are compared
        // exactly, as in "KIT Delay mix" and "Kit Delay style".
        placer.place (kitEffectIndex (r), juce::String ("kit_") + row.id, juce::String ("KIT ") + row.name,
                      row.shape, 4);
    }

    for (int r = 0; r < (int) extendedEffectRows.size(); ++r)
    {
        const auto& row = extendedEffectRows[(size_t) r];
        // The kit takes the group after the last voice: 19294 + 20 * 12 = 19534.
        placer.place (extendedIndex (numVoices, r), juce::String ("kit_") + row.id,
                      juce::String ("Kit ") + row.name, row.shape, 12);
    }
}

Golden build()
{
    Placer placer;
    for (int voice = 0; voice < numVoices; ++voice)
        placeVoice (placer, voice);
    placeGlobals (placer);
    return placer.finish();
}

juce::String printed (const char* format, double value)
{
    // Enough for any float in the formats used: the longest "%.7f" text has a sign, 39 digits, a
    // point and 7 decimals.
    char text[64];
    std::snprintf (text, sizeof (text), format, value);
    return text;
}
} // namespace

//==============================================================================
juce::String kindName (Kind kind)
{
    switch (kind)
    {
        case Kind::floating: return "float";
        case Kind::choice:   return "choice";
        case Kind::onOff:    return "on/off";
        case Kind::integer:  return "integer";
        case Kind::unknown:  break;
    }
    return "unknown";
}

const std::vector<Block>& generationBlocks()
{
    // The blocks join without gaps: each first plus count is the next first, and the last ends at
    // 19294 + 260 = 19554.
    static const std::vector<Block> blocks {
        { 0, 7, 1 },        { 7, 880, 1 },       { 887, 2, 2 },      { 889, 11568, 2 },
        { 12457, 3112, 3 }, { 15569, 230, 3 },   { 15799, 1, 3 },    { 15800, 1579, 4 },
        { 17379, 20, 4 },   { 17399, 4, 4 },     { 17403, 19, 5 },   { 17422, 1, 6 },
        { 17423, 154, 7 },  { 17577, 1594, 8 },  { 19171, 3, 9 },    { 19174, 108, 10 },
        { 19282, 12, 11 },  { 19294, 260, 12 },
    };
    return blocks;
}

const Golden& golden()
{
    // Built on first use and kept, so calling golden() inside a loop does not rebuild the table.
    static const Golden table = build();
    return table;
}

juce::String firstGenerationText (double value)
{
    // The size is tested before rounding, so 99.9996 gives "100.000" and 100 gives "100".
    return std::abs (value) < 100.0 ? printed ("%.3f", value) : printed ("%g", value);
}

juce::String plainFloatText (double value)
{
    return printed ("%.7f", value);
}
} // namespace parameterTable
