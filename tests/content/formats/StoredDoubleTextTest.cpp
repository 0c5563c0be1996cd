#include "content/formats/StoredDoubleText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
std::string written (double value)
{
    char buffer[storedDoubleText::maxLength];
    return std::string (buffer, storedDoubleText::write (value, buffer));
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b));
}

/** Doubles of every kind a kit holds and around every edge of the framework's number formats:
    floats widened to double (what parameter values are), whole numbers, the borders of the
    scientific form, and random doubles over a wide range of magnitudes. */
std::vector<double> sweep()
{
    std::vector<double> values = { 0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 2.5, 100.0, 999999.0, 123456.5,
                                    1.0e6, 1.0e-5, 1.0e-4, 1.0e-3, 1.0e-2, 1.0e-1, 10.0, 1.0e3, 1.0e4, 1.0e5,
                                    2147483647.0, -2147483648.0, 4294967296.5, 1.0e300, 1.0e-300, 5.0e-324,
                                    std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                    std::numeric_limits<double>::denorm_min(), 0.1f, 1.0e-5f, 1.0e6f, 3.4e38f };

    for (double edge : { 1.0e6, 1.0e-5, 1.0e-4, 1.0e-3, 1.0e-2, 1.0e-1, 1.0, 10.0, 100.0, 1.0e3, 1.0e4, 1.0e5 })
        for (double v = edge, n = 0; n < 4; ++n, v = std::nextafter (v, 0.0))
            for (double u = edge, m = 0; m < 4; ++m, u = std::nextafter (u, 1.0e308))
                values.insert (values.end(), { v, u, -v, -u });

    juce::Random random (20261217);
    for (int i = 0; i < 60000; ++i)
    {
        const double magnitude = std::pow (10.0, random.nextDouble() * 40.0 - 20.0);
        values.push_back ((random.nextBool() ? -1.0 : 1.0) * random.nextDouble() * magnitude);
        values.push_back ((double) (random.nextFloat() * 200.0f - 100.0f));
        values.push_back ((double) random.nextInt (2000001) - 1000000.0);
        values.push_back ((double) random.nextInt (20001) / 100.0);
    }
    return values;
}
} // namespace

// Every host project saved so far holds the framework's text for these numbers; a state must stay
// the same bytes, and read back the same doubles, whatever the number.
TEST (StoredDoubleText, writesTheFrameworksTextForEveryDouble)
{
    for (const double value : sweep())
        ASSERT_EQ (written (value), juce::var (value).toString().toStdString()) << value;

    char buffer[storedDoubleText::maxLength];
    for (const double value : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity() })
        EXPECT_EQ (storedDoubleText::write (value, buffer), 0u) << "left to the framework";
}

TEST (StoredDoubleText, readsWhatTheFrameworkReadsFromAnyText)
{
    for (const double value : sweep())
    {
        const auto text = juce::var (value).toString();
        ASSERT_TRUE (sameBits (storedDoubleText::readText (text), text.getDoubleValue())) << text;
    }

    // Text from outside: the forms no writer makes, digits the framework drops, exponents it
    // clamps, numbers out of range, and text that is no number at all.
    const char* const texts[] = {
        "", "-", "0", "-0", "0.0", "-0.0", "00012.5", "1.", ".5", "-.5", "+0.5", " 0.5", "0.5 ", "0.5x",
        "1.5e6", "1.5E6", "1.5e+6", "1.5e-7", "1e5", "1.0e", "1.0e-", "1.0e299", "1.0e300", "1.0e-307",
        "1.0e308", "9.9e308", "1.0e-320", "1.0e-400", "1.0e400", "1.0e0001",
        "0.123456789012345678", "0.1234567890123456789", "0.12345678901234567890123",
        "123456789012345678.5", "1234567890123456789.5", "0.000000000000000000000000001",
        "999999999999999999.9e300", "0.000000000000000001e-300",
        "9007199254740992.0", "9007199254740993.0", "-9007199254740993.0", "900719925474099.25",
        "0.0000000000000000000001", "0.00000000000000000000001", "-0.0000000000000000000007", "0.1000000000000000055511151231257827",
        "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "0x10", "1,5", "\xc3\xa9", "1.5\xc3\xa9",
    };
    for (const char* text : texts)
    {
        const auto string = juce::String (juce::CharPointer_UTF8 (text));
        EXPECT_TRUE (sameBits (storedDoubleText::readText (string), string.getDoubleValue())) << text;
        EXPECT_TRUE (sameBits (storedDoubleText::read (juce::var (string)), (double) juce::var (string))) << text;
    }

    for (const juce::var& value : { juce::var(), juce::var (3), juce::var ((juce::int64) -7), juce::var (true), juce::var (0.25) })
        EXPECT_TRUE (sameBits (storedDoubleText::read (value), (double) value)) << value.toString();
}
