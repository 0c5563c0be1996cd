/*
 * Exercises a reader that turns the framework's binary tree format into a ValueTree only if the
 * bytes keep to the format and to a set of limits, and gives back an invalid tree otherwise. The
 * input is either a real tree written out or a sequence of fields put together by hand, which can
 * break rules that a written tree would keep. Beside the reader stands acceptsBytes, which gives
 * the verdict without a tree; wherever a test asks both about the same bytes and limits, the two
 * must agree.
 */
#include "content/formats/CheckedValueTree.h"
#include "engine/samples/EmbeddedAudio.h"
#include "support/BinaryTreeBytes.h"

#include <gtest/gtest.h>

using binaryTreeBytes::Bytes;

namespace
{
// Reads under the default limits; tests that need others call the class directly.
juce::ValueTree fromBytes (const juce::MemoryBlock& bytes)
{
    return CheckedValueTree::fromBytes (bytes.getData(), bytes.getSize());
}

/** A tree with every kind of value a property can hold, two levels deep. */
juce::ValueTree everyKindOfValue()
{
    juce::ValueTree root ("ZURE_DRUMS");
    root.setProperty ("formatVersion", 12, nullptr);
    root.setProperty ("kitName", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe6\x97\xa5")), nullptr);
    root.setProperty ("empty", juce::String(), nullptr);
    root.setProperty ("big", (juce::int64) -1234567890123, nullptr);
    root.setProperty ("yes", true, nullptr);
    root.setProperty ("no", false, nullptr);
    // The length is passed because the data starts with a zero byte, where a plain C string would
    // end.
    root.setProperty ("blob", juce::MemoryBlock ("\0\1\2", 3), nullptr);
    root.setProperty ("nothing", juce::var(), nullptr);
    // Void and undefined are different values to the framework, so both are here.
    root.setProperty ("undefined", juce::var::undefined(), nullptr);

    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "bpm", nullptr);
    param.setProperty ("value", -133.25, nullptr);
    root.appendChild (param, nullptr);
    root.appendChild (juce::ValueTree ("Sample"), nullptr);
    return root;
}

juce::MemoryBlock nested (int depth)
{
    return binaryTreeBytes::nested (depth, "e");
}

/** A node with n int properties and n children. */
juce::MemoryBlock wide (int properties, int children)
{
    Bytes bytes;
    bytes.name ("k").count (properties);
    // Each property has its own name, since a repeated one would be refused for a reason other
    // than the count.
    for (int i = 0; i < properties; ++i)
        bytes.name ("p" + juce::String (i)).intValue (i);
    bytes.count (children);
    for (int i = 0; i < children; ++i)
        bytes.node ("PARAM", 0);
    return bytes.block();
}

juce::MemoryBlock withValue (std::initializer_list<int> value)
{
    return binaryTreeBytes::withValue ("k", value);
}
} // namespace

TEST (CheckedValueTree, readsWhatTheFrameworkWrites)
{
    const auto tree = everyKindOfValue();
    const auto bytes = binaryTreeBytes::of (tree);
    const auto read = fromBytes (bytes);

    ASSERT_TRUE (read.isValid());
    EXPECT_TRUE (read.isEquivalentTo (tree));
    // Values can compare equal and still differ in type, as an int64 and a double of the same
    // number do, so some types are asked for by name. The comparison of the rewritten bytes below
    // then covers the rest.
    EXPECT_TRUE (read.getProperty ("undefined").isUndefined());
    EXPECT_TRUE (read.getProperty ("big").isInt64());
    EXPECT_TRUE (read.getProperty ("blob").isBinaryData());
    EXPECT_EQ (binaryTreeBytes::of (read), bytes);
}

