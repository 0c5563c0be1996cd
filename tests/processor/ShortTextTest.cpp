/*
 * Builds texts through the stream operator from characters, numbers, literals and strings, then
 * compares the result with the same text made by juce::String. The checks go through expectForms,
 * which reads a text as a string, a reference and a raw view, so each case covers the three ways
 * out at once.
 */
#include "processor/ShortText.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
/** The three forms of a text agree with each other. */
void expectForms (const ShortText& text, const juce::String& expected)
{
    EXPECT_EQ (text.toString(), expected);
    EXPECT_EQ (juce::String (text.ref()), expected);
    const auto view = text.view();
    EXPECT_EQ (juce::String::fromUTF8 (view.data(), (int) view.size()), expected);
    // Bytes are compared here, not characters, so a multi-byte letter cut in half would show.
    EXPECT_EQ (view.size(), expected.getNumBytesAsUTF8());
}
} // namespace

TEST (ShortText, joinsPiecesAsTheStringOperatorsWould)
{
    struct Case { ShortText text; juce::String expected; };
    // The literal is split before the "e" because a hex escape takes in as many hex digits as
    // follow it, and "e" is one.
    const juce::String umlauts = juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac");

    Case cases[] = {
        { ShortText(), {} },
        { ShortText() << 'v' << 11 << "_s" << 255 << juce::String ("accent"), "v11_s255accent" },
        { ShortText() << -7 << ' ' << 0 << ' ' << INT_MIN << ' ' << INT_MAX,
          juce::String (-7) + " 0 " + juce::String (INT_MIN) + " " + juce::String (INT_MAX) },
        { ShortText() << juce::StringRef() << "" << juce::String(), {} },
        { ShortText() << umlauts << 1, umlauts + "1" },
    };

    for (const auto& c : cases)
        expectForms (c.text, c.expected);
}

TEST (ShortText, keepsTextsLongerThanItsBufferWhole)
{
    // Lengths around the buffer's end, reached in one piece and piece by piece.
    for (int length : { 118, 119, 120, 121, 300 })
    {
        // The repeated string has twice the needed length, and the cut leaves an odd length ending
        // in "a", as the loop below does.
        const auto whole = juce::String::repeatedString ("ab", length).substring (0, length);

        ShortText inOnePiece;
        inOnePiece << whole;
        expectForms (inOnePiece, whole);

        ShortText pieceByPiece;
        for (int i = 0; i < length; ++i)
            pieceByPiece << (i % 2 == 0 ? 'a' : 'b');
        expectForms (pieceByPiece, whole);

        ShortText thenMore;
        thenMore << whole << 42 << "_x";
        expectForms (thenMore, whole + "42_x");
    }
}

TEST (ShortText, makesStringsOfTheirOwn)
{
    ShortText text;
    text << "shared";
    auto first = text.toString();
    const auto second = text.toString();
    // Changing the first string must reach neither the second nor the text itself.
    first << "!";
    EXPECT_EQ (second, "shared");
    EXPECT_EQ (text.toString(), "shared");
}
