/*
 * Writes the same value trees with stateXmlWriter and with JUCE's own XML-to-binary path and
 * requires identical blocks. The tests vary one thing at a time: the kind of value, the place of a
 * character in a run, and the shape of the tree. The last one also reads the bytes back through
 * SafeStateXml, so writer and reader are checked together.
 */
#include "content/state/StateXmlWriter.h"

#include "content/state/SafeStateXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// The tree must be valid: createXml returns null for an invalid one, and the result is
// dereferenced here. The block includes the header JUCE puts before the text, so that is compared
// too.
juce::MemoryBlock frameworkBytes (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), block);
    return block;
}

juce::MemoryBlock ourBytes (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    stateXmlWriter::write (tree, block);
    return block;
}
} // namespace

// States written by the framework's writer are in hosts' projects already; ours must be the same
// bytes, whatever characters and value types a kit holds.
TEST (StateXmlWriter, writesTheFrameworksBytesForEveryKindOfValue)
{
    // The length is passed because the literal starts with a zero byte, which would otherwise end
    // it.
    juce::MemoryBlock binary;
    for (int i = 0; i < 7; ++i)
        binary.append ("\x00\xff\x7f", 3);

    struct Case
    {
        const char* what;
        juce::var value;
    };
    // The run of eight works because its pattern is 11 characters long: 11 and 8 share no factor,
    // so within eight repeats the ampersand has stood at each of the eight positions.
    const Case cases[] = {
        { "plain", "Kick 808" },
        { "every character left as it is", " .,;:-()_+=?!$#@[]/|*%~{}'\\azAZ09" },
        { "the five entities", "a&b\"c<d>e'f" },
        { "line ends and tab", "one\ntwo\r\tthree" },
        { "non-ASCII", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xf0\x9f\xa5\x81 \xe2\x82\xac")) },
        { "control character", juce::String::charToString (1) + "x" + juce::String::charToString (127) },
        { "empty", "" },
        { "int", 42 },
        { "negative int64", (juce::int64) -1234567890123 },
        { "double", 0.1 },
        { "tiny double", 1.0e-300 },
        { "negative double", -2.5 },
        { "bool", true },
        { "void", juce::var() },
        { "binary", juce::var (binary) },
        { "long base-64 text", juce::String::repeatedString (binary.toBase64Encoding(), 500) },
        { "escapes at every place in a run of eight", juce::String::repeatedString ("abcdefghi&<", 40) + "xyz\"" },
        { "long runs around non-ASCII", juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("0123456789abcdef\xc3\xa9")), 30) },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("Kit");
        tree.setProperty ("value", c.value, nullptr);
        // A second property shows that writing resumes correctly after the closing quote of the
        // first.
        tree.setProperty ("after", 1, nullptr);
        EXPECT_EQ (ourBytes (tree), frameworkBytes (tree)) << c.what;
    }
}

// Long runs are checked a block at a time: every character must be escaped as the framework does
// wherever in a block it falls, and also in the short tail after the last whole block.
TEST (StateXmlWriter, escapesEveryCharacterAtEveryPlaceOfARun)
{
    // Starts at 1 because a zero character would end the string. The text is 40 characters long
    // wherever c stands; place 38 leaves a single b after it.
    for (juce::juce_wchar c = 1; c < 256; ++c)
        for (int place : { 0, 1, 7, 8, 15, 16, 17, 31, 38 })
        {
            const auto text = juce::String::repeatedString ("a", place) + juce::String::charToString (c)
                              + juce::String::repeatedString ("b", 39 - place);
            juce::ValueTree tree ("Kit");
            tree.setProperty ("value", text, nullptr);
            EXPECT_EQ (ourBytes (tree), frameworkBytes (tree)) << (int) c << " at " << place;
        }
}

TEST (StateXmlWriter, writesNestingEmptyElementsAndOrderAsTheFrameworkDoes)
{
    juce::ValueTree kit ("Kit"), bank ("Bank"), inner ("Kit"), empty ("EditorView");
    // Added in reverse alphabetical order, so a writer that sorted its attributes would fail.
    kit.setProperty ("z", 1, nullptr);
    kit.setProperty ("a", 2, nullptr);
    inner.setProperty ("name", "<inner>", nullptr);
    inner.appendChild (juce::ValueTree ("PARAM"), nullptr);
    bank.setProperty ("slot", 3, nullptr);
    bank.appendChild (inner, nullptr);
    kit.appendChild (bank, nullptr);
    kit.appendChild (empty, nullptr);

    const auto bytes = ourBytes (kit);
    EXPECT_EQ (bytes, frameworkBytes (kit));
    EXPECT_TRUE (SafeStateXml::fromBinary (bytes.getData(), (int) bytes.getSize()).isEquivalentTo (kit));

    EXPECT_EQ (ourBytes (juce::ValueTree ("Solo")), frameworkBytes (juce::ValueTree ("Solo")));
    // Checked by size alone, since frameworkBytes cannot take an invalid tree.
    EXPECT_EQ (ourBytes (juce::ValueTree()).getSize(), 0u);
}