TEST (CheckedValueTree, acceptsTheLimitsThemselves)
{
    const CheckedValueTree::Limits limits;

    // The limits are inclusive: these sizes are taken, and the next test refuses each of them with
    // one more.
    EXPECT_TRUE (fromBytes (nested (limits.maxDepth)).isValid());

    const auto full = fromBytes (wide (limits.maxProperties, limits.maxChildren));
    EXPECT_EQ (full.getNumProperties(), limits.maxProperties);
    EXPECT_EQ (full.getNumChildren(), limits.maxChildren);

    // The zero that ends a name is not counted, as a name of exactly maxNameBytes letters passes.
    EXPECT_TRUE (fromBytes (Bytes().node (juce::String::repeatedString ("n", limits.maxNameBytes), 0).block()).isValid());
}

TEST (CheckedValueTree, refusesEveryMalformedField)
{
    const CheckedValueTree::Limits limits;

    struct Case { const char* what; juce::MemoryBlock bytes; };
    // The raw counts follow the framework's compressed int: a first byte with the number of bytes
    // to come, its top bit set for a negative number, then the value with its lowest byte first.
    // So 4, ff, ff, ff, 7f is 2147483647, the pair 81, 1 is -1, and 4, 0, 0, 0, 80 is 2147483648,
    // one more than an int holds.
    const Case cases[] = {
        { "no bytes", {} },
        { "one level too deep", nested (limits.maxDepth + 1) },
        { "a hundred thousand levels", nested (100000) },
        { "one property too many", wide (limits.maxProperties + 1, 0) },
        { "one child too many", wide (0, limits.maxChildren + 1) },
        { "a count of two billion children", Bytes().name ("k").count (0).raw ({ 4, 0xff, 0xff, 0xff, 0x7f }).block() },
        { "more children than bytes left", Bytes().node ("k", 3).node ("c", 0).block() },
        { "a negative count", Bytes().name ("k").raw ({ 0x81, 1 }).count (0).block() },
        { "a count of five bytes", Bytes().name ("k").raw ({ 5, 1, 0, 0, 0, 0 }).count (0).block() },
        { "a count above the int range", Bytes().name ("k").raw ({ 4, 0, 0, 0, 0x80 }).count (0).block() },
        { "a binary value asking for two gigabytes", withValue ({ 4, 0xff, 0xff, 0xff, 0x7f, 8 }) },
        { "an array value", withValue ({ 2, 7, 0 }) },
        { "an unknown marker", withValue ({ 1, 10 }) },
        { "an int of three bytes", withValue ({ 4, 1, 1, 2, 3 }) },
        { "a double of four bytes", withValue ({ 5, 4, 0, 0, 0, 0 }) },
        { "a bool with a payload", withValue ({ 2, 2, 1 }) },
        { "a string without its zero", withValue ({ 3, 5, 'a', 'b' }) },
        { "a string with a zero inside", withValue ({ 4, 5, 'a', 0, 0 }) },
        { "a string of broken UTF-8", withValue ({ 4, 5, 0xc3, 0x28, 0 }) },
        { "a value running past the end", withValue ({ 9, 4, 0, 0 }) },
        { "an empty type", Bytes().node ("", 0).block() },
        { "a child with an empty type", Bytes().node ("k", 1).node ("", 0).block() },
        { "an empty property name", Bytes().name ("k").count (1).name ("").intValue (1).count (0).block() },
        { "a property twice", Bytes().name ("k").count (2).name ("p").intValue (1).name ("p").intValue (2).count (0).block() },
        { "a name of broken UTF-8", Bytes().raw ({ 0xff, 0xfe, 0 }).count (0).count (0).block() },
        { "a name without its zero", Bytes().raw ({ 'k', 'k' }).block() },
        { "a name one byte too long", Bytes().node (juce::String::repeatedString ("n", limits.maxNameBytes + 1), 0).block() },
        { "a byte after the tree", Bytes().node ("k", 0).raw ({ 0 }).block() },
        { "a second tree after the first", Bytes().node ("k", 0).node ("k", 0).block() },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (fromBytes (c.bytes).isValid()) << c.what;
        EXPECT_FALSE (CheckedValueTree::acceptsBytes (c.bytes.getData(), c.bytes.getSize(), limits)) << c.what;
    }
}

