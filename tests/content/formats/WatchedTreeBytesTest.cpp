/*
 * Checks that WatchedTreeBytes can turn the binary form a tree had before some property changes
 * into the form the framework would write after them. Each case takes the old bytes first, then
 * starts the watch, then changes the tree, and last hands the old bytes to bytesAfter. The first
 * test compares the result with a full write of the changed tree. The second expects an empty
 * optional when nodes were added, removed, moved or replaced, or when the old bytes are not
 * exactly what the framework writes.
 */
#include "content/formats/CheckedValueTree.h"
#include "content/formats/WatchedTreeBytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
const juce::Identifier paramType ("PARAM"), idProperty ("id"), valueProperty ("value"), nameProperty ("kitName");

/** A kit-like tree: named root, many parameters of every value type, and a nested node. */
juce::ValueTree kitLike()
{
    juce::ValueTree root ("ZURE_DRUMS");
    root.setProperty (nameProperty, "Kit \xc3\xa9", nullptr);
    root.setProperty ("version", 3, nullptr);
    // These take child indices 0 to 2999, so the SAMPLE node appended after them is child 3000,
    // which the cases below reach by number.
    for (int i = 0; i < 3000; ++i)
    {
        juce::ValueTree param (paramType);
        param.setProperty (idProperty, "p" + juce::String (i), nullptr);
        param.setProperty (valueProperty, i % 3 == 0 ? juce::var (0.25 * i) : i % 3 == 1 ? juce::var (i * 1000003) : juce::var (i % 2 == 0), nullptr);
        root.appendChild (param, nullptr);
    }
    juce::ValueTree sample ("SAMPLE");
    sample.setProperty ("data", juce::var (juce::MemoryBlock (70000, true)), nullptr);
    // The cast comes before the shift, so the value is a 64-bit integer too large for 32 bits.
    sample.setProperty ("big", (juce::int64) 1 << 40, nullptr);
    juce::ValueTree inner ("INNER");
    inner.setProperty ("x", juce::var(), nullptr);
    sample.appendChild (inner, nullptr);
    root.appendChild (sample, nullptr);
    return root;
}

// Serves both as the bytes read before a change and as the expected result after it.
juce::MemoryBlock binaryOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}
} // namespace

TEST (WatchedTreeBytes, changedPropertiesGiveExactlyTheBinaryFormTheFrameworkWrites)
{
    const struct
    {
        const char* what;
        std::function<void (juce::ValueTree&)> change;
    } cases[] = {
        { "nothing", [] (juce::ValueTree&) {} },
        { "the root's name", [] (juce::ValueTree& t) { t.setProperty (nameProperty, "Another, longer name", nullptr); } },
        { "a property added to the root", [] (juce::ValueTree& t) { t.setProperty ("added", 1.5, nullptr); } },
        { "a property removed", [] (juce::ValueTree& t) { t.getChild (7).removeProperty (idProperty, nullptr); } },
        { "first and last parameters", [] (juce::ValueTree& t)
          {
              // Child 0 already holds 0.25 * 0 = 0.0, so this set leaves the value as it was; the
              // real change to it comes last.
              t.getChild (0).setProperty (valueProperty, 0.0, nullptr);
              t.getChild (2999).setProperty (valueProperty, "text now", nullptr);
              // The first parameter changes after the last one, so changes do not arrive in the
              // order the nodes have in the bytes.
              t.getChild (0).setProperty (valueProperty, 1.0, nullptr);
          } },
        { "a value's type", [] (juce::ValueTree& t) { t.getChild (4).setProperty (valueProperty, 4.0, nullptr); } },
        { "a grandchild", [] (juce::ValueTree& t) { t.getChild (3000).getChild (0).setProperty ("x", "set", nullptr); } },
    };

    for (const auto& c : cases)
    {
        // A ValueTree is a reference to a shared node, so each case builds a new tree to keep its
        // changes from the next.
        auto tree = kitLike();
        const auto read = binaryOf (tree);
        // Declared outside the inner scope so that the result is compared after the watch is gone.
        std::optional<juce::MemoryBlock> after;
        {
            WatchedTreeBytes watch (tree);
            c.change (tree);
            after = watch.bytesAfter (read);
        }
        ASSERT_TRUE (after.has_value()) << c.what;
        EXPECT_TRUE (*after == binaryOf (tree)) << c.what;
    }
}

