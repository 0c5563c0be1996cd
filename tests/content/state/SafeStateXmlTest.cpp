/*
 * Fixes what the state reader accepts, what it silently leaves out and what makes it refuse a
 * state as a whole, which shows as an invalid tree. Most tests wrap text in the binary frame and
 * pass it to fromBinary(), while one hands bare text to fromText(). Where the framework can read
 * the same input, its result is the yardstick. Given a third argument, fromBinary() moves plain
 * root parameters into that list, and they are then missing from the tree's children.
 */
#include "content/state/SafeStateXml.h"
#include "support/StateBytes.h"

#include <gtest/gtest.h>

namespace
{
juce::ValueTree readText (const juce::String& text)
{
    const auto bytes = stateBytes::framed (text);
    return SafeStateXml::fromBinary (bytes.getData(), (int) bytes.getSize());
}

// Depth counts the open elements, so nested (2) gives "<e><e></e></e>", and the innermost element
// sits at exactly that depth.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<e>", depth) + juce::String::repeatedString ("</e>", depth);
}
} // namespace

TEST (SafeStateXml, readsWhatTheFrameworkWritesAsTheFrameworkReadsIt)
{
    juce::ValueTree root ("ZURE_DRUMS");
    root.setProperty ("formatVersion", 12, nullptr);
    // Mixes characters that need escaping in an attribute with two-byte and three-byte UTF-8, so
    // that both unescaping and decoding are compared.
    root.setProperty ("kitName", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 <&> \"quoted\" 'single'\ttab\nline \xe6\x97\xa5")), nullptr);
    juce::ValueTree bank ("Bank");
    bank.setProperty ("slot", 7, nullptr);
    juce::ValueTree kit ("ZURE_DRUMS");
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "bpm", nullptr);
    param.setProperty ("value", 133.25, nullptr);
    // Puts the parameter on the fourth level: root, bank, kit, parameter. That is the deepest
    // level a read tree keeps.
    kit.appendChild (param, nullptr);
    bank.appendChild (kit, nullptr);
    root.appendChild (bank, nullptr);
    root.appendChild (juce::ValueTree ("EditorView"), nullptr);

    const auto bytes = stateBytes::of (root);
    const auto read = SafeStateXml::fromBinary (bytes.getData(), (int) bytes.getSize());

    ASSERT_TRUE (read.isValid());
    // Compared with the framework's reading of the same bytes and not with root, because numbers
    // have turned into text after a trip through XML.
    EXPECT_TRUE (read.isEquivalentTo (stateBytes::read (bytes)));
    EXPECT_EQ (read.getProperty ("kitName").toString(), root.getProperty ("kitName").toString());
}

TEST (SafeStateXml, acceptsHeaderCommentsSpacingAndDeepNesting)
{
    // Starts with a byte order mark and uses both kinds of quotes and loose spacing. In y,
    // hexadecimal 41 is "A", decimal 66 is "B" and the named entity is "&", hence "AB&".
    const auto tree = readText (juce::String::fromUTF8 ("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- saved -->\n"
                                                      "<a x = 'one' y=\"&#x41;&#66;&amp;\" >\n <!-- c --> <b><c><d z=\"1\"/></c></b>\n"
                                                      "</a >\n<!-- end -->"));

    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getProperty ("x").toString(), "one");
    EXPECT_EQ (tree.getProperty ("y").toString(), "AB&");
    EXPECT_EQ (tree.getChild (0).getChild (0).getChild (0).getProperty ("z").toString(), "1");
    // The limit itself is still accepted, and refusal starts one level deeper. Most of these
    // levels do not appear in the tree, but they count towards the limit.
    EXPECT_TRUE (readText (nested (SafeStateXml::maxDepth)).isValid());
}