TEST (CheckedValueTree, readsTextAndNamesOfEveryLengthAsTheFrameworkDoes)
{
    // Plain text is passed over a word at a time; what follows it, and every name, still meets the
    // framework's own test of UTF-8, whatever the length before it and wherever the word ends.
    const juce::String ascii = juce::String::repeatedString ("abcdefg", 40);
    // If a word is eight bytes, lengths 0 to 19 put the first byte after the plain text at each
    // offset within a word at least twice.
    for (int length = 0; length < 20; ++length)
    {
        const auto plain = ascii.substring (0, length);
        const auto text = plain + juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xe6\x97\xa5 end"));
        const auto read = fromBytes (Bytes().name ("k").count (1).name ("p").textValue (text).count (0).block());
        ASSERT_TRUE (read.isValid()) << length;
        EXPECT_EQ (read.getProperty ("p").toString(), text) << length;

        // The same plain text followed by a broken sequence: a string value of the marker, the
        // bytes and the zero, in a node without children.
        juce::MemoryOutputStream value;
        value.writeByte (5);
        value.write (plain.toRawUTF8(), plain.getNumBytesAsUTF8());
        for (const int b : { 0xc3, 0x28, 0 })
            value.writeByte ((char) b);
        // The count covers the marker as well: with five plain letters it is 1 + 5 + 3 = 9. It
        // matches the bytes that follow, so the refusal comes from the text, where 0xc3 opens a
        // sequence of two bytes and 0x28 cannot continue it.
        auto broken = Bytes().name ("k").count (1).name ("p").count ((int) value.getDataSize()).block();
        broken.append (value.getData(), value.getDataSize());
        // Adds the node's child count, a zero that takes one byte. The temporary block lives to
        // the end of the statement, long enough for append to copy from it.
        broken.append (Bytes().count (0).block().getData(), 1);
        EXPECT_FALSE (fromBytes (broken).isValid()) << length;
    }

    // More distinct names than a read keeps at hand, each met several times, in turn.
    juce::ValueTree many ("ZURE_DRUMS");
    // The remainders give 50 node types and 40 property names, and with "id" that makes 91 names
    // among the children. Each type comes back six times, fifty children apart, so its earlier
    // uses lie well behind.
    for (int i = 0; i < 300; ++i)
    {
        juce::ValueTree child ("T" + juce::String (i % 50));
        child.setProperty ("p" + juce::String (i % 40), i, nullptr);
        child.setProperty ("id", juce::String (i), nullptr);
        many.appendChild (child, nullptr);
    }
    CheckedValueTree::Limits limits;
    // Exactly the number of children the root gets, so the result does not rest on the default.
    limits.maxChildren = 300;
    const auto bytes = binaryTreeBytes::of (many);
    const auto read = CheckedValueTree::fromBytes (bytes.getData(), bytes.getSize(), limits);
    ASSERT_TRUE (read.isValid());
    EXPECT_TRUE (read.isEquivalentTo (many));

    // A name of broken UTF-8 is refused also after the same bytes made a good name.
    const auto again = Bytes().node ("k", 2).node ("ab", 0).raw ({ 'a', 0xff, 0 }).count (0).count (0).block();
    EXPECT_FALSE (fromBytes (again).isValid());
}

TEST (CheckedValueTree, refusesEveryCutOfAWholeTree)
{
    const auto bytes = binaryTreeBytes::of (everyKindOfValue());
    // Each count or length in the format promises what follows it, so no shorter piece of a whole
    // tree is a whole tree itself. The full length is left out because it reads well.
    for (size_t length = 0; length < bytes.getSize(); ++length)
    {
        EXPECT_FALSE (CheckedValueTree::fromBytes (bytes.getData(), length).isValid()) << length;
        EXPECT_FALSE (CheckedValueTree::acceptsBytes (bytes.getData(), length, {})) << length;
    }
}