TEST (WatchedTreeBytes, aReshapedTreeOrBytesNotAsTheFrameworkWritesThemGiveNothing)
{
    // Non-minimal counts: the root's property count written in two bytes, which a reader may take
    // but a copy of would not be what writing the tree gives.
    juce::ValueTree small ("T");
    small.setProperty ("a", 1, nullptr);
    const auto canonical = binaryOf (small);
    juce::MemoryOutputStream padded;
    padded.write ("T\0", 2);
    padded.write ("\x02\x01\x00", 3);
    // The canonical form begins with "T", a zero, then 01 01: one count byte, holding 1. Those 4
    // bytes are skipped, since the padded form has already written its own start with 02 01 00,
    // which also reads as 1 but is one byte longer.
    padded.write (static_cast<const char*> (canonical.getData()) + 4, canonical.getSize() - 4);
    ASSERT_EQ (padded.getDataSize(), canonical.getSize() + 1);

    // The first five cases reshape or replace the tree and keep good bytes; the last four keep the
    // tree's shape and spoil the bytes.
    const struct
    {
        const char* what;
        // The cases with a long count copy the small tree, because setting "a" to 2 on a shared
        // node would carry over into the case after it.
        std::function<juce::ValueTree()> make;
        std::function<juce::MemoryBlock (const juce::ValueTree&)> bytes;
        // Takes a reference so that a case can make the watched variable itself refer to another
        // tree, not only alter the node.
        std::function<void (juce::ValueTree&)> change;
    } cases[] = {
        { "a child added", kitLike, binaryOf, [] (juce::ValueTree& t) { t.appendChild (juce::ValueTree (paramType), nullptr); } },
        { "a child removed", kitLike, binaryOf, [] (juce::ValueTree& t) { t.removeChild (5, nullptr); } },
        { "children moved", kitLike, binaryOf, [] (juce::ValueTree& t) { t.moveChild (1, 2, nullptr); } },
        { "a grandchild removed", kitLike, binaryOf, [] (juce::ValueTree& t) { t.getChild (3000).removeAllChildren (nullptr); } },
        { "the tree replaced", kitLike, binaryOf, [] (juce::ValueTree& t) { t = t.createCopy(); } },
        { "a long count", [small] { return small.createCopy(); }, [&padded] (const juce::ValueTree&) { return padded.getMemoryBlock(); },
          [] (juce::ValueTree& t) { t.setProperty ("a", 2, nullptr); } },
        { "a long count, unchanged", [small] { return small.createCopy(); }, [&padded] (const juce::ValueTree&) { return padded.getMemoryBlock(); },
          [] (juce::ValueTree&) {} },
        { "bytes cut short", kitLike, [] (const juce::ValueTree& t) { auto b = binaryOf (t); b.setSize (b.getSize() - 3); return b; },
          [] (juce::ValueTree& t) { t.getChild (1).setProperty (valueProperty, 2, nullptr); } },
        { "bytes left over", kitLike, [] (const juce::ValueTree& t) { auto b = binaryOf (t); b.append ("x", 1); return b; },
          [] (juce::ValueTree&) {} },
    };

    for (const auto& c : cases)
    {
        auto tree = c.make();
        const auto read = c.bytes (tree);
        WatchedTreeBytes watch (tree);
        c.change (tree);
        // Two of the cases with spoiled bytes change nothing in the tree, so an unchanged tree is
        // no reason to hand the old bytes back unchecked.
        EXPECT_FALSE (watch.bytesAfter (read).has_value()) << c.what;
    }
}