TEST (SafeStateXml, leavesOutWhatALaterWriterAddsBeyondWhatAStateHolds)
{
    // Text, CDATA and elements below the kit's children mean nothing here; the rest still counts.
    const auto tree = readText ("<a k=\"&#0000000000065;&#x00000042;\">words &amp; more<![CDATA[<x/>]]>"
                                "<b><c><d n=\"1\"><e deep=\"1\"><f/>text</e><g/></d>tail</c></b><h/></a>");

    // What must remain: a, b, c and d are the four levels kept. The element e and everything in it
    // go, as do g and the loose text, while h survives as the second child of a. The long runs of
    // leading zeros in k do not matter: decimal 65 and hexadecimal 42 give "AB".
    juce::ValueTree expected ("a");
    expected.setProperty ("k", "AB", nullptr);
    juce::ValueTree b ("b"), c ("c"), d ("d");
    d.setProperty ("n", "1", nullptr);
    c.appendChild (d, nullptr);
    b.appendChild (c, nullptr);
    expected.appendChild (b, nullptr);
    expected.appendChild (juce::ValueTree ("h"), nullptr);

    ASSERT_TRUE (tree.isValid());
    EXPECT_TRUE (tree.isEquivalentTo (expected)) << tree.toXmlString();
}

TEST (SafeStateXml, leavesBinaryAttributesUndecoded)
{
    // The framework would allocate the size this claims before looking at the rest.
    const auto tree = readText ("<a base64:blob=\"2000000000.AAAA\" kept=\"yes\"/>");

    ASSERT_TRUE (tree.isValid());
    // The encoded attribute is dropped without a trace, yet it does not make the state unreadable.
    EXPECT_EQ (tree.getNumProperties(), 1);
    EXPECT_EQ (tree.getProperty ("kept").toString(), "yes");
}

