#pragma once

#include "content/files/ProgressStreams.h"
#include "engine/wavetables/CustomTable.h"
#include "engine/samples/DrumSample.h"
#include "processor/ParameterVocabulary.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <memory>

/** The voices' custom wavetables and embedded samples, as a kit tree carries them: one "Table" child
    per voice with a table, then one "Sample" child per voice with a sample, voices ascending. */
struct KitVoiceContent
{
    using Tables = std::array<std::shared_ptr<const zevividoz::CustomTable>, numVoices>;
    using Samples = std::array<std::shared_ptr<const DrumSample>, numVoices>;

    Tables tables;
    Samples samples;

    /** Reads the kit's "Table" and "Sample" children in order; a child without a voice counts
        for voice 0. A sample child that fails its checks leaves its voice empty, a table child
        that fails them is skipped; a child that names a voice outside 0..11 is skipped. */
    static KitVoiceContent fromKit (const juce::ValueTree& kit);

    /** Appends the children of every voice that has a table or a sample; the report hears of each
        child appended and can stop the rest (false comes back then). */
    bool appendTo (juce::ValueTree& kit, const progressStreams::Report& report = {}) const;

    /** A table's child: its name and its source cycles as little-endian float32 data. */
    static juce::ValueTree tableTree (int voice, const zevividoz::CustomTable& table);

    /** The table of a "Table" child; null when its data is not 1 to 256 whole cycles or the cycles
        are refused. */
    static std::shared_ptr<const zevividoz::CustomTable> tableFromTree (const juce::ValueTree& child);

    /** The little-endian float32 cycles of a "Table" child, decoded by the checked decoder; false
        (nothing allocated) unless the data is 1 to 256 whole cycles. */
    static bool tableData (const juce::ValueTree& child, juce::MemoryBlock& data);

    /** The voice a "Table" or "Sample" child names, 0 when it names none; -1 when the value is not
        a number, and outside 0..11 when it names no voice. */
    static int voiceOf (const juce::ValueTree& child);
};