TEST (CheckedValueTree, survivesEverySingleBitFlip)
{
    // A flip may leave a readable tree (a changed value); what matters is that nothing breaks and
    // whatever comes back was checked.
    auto bytes = binaryTreeBytes::of (everyKindOfValue());
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    int refused = 0;

    for (size_t bit = 0; bit < bytes.getSize() * 8; ++bit)
    {
        // Flips one bit, and the same operation at the end of the round flips it back, so every
        // round differs from the written tree in a single bit. Bit 13, for example, is byte 1 with
        // mask 1 << 5 = 0x20.
        data[bit / 8] ^= (juce::uint8) (1u << (bit % 8));
        const bool read = CheckedValueTree::fromBytes (data, bytes.getSize()).isValid();
        if (! read)
            ++refused;
        // Compared for flips that still read as well as for those refused, so the verdict may not
        // drift from the reader in either direction.
        EXPECT_EQ (CheckedValueTree::acceptsBytes (data, bytes.getSize(), {}), read) << bit;
        data[bit / 8] ^= (juce::uint8) (1u << (bit % 8));
    }

    // No single flip is required to fail, so without this a reader and a verdict that both took
    // everything would pass the loop.
    EXPECT_GT (refused, 0);
}

TEST (CheckedValueTree, tighterLimitsAreHonoured)
{
    CheckedValueTree::Limits limits;
    limits.maxDepth = 2;
    const auto bytes = nested (3);
    EXPECT_FALSE (CheckedValueTree::fromBytes (bytes.getData(), bytes.getSize(), limits).isValid());
    // The same three levels pass under the default limits, which pins the refusal above on
    // maxDepth.
    EXPECT_TRUE (CheckedValueTree::fromBytes (bytes.getData(), bytes.getSize()).isValid());

    // A text of nine characters is a value of eleven bytes: its type byte, the text and its zero.
    CheckedValueTree::Limits values;
    values.maxValueBytes = 11;
    const auto nine = Bytes().name ("k").count (1).name ("p").textValue ("123456789").count (0).block();
    const auto ten = Bytes().name ("k").count (1).name ("p").textValue ("1234567890").count (0).block();
    EXPECT_TRUE (CheckedValueTree::fromBytes (nine.getData(), nine.getSize(), values).isValid());
    EXPECT_FALSE (CheckedValueTree::fromBytes (ten.getData(), ten.getSize(), values).isValid());

    const auto kitRoot = Bytes().node ("ZURE_DRUMS", 0).block();
    // The kit limits take a bare ZURE_DRUMS root and refuse the tree above, whose root is named k.
    EXPECT_TRUE (CheckedValueTree::fromBytes (kitRoot.getData(), kitRoot.getSize(), CheckedValueTree::kit()).isValid());
    EXPECT_FALSE (CheckedValueTree::fromBytes (nine.getData(), nine.getSize(), CheckedValueTree::kit()).isValid());
}

TEST (CheckedValueTree, theKitLimitHoldsTheTextThatSamplesAndTablesAreStoredAs)
{
    // The text's length grows with the bytes in one straight line, so these sizes stand for all.
    for (const size_t size : { (size_t) 0, (size_t) 1, (size_t) 2, (size_t) 3, (size_t) 4096, (size_t) 99999 })
    {
        juce::MemoryBlock bytes (size, true);
        const auto text = embeddedAudio::encode (bytes.getData(), bytes.getSize());
        // The framework's text is the size in decimal, a dot, then one character for every six
        // bits, so three bytes become "3." and four characters. The encoder must give exactly this
        // text.
        EXPECT_EQ (text, bytes.toBase64Encoding()) << size;
        // The allowance has to work both ways: never shorter than the text, or a sample that fits
        // would be refused, and at most 24 bytes longer, so that the limit still means something.
        EXPECT_LE ((juce::uint64) text.getNumBytesAsUTF8(), kitLimits::textBytes (size)) << size;
        EXPECT_GE ((juce::uint64) text.getNumBytesAsUTF8() + 24, kitLimits::textBytes (size)) << size;
    }
}

