#include "Plugin.h"
#include "content/formats/TreeBinaryWriter.h"
#include "support/BinaryTreeBytes.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock writtenBy (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    TreeBinaryWriter().write (tree, out);
    return out.getMemoryBlock();
}

/** Nodes of one type whose properties are the same names set in other orders, and one that lost
    a property and got it back (it goes last), among nodes of other names. */
juce::ValueTree shuffledNames()
{
    juce::ValueTree root ("Root");
    root.setProperty ("version", 3, nullptr);
    const char* orders[][3] = { { "id", "value", "text" }, { "value", "id", "text" }, { "text", "value", "id" }, { "id", "value", "text" } };
    for (const auto& order : orders)
    {
        juce::ValueTree node ("PARAM");
        for (const auto* name : order)
            node.setProperty (name, juce::String (name) + "!", nullptr);
        root.appendChild (node, nullptr);
    }
    auto readded = root.getChild (0).createCopy();
    readded.removeProperty ("id", nullptr);
    readded.setProperty ("id", 7.5, nullptr);
    root.appendChild (readded, nullptr);

    juce::ValueTree other ("Other");
    other.setProperty ("value", juce::MemoryBlock ("\0\1", 2), nullptr);
    other.setProperty ("nothing", juce::var(), nullptr);
    other.setProperty ("undefined", juce::var::undefined(), nullptr);
    other.setProperty ("big", (juce::int64) -1234567890123, nullptr);
    other.setProperty ("yes", true, nullptr);
    other.appendChild (juce::ValueTree ("Empty"), nullptr);
    root.appendChild (other, nullptr);
    return root;
}

/** Texts plain and not, short and long, empty, and plain up to a character that is not. */
juce::ValueTree texts()
{
    juce::ValueTree root ("Texts");
    const juce::String accented (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe6\x97\xa5"));
    const juce::String values[] = { {}, "a", "plain ascii, longer than a word", juce::String::repeatedString ("QUJD", 5000),
                                    accented, juce::String::repeatedString ("x", 17) + accented };
    for (int i = 0; i < (int) std::size (values); ++i)
        root.setProperty ("t" + juce::String (i), values[i], nullptr);
    return root;
}

/** More distinct types and names than the writer keeps at hand, each met twice. */
juce::ValueTree manyNames()
{
    juce::ValueTree root ("Root");
    for (int i = 0; i < 400; ++i)
    {
        juce::ValueTree child ("T" + juce::String (i % 150));
        child.setProperty ("p" + juce::String (i % 170), i, nullptr);
        child.setProperty ("q" + juce::String ((i * 7) % 190), juce::String (i), nullptr);
        root.appendChild (child, nullptr);
    }
    return root;
}
} // namespace

TEST (TreeBinaryWriter, writesEveryTreeByteForByteAsTheFrameworkDoes)
{
    Radir radir;
    juce::ValueTree nested ("A");
    nested.appendChild (juce::ValueTree ("B").setProperty ("x", 1, nullptr), nullptr);
    nested.getChild (0).appendChild (juce::ValueTree ("C").setProperty ("x", "deep", nullptr), nullptr);

    struct Case
    {
        const char* name;
        juce::ValueTree tree;
    };
    const Case cases[] = {
        { "an invalid tree", {} },
        { "an empty node", juce::ValueTree ("Alone") },
        { "three levels", nested },
        { "names in other orders", shuffledNames() },
        { "texts", texts() },
        { "more names than kept at hand", manyNames() },
        { "a kit", radir.kitTree() },
    };

    for (const auto& [name, tree] : cases)
        EXPECT_EQ (writtenBy (tree), binaryTreeBytes::of (tree)) << name;

    // One writer for several trees, as a caller may keep it.
    TreeBinaryWriter writer;
    for (const auto& [name, tree] : cases)
    {
        juce::MemoryOutputStream out;
        writer.write (tree, out);
        EXPECT_EQ (out.getMemoryBlock(), binaryTreeBytes::of (tree)) << name << ", after others";
    }
}