TEST (SafeStateXml, refusesEverythingElseAsAWhole)
{
    struct Case
    {
        const char* what;
        juce::String text;
    };
    // Each text breaks one rule, and no partial tree may come back. The character references sit
    // on the borders: D800 is the first surrogate, and 110000 is one past the last code point,
    // 10FFFF. Elements on the fifth level are left out of a tree but are still checked, so an e
    // closed by f refuses the document. The last case nests 200000 levels, so the depth must be
    // checked on the way down, before the nesting can exhaust the stack.
    const Case cases[] = {
        { "empty", "" },
        { "no element", "<?xml version=\"1.0\"?>" },
        { "text only", "ZURE_DRUMS" },
        { "unclosed", "<a><b/>" },
        { "mismatched close", "<a></b>" },
        { "close tag longer than its open tag", "<a></ab>" },
        { "close tag shorter than its open tag", "<ab></a>" },
        { "second root", "<a/><b/>" },
        { "unquoted attribute", "<a x=1/>" },
        { "attribute without value", "<a x/>" },
        { "attributes not separated", "<a x=\"1\"y=\"2\"/>" },
        { "duplicate attribute", "<a x=\"1\" x=\"2\"/>" },
        { "unterminated attribute", "<a x=\"1/>" },
        { "raw < in attribute", "<a x=\"<\"/>" },
        { "unknown entity", "<a x=\"&foo;\"/>" },
        { "unterminated reference", "<a x=\"&amp\"/>" },
        { "reference to zero", "<a x=\"&#0;\"/>" },
        { "reference past Unicode", "<a x=\"&#x110000;\"/>" },
        { "reference to a surrogate", "<a x=\"&#xD800;\"/>" },
        { "endless reference digits", "<a x=\"&#1234567890123;\"/>" },
        { "document type", "<!DOCTYPE a><a/>" },
        { "entity declaration", "<!DOCTYPE a [<!ENTITY x \"<b/><b/>\">]><a>&x;</a>" },
        { "entity declaration inside", "<a><!ENTITY x \"y\"></a>" },
        { "unterminated comment", "<a><!-- </a>" },
        { "unterminated CDATA", "<a><![CDATA[x</a>" },
        { "text that never ends", "<a>words" },
        { "text after the root", "<a/>words" },
        { "mismatched close of a left-out element", "<a><b><c><d><e></f></d></c></b></a>" },
        { "a broken attribute of a left-out element", "<a><b><c><d><e x=1/></d></c></b></a>" },
        { "one level deeper than any state", nested (SafeStateXml::maxDepth + 1) },
        { "very deep", nested (200000) },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (readText (c.text).isValid()) << c.what;
}

TEST (SafeStateXml, refusesBrokenFraming)
{
    // Shown to be readable first, so that each refusal below can be put down to the one change
    // made to its copy.
    const auto good = stateBytes::framed ("<a/>");
    ASSERT_TRUE (SafeStateXml::fromBinary (good.getData(), (int) good.getSize()).isValid());

    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;

    auto truncated = good;
    // Cuts into the end of the text while the header keeps its length, so the frame claims more
    // than it holds.
    truncated.setSize (good.getSize() - 3);

    auto zeroLength = good;
    // The frame begins with two 32-bit words, the magic number and then the length of the text.
    static_cast<juce::uint32*> (zeroLength.getData())[1] = 0;

    // The length must be right here, or the frame would be refused before the text is looked at.
    // The 10 counts the bytes from "<" to ">" with the bad byte as one, and leaves out the closing
    // zero.
    const char rawInvalidUtf8[] = { 'V', 'C', '2', '!', 10, 0, 0, 0, '<', 'a', ' ', 'x', '=', '"', '\xff', '"', '/', '>', 0 };
    const juce::MemoryBlock invalidUtf8 (rawInvalidUtf8, sizeof (rawInvalidUtf8));

    const juce::MemoryBlock* cases[] = { &wrongMagic, &truncated, &zeroLength, &invalidUtf8 };
    for (const auto* bytes : cases)
        EXPECT_FALSE (SafeStateXml::fromBinary (bytes->getData(), (int) bytes->getSize()).isValid());

    // Eight bytes are the header alone, with no text after it. The null pointer and the negative
    // size that follow must be turned down before anything is read.
    EXPECT_FALSE (SafeStateXml::fromBinary (good.getData(), 8).isValid());
    EXPECT_FALSE (SafeStateXml::fromBinary (nullptr, 100).isValid());
    EXPECT_FALSE (SafeStateXml::fromBinary (good.getData(), -1).isValid());
}

// Long values are checked as plain ASCII a word at a time, and only otherwise character by
// character: a bad byte anywhere in them still refuses the whole state.
TEST (SafeStateXml, checksEveryByteOfLongValues)
{
    const std::string ascii (100, 'A');
    struct Case
    {
        const char* what;
        std::string value;
        bool readable;
    };
    // The bad bytes sit in the middle, at the very end and in a short tail, so that neither the
    // word steps nor the remainder can miss one. In the last case 13 letters, the bad byte and
    // "AB" make 16 bytes. "AB" is a literal of its own because A and B are hexadecimal digits and
    // would otherwise extend the escape.
    const Case cases[] = {
        { "plain ASCII", ascii, true },
        { "a two-byte character deep inside", ascii + "\xc3\xa9" + ascii, true },
        { "a stray continuation byte deep inside", ascii + "\x80" + ascii, false },
        { "a byte that is never UTF-8 at the end", ascii + "\xff", false },
        { "a character cut short at the end", ascii + "\xe6\x97", false },
        { "a stray byte among the last few", ascii.substr (0, 13) + "\xfe" + "AB", false },
    };

    for (const auto& c : cases)
    {
        const auto text = "<a x=\"" + c.value + "\"/>";
        const auto tree = SafeStateXml::fromText (text.data(), text.size());
        EXPECT_EQ (tree.isValid(), c.readable) << c.what;
        if (c.readable)
        {
            // The pointer type tells the framework that the bytes are UTF-8, since a plain char
            // pointer is taken as ASCII.
            EXPECT_EQ (tree["x"].toString(), juce::String (juce::CharPointer_UTF8 (c.value.c_str()))) << c.what;
        }
    }
}

// A restore reads the root's plain parameter children straight from the text; any other form of
// the element stays a tree child, read and checked the general way.
TEST (SafeStateXml, readsPlainRootParametersStraightFromTheText)
{
    struct Case
    {
        const char* element;
        bool plain;
    };
    // The plain form is a self-closed PARAM with exactly an id and a value, in ASCII and without
    // character references. Order, spacing and the kind of quotes are free, and an apostrophe
    // inside double quotes does no harm.
    const Case cases[] = {
        { R"(<PARAM id="bpm" value="133.25"/>)", true },
        { R"(<PARAM  value='0.5'  id='v0_level' />)", true },
        { R"(<PARAM id="bpm" value="1e400"/>)", true }, // read as the framework reads it; the caller refuses it
        { R"(<PARAM id="b&amp;pm" value="1"/>)", false },
        { R"(<PARAM id="bpm" value="1"></PARAM>)", false },
        { R"(<PARAM id="bpm" value="1" extra="2"/>)", false },
        { R"(<PARAM id="bpm"/>)", false },
        { R"(<PARAMS id="bpm" value="1"/>)", false },
        { "<PARAM id=\"caf\xc3\xa9\" value=\"1\"/>", false },
        // Long texts, read several bytes at a time, with what ends the plain form late in them.
        { R"(<PARAM id="v11_s63accent_of_a_long_name" value="0.4000000059604645"/>)", true },
        { R"(<PARAM id="it's_v11_s63accent" value="-9007199254740993.0"/>)", true },
        { R"(<PARAM id="v11_s63acc&amp;ent" value="1"/>)", false },
        { R"(<PARAM id="v11_s63accent" value="0.400000005960464&#53;"/>)", false },
        { "<PARAM id=\"v11_s63accent_caf\xc3\xa9\" value=\"1\"/>", false },
        { "<PARAM id=\"v11_s63accent\" value=\"0.400000005960464\xc3\xa9\"/>", false },
    };

    for (const auto& c : cases)
    {
        // The element under test comes first and a bank second, whose inner kit has a parameter in
        // plain form too. That one is not a child of the root and so must not be collected.
        const auto text = "<ZURE_DRUMS>" + juce::String (juce::CharPointer_UTF8 (c.element))
                          + R"(<Bank slot="0"><ZURE_DRUMS><PARAM id="x" value="2"/></ZURE_DRUMS></Bank></ZURE_DRUMS>)";
        const auto bytes = stateBytes::framed (text);
        SafeStateXml::RootParameters parameters;
        const auto tree = SafeStateXml::fromBinary (bytes.getData(), (int) bytes.getSize(), &parameters);

        ASSERT_TRUE (tree.isValid()) << c.element;
        EXPECT_EQ (parameters.size(), c.plain ? 1u : 0u) << c.element;
        // A plain element moves to the list and leaves the bank alone in the tree, while any other
        // form stays as a child in front of it.
        EXPECT_EQ (tree.getNumChildren(), c.plain ? 1 : 2) << c.element;
        // The bank is the last child in both cases, so it is found from the end.
        EXPECT_EQ (tree.getChild (tree.getNumChildren() - 1).getChild (0).getNumChildren(), 1) << "a bank's kit keeps its own";
        if (c.plain)
        {
            // Read without a list, the same text keeps its parameter as a child, which gives the
            // values to compare with.
            const auto general = readText (text);
            const auto& child = general.getChild (0);
            EXPECT_EQ (juce::String (std::string (parameters[0].id)), child["id"].toString());
            // Exact on purpose: both ways must round alike, even for -9007199254740993.0, whose
            // magnitude is 2 to the power of 53 plus 1 and fits no double.
            EXPECT_EQ (parameters[0].value, (double) child["value"]);
        }
    }

    // A document refused as a whole leaves nothing behind.
    SafeStateXml::RootParameters parameters;
    // The parameter is in order and stands before the fault, so it may already have been collected
    // when the unclosed element is noticed. The list must be empty all the same, or a caller could
    // apply half a state.
    const auto broken = stateBytes::framed (R"(<ZURE_DRUMS><PARAM id="bpm" value="1"/><oops></ZURE_DRUMS>)");
    EXPECT_FALSE (SafeStateXml::fromBinary (broken.getData(), (int) broken.getSize(), &parameters).isValid());
    EXPECT_TRUE (parameters.empty());
}
