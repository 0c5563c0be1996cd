#include "content/formats/StrictUtf8.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string_view>

TEST (StrictUtf8, onlyTheShortestFormOfEveryCharacterIsText)
{
    const std::pair<std::string_view, bool> cases[] {
        { "", true },
        { "plain ASCII 0123", true },
        { "Gr\xC3\xBC\xC3\x9F" "e", true },          // two-byte letters
        { "\xE2\x82\xAC", true },                   // euro sign
        { "\xF0\x9F\xA5\x81", true },               // a drum, four bytes
        { "\xF4\x8F\xBF\xBF", true },               // U+10FFFF, the last character
        { "\xC0\xB1", false },                      // overlong "1"
        { "\xC1\xBF", false },                      // overlong DEL
        { "\xE0\x80\xB1", false },                  // three-byte overlong "1"
        { "\xE0\x9F\xBF", false },                  // three-byte overlong U+07FF
        { "\xF0\x80\x80\xB1", false },              // four-byte overlong "1"
        { "\xF0\x8F\xBF\xBF", false },              // four-byte overlong U+FFFF
        { "\xED\xA0\x80", false },                  // a surrogate
        { "\xED\xBF\xBF", false },                  // the last surrogate
        { "\xF4\x90\x80\x80", false },              // beyond U+10FFFF
        { "\xF5\x80\x80\x80", false },
        { "\xFF", false },
        { "\x80", false },                          // a stray continuation byte
        { "\xC3", false },                          // cut off
        { "\xE2\x82", false },
        { "\xC3\x28", false },                      // the continuation is no continuation
        { std::string_view ("a\0b", 3), false },    // a zero byte
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ (isStrictUtf8 (bytes.data(), bytes.size()), valid) << juce::String::toHexString (bytes.data(), (int) bytes.size());
}
