/*
 * Checks how the tables and samples of the voices become children of a kit and return from it.
 * appendTo() writes a child for each filled slot, fromKit() sorts children back into slots by
 * their voice property, and tableFromTree() decides whether the data of one table child can be
 * used. Children built by hand supply the sizes, voices and repetitions that must be turned down,
 * and a refused child leaves its slot as it was.
 */
#include "content/state/KitVoiceContent.h"
#include "support/VoiceContent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::ValueTree tableChild (const juce::var& voice, const juce::String& data, const juce::String& name = "T")
{
    juce::ValueTree child ("Table");
    child.setProperty ("voice", voice, nullptr);
    child.setProperty ("name", name, nullptr);
    child.setProperty ("data", data, nullptr);
    return child;
}

// Gives the framework's own text form of a memory block, the byte count, a dot and then the
// encoded bytes, so 1024 floats start with "4096.". The sign alternates from sample to sample, and
// a NaN stays a NaN either way.
juce::String floatData (size_t count, float value)
{
    juce::MemoryBlock block (count * sizeof (float));
    auto* floats = static_cast<float*> (block.getData());
    for (size_t i = 0; i < count; ++i)
        floats[i] = (i % 2 == 0 ? value : -value);
    return block.toBase64Encoding();
}
} // namespace

TEST (KitVoiceContent, aTableChildMustHoldOneTo256WholeCycles)
{
    struct Case
    {
        const char* what;
        juce::String data;
        int frames; // 0: refused
    };
    // A cycle is 1024 floats or 4096 bytes, so 1025 floats make 4100 bytes and are no whole number
    // of cycles. The cases with a false size keep the good bytes after the dot and change only the
    // number in front, so the refusal comes from the size alone.
    const Case cases[] = {
        { "one cycle", floatData (1024, 0.25f), 1 },
        { "two cycles", floatData (2048, 0.25f), 2 },
        { "256 cycles", floatData (1024 * 256, 0.25f), 256 },
        { "257 cycles", floatData (1024 * 257, 0.25f), 0 },
        { "4100 bytes", floatData (1025, 0.25f), 0 },
        { "no bytes", floatData (0, 0.25f), 0 },
        { "a cycle with NaN", floatData (1024, std::nanf ("")), 0 },
        { "a negative size", "-4096." + floatData (1024, 0.25f).fromFirstOccurrenceOf (".", false, false), 0 },
        { "a size that the text does not hold", "4096.AAAA", 0 },
        { "a size far beyond memory", "99999999999999999999." + floatData (1024, 0.25f).fromFirstOccurrenceOf (".", false, false), 0 },
        { "no size", floatData (1024, 0.25f).fromFirstOccurrenceOf (".", false, false), 0 },
        { "not text", "", 0 },
    };

    for (const auto& c : cases)
    {
        // Voice 3 is a valid voice, which leaves the data as the only ground for a refusal.
        const auto table = KitVoiceContent::tableFromTree (tableChild (3, c.data));
        if (c.frames == 0)
        {
            EXPECT_EQ (table, nullptr) << c.what;
            continue;
        }
        ASSERT_NE (table, nullptr) << c.what;
        EXPECT_EQ ((int) table->frames.size(), c.frames) << c.what;
        EXPECT_EQ (table->name, "T");
    }
}

TEST (KitVoiceContent, tablesAndSamplesComeBackExactlyFromTheirChildren)
{
    KitVoiceContent content;
    // Slots at both ends of the range and some in between are filled, and the rest stay null, so
    // that a shift by one voice would show.
    content.tables[0] = voiceContent::table (1, 0.3f, "First");
    content.tables[9] = voiceContent::table (3, 0.7f, "Ninth");
    content.samples[2] = voiceContent::sample (2, 4800, 0.11f, 44100.0, "stereo.wav");
    content.samples[11] = voiceContent::sample (1, 100, 0.05f);

    juce::ValueTree kit ("ZURE_DRUMS");
    content.appendTo (kit);

    juce::StringArray children;
    for (const auto& child : kit)
        children.add (child.getType().toString() + " " + child.getProperty ("voice").toString());
    // The order is fixed: tables first, then samples, each by rising voice, with nothing written
    // for an empty slot.
    EXPECT_EQ (children.joinIntoString (", "), "Table 0, Table 9, Sample 2, Sample 11");

    const auto back = KitVoiceContent::fromKit (kit);
    for (size_t v = 0; v < (size_t) numVoices; ++v)
    {
        // Presence is asserted before the contents, because the comparisons below dereference the
        // slot that was read back.
        ASSERT_EQ (back.tables[v] != nullptr, content.tables[v] != nullptr) << v;
        ASSERT_EQ (back.samples[v] != nullptr, content.samples[v] != nullptr) << v;
        if (content.tables[v])
        {
            EXPECT_TRUE (voiceContent::sameCycles (*back.tables[v], *content.tables[v])) << v;
            EXPECT_EQ (back.tables[v]->name, content.tables[v]->name);
        }
        if (content.samples[v])
        {
            EXPECT_TRUE (voiceContent::sameAudio (*back.samples[v], *content.samples[v])) << v;
            EXPECT_EQ (back.samples[v]->rate, content.samples[v]->rate);
            EXPECT_EQ (back.samples[v]->name, content.samples[v]->name);
        }
    }
}

TEST (KitVoiceContent, childrenForOtherVoicesAreSkippedAndTheLastGoodOneForAVoiceWins)
{
    const auto good = floatData (1024, 0.25f);
    juce::ValueTree kit ("ZURE_DRUMS");
    // The first two lie just outside the voices 0 to 11, and the third does not fit into an int,
    // so it must be checked before it is narrowed.
    for (const auto& voice : { juce::var (-1), juce::var (12), juce::var (1000000000000.0), juce::var ("nan") })
        kit.appendChild (tableChild (voice, good), nullptr);
    kit.appendChild (tableChild (4, good, "kept"), nullptr);
    kit.appendChild (tableChild (6, good, "not replaced by a refused one"), nullptr);
    // Comes after a good child for the same voice. Its 4100 bytes are no whole cycles, and the
    // refusal must not clear slot 6.
    kit.appendChild (tableChild (6, "4100.AAAA"), nullptr);
    auto voiceLeftOut = tableChild (0, good, "voice 0 left out");
    // A table child without a voice counts as voice 0 and is not skipped.
    voiceLeftOut.removeProperty ("voice", nullptr);
    kit.appendChild (voiceLeftOut, nullptr);
    kit.appendChild (tableChild (7, good, "first"), nullptr);
    kit.appendChild (tableChild (7, good, "second"), nullptr);
    kit.appendChild (voiceContent::sample (1, 10, 0.2f)->tree (8), nullptr);
    auto refused = voiceContent::sample (1, 10, 0.2f)->tree (9);
    // Only the frame count is changed. It no longer agrees with the audio in the child, and that
    // is enough to refuse the sample.
    refused.setProperty ("frames", 1, nullptr);
    kit.appendChild (refused, nullptr);

    const auto content = KitVoiceContent::fromKit (kit);

    juce::StringArray tables;
    for (size_t v = 0; v < (size_t) numVoices; ++v)
        if (content.tables[v])
            tables.add (juce::String ((int) v) + " " + content.tables[v]->name);
    // Voice 7 shows the later of two good children winning, and voice 6 shows that a later bad one
    // does not.
    EXPECT_EQ (tables.joinIntoString (", "), "0 voice 0 left out, 4 kept, 6 not replaced by a refused one, 7 second");

    EXPECT_NE (content.samples[8], nullptr);
    EXPECT_EQ (content.samples[9], nullptr);
}
