/*
 * Checks how tempo text is read and shown, as plain functions without an editor. Two tables hold
 * the expected results, and their helpers run once under the default locale and again under one
 * with a decimal comma, so both must give the same answers.
 */
#include "editor/mainpage/TempoText.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// A text and the number it must give; an empty optional means that the text must be refused.
struct TypedCase
{
    const char* text;
    std::optional<double> bpm;
};

const TypedCase typedCases[] = {
    { "127.5", 127.5 },
    { "127.5 bpm", 127.5 },
    { "127.5BPM", 127.5 },
    { "  127.5  Bpm  ", 127.5 },
    { "125", 125.0 },
    { "+90", 90.0 },
    { "-5", -5.0 },
    { "1e2", 100.0 },
    { ".5", 0.5 },
    { "300", 300.0 }, // clamping is the block's, not the reading's
    { "12x", std::nullopt },
    { "", std::nullopt },
    { "   ", std::nullopt },
    { "bpm", std::nullopt },
    { "inf", std::nullopt },
    { "nan", std::nullopt },
    { "127,5", std::nullopt },
    { "127.5 bpm bpm", std::nullopt },
    { "bpm 127.5", std::nullopt },
    { "1 2", std::nullopt },
    { "+-5", std::nullopt },
    { "0x80", std::nullopt },
};

void expectTyped()
{
    for (const auto& c : typedCases)
    {
        const auto bpm = tempoText::typed (c.text);
        // Whether there is a value is compared first, because reading an empty optional is
        // undefined.
        EXPECT_EQ (bpm.has_value(), c.bpm.has_value()) << '"' << c.text << '"';
        if (bpm.has_value() && c.bpm.has_value())
        {
            EXPECT_DOUBLE_EQ (*bpm, *c.bpm) << '"' << c.text << '"';
        }
    }
}

void expectShown()
{
    // 239.99 rounds to 240.0 and drops its decimal; 99.06 rounds to 99.1 and keeps it.
    const std::pair<double, const char*> cases[] = {
        { 120.0, "120" }, { 127.5, "127.5" }, { 127.96, "128" }, { 127.94, "127.9" },
        { 40.0, "40" }, { 239.99, "240" }, { 120.04, "120" }, { 99.06, "99.1" },
    };
    for (const auto& [bpm, text] : cases)
        EXPECT_EQ (tempoText::shown (bpm), text) << bpm;
}
} // namespace

TEST (TempoText, readsOneNumberWithOrWithoutBpmAndNothingElse)
{
    expectTyped();
}

TEST (TempoText, showsWholeTempiWithoutDecimalsAndOthersWithOne)
{
    expectShown();
}

TEST (TempoText, readsAndShowsThePointWhateverTheUsersLocale)
{
    const CommaLocale comma;
    if (! comma.active())
        GTEST_SKIP() << comma.why();

    // Proves that the locale has taken effect before the tables run again.
    ASSERT_EQ (std::strtod ("127.5", nullptr), 127.0) << "the C library now stops at the point";
    expectTyped();
    expectShown();
}