TEST (CheckedValueTree, acceptsATreeExactlyWhenItsBytesWouldBeRead)
{
    CheckedValueTree::Limits limits;
    // Set close around everyKindOfValue, which has nine properties and two children, so that a
    // case can cross one limit and keep to the others. Adding a, b and c makes twelve properties
    // against eleven; More is the third child, still allowed, and Extra the fourth. A text of 62
    // letters fills the 64 bytes with its type byte and zero, while a block of 64 bytes needs 65.
    limits.maxValueBytes = 64;
    limits.maxDepth = 3;
    limits.maxProperties = 11;
    limits.maxChildren = 3;

    // A name the tree already has, such as blob, is overwritten and the count stays at nine; a new
    // name makes it ten.
    const auto with = [] (const juce::Identifier& name, const juce::var& value)
    {
        auto tree = everyKindOfValue();
        tree.setProperty (name, value, nullptr);
        return tree;
    };
    const auto deep = [] (int levels)
    {
        // Trees are handles to shared nodes, so moving at down to the child leaves root as the
        // head of the whole chain. The count starts at 1 for the root, so deep (3) appends two
        // nodes.
        juce::ValueTree root ("e"), at = root;
        for (int i = 1; i < levels; ++i)
        {
            juce::ValueTree child ("e");
            at.appendChild (child, nullptr);
            at = child;
        }
        return root;
    };
    auto wideTree = everyKindOfValue();
    wideTree.appendChild (juce::ValueTree ("More"), nullptr);

    juce::Array<juce::var> list;
    list.add (1);
    // The object is reference counted: the var made from it in the table takes hold of it, so
    // nothing here deletes it.
    auto object = new juce::DynamicObject();
    object->setProperty ("x", 1);

    struct Case
    {
        const char* name;
        juce::ValueTree tree;
        bool accepted;
    };
    // Extra goes onto a copy because trees share their nodes; on wideTree itself it would also
    // give "the most children" a fourth child. The list is refused because arrays are, while the
    // object passes because the framework writes no contents for an object, only an empty value in
    // its place.
    const Case cases[] = {
        { "every kind of value", everyKindOfValue(), true },
        { "the deepest", deep (3), true },
        { "too deep", deep (4), false },
        { "the longest text", with ("text", juce::String::repeatedString ("t", 62)), true },
        { "too long a text", with ("text", juce::String::repeatedString ("t", 63)), false },
        { "too long a block", with ("blob", juce::MemoryBlock (64)), false },
        { "too long a name", with (juce::Identifier (juce::String::repeatedString ("n", 257)), 1), false },
        { "too many properties", [&] { auto t = with ("a", 1); t.setProperty ("b", 2, nullptr); t.setProperty ("c", 3, nullptr); return t; }(), false },
        { "too many children", [&] { auto t = wideTree.createCopy(); t.appendChild (juce::ValueTree ("Extra"), nullptr); return t; }(), false },
        { "the most children", wideTree, true },
        { "a list", with ("list", list), false },
        { "an object", with ("object", juce::var (object)), true },
    };

    const auto accepts = [] (const juce::ValueTree& tree, const CheckedValueTree::Limits& rules)
    {
        const auto bytes = binaryTreeBytes::of (tree);
        return CheckedValueTree::acceptsBytes (bytes.getData(), bytes.getSize(), rules);
    };
    for (const auto& [name, tree, accepted] : cases)
    {
        // Both temporary blocks live until the statement ends, so the pointer stays good during
        // the read. The size comes from a second writing of the same tree, which gives the same
        // bytes.
        const auto read = CheckedValueTree::fromBytes (binaryTreeBytes::of (tree).getData(), binaryTreeBytes::of (tree).getSize(), limits);
        EXPECT_EQ (read.isValid(), accepted) << name;
        EXPECT_EQ (accepts (tree, limits), accepted) << name;
    }

    // The tree passed under these limits above, so the root type alone now refuses it.
    limits.rootType = "Other";
    EXPECT_FALSE (accepts (everyKindOfValue(), limits));
    // The framework writes an invalid tree as a node with an empty type, which is refused like the
    // one in the table of malformed fields.
    EXPECT_FALSE (accepts ({}, {}));
    EXPECT_FALSE (CheckedValueTree::acceptsBytes (nullptr, 0, {}));
}
