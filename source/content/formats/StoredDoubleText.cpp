#include "content/formats/StoredDoubleText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <cstring>

namespace
{
/** Decimal places the framework gives a number that is neither whole nor very large or small:
    about seventeen significant digits, whatever the magnitude. */
int decimalPlacesFor (double magnitude) noexcept
{
    if (magnitude < 1.0)
    {
        if (magnitude >= 1.0e-3)
        {
            if (magnitude >= 1.0e-1) return 16;
            if (magnitude >= 1.0e-2) return 17;
            return 18;
        }

        if (magnitude >= 1.0e-4) return 19;
        return 20;
    }

    if (magnitude < 1.0e3)
    {
        if (magnitude < 1.0e1) return 15;
        if (magnitude < 1.0e2) return 14;
        return 13;
    }

    if (magnitude < 1.0e4) return 12;
    if (magnitude < 1.0e5) return 11;
    return 10;
}

/** Moves the pieces [from, to) together from the left; each lands at or before where it was. */
char* append (char* destination, const char* from, const char* to) noexcept
{
    const auto length = (std::size_t) (to - from);
    std::memmove (destination, from, length);
    return destination + length;
}

/** The framework's shortening of printed numbers, in place: trailing zeros of the fraction go (one
    digit always stays after the point), and so do an exponent's plus sign and leading zeros, or
    the whole exponent when it is zero. Follows the framework's scan step for step, so that every
    text it could shorten comes out the same. */
std::size_t shortened (char* text, std::size_t length) noexcept
{
    const char* const start = text;
    const char* const end = text + length;
    const char* trimStart = end;
    const char* trimEnd = end;
    const char* exponentTrimStart = end;
    const char* exponentTrimEnd = end;
    char current = 0;

    for (const char* c = end - 1; c > start; --c)
    {
        current = *c;

        if (current == '0' && c + 1 == trimStart)
        {
            --trimStart;
        }
        else if (current == '.')
        {
            if (trimStart == c + 1 && trimStart != end && *trimStart == '0')
                ++trimStart;
            break;
        }
        else if (current == 'e' || current == 'E')
        {
            const char* next = c + 1;
            if (next != end)
            {
                if (*next == '-')
                    ++next;

                exponentTrimStart = next;

                if (next != end && *next == '+')
                    ++next;

                exponentTrimEnd = next;
            }

            while (next != end && *next++ == '0')
                exponentTrimEnd = next;

            if (exponentTrimEnd == end)
                exponentTrimStart = c;

            trimStart = c;
            trimEnd = trimStart;
        }
    }

    if (! ((trimStart != trimEnd && current == '.') || exponentTrimStart != exponentTrimEnd))
        return length;

    char* out = text;
    if (trimStart == trimEnd)
    {
        out = append (text + (exponentTrimStart - start), exponentTrimEnd, end);
    }
    else if (exponentTrimStart == exponentTrimEnd)
    {
        out = append (text + (trimStart - start), trimEnd, end);
    }
    else if (trimEnd == exponentTrimStart)
    {
        out = append (text + (trimStart - start), exponentTrimEnd, end);
    }
    else
    {
        out = append (text + (trimStart - start), trimEnd, exponentTrimStart);
        out = append (out, exponentTrimEnd, end);
    }
    return (std::size_t) (out - text);
}

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

/** The framework's reader keeps this many significant digits and drops the rest unrounded. */
constexpr int keptDigits = 18;

/** Every whole number up to this one is a double. */
constexpr std::uint64_t exactIntegerLimit = std::uint64_t { 1 } << 53;

/** The powers of ten that a double holds exactly. */
constexpr double exactPowersOfTen[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

/** Reads the plain forms written texts take ("-12.5", "0.1000000014901161", "1.5e-7") when the
    framework's reader would pass every digit unchanged to a correctly rounded conversion, so the
    result is the same double. False for anything else, which the framework then reads itself. */
bool readPlain (const char* text, double& result) noexcept
{
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;

    // The digits as one whole number, exact while no more than keptDigits of them are significant.
    std::uint64_t digits = 0;
    int significant = 0;
    const char* const whole = p;
    for (; isDigit (*p); ++p)
    {
        if (significant > 0 || *p != '0')
            ++significant;
        digits = digits * 10 + (std::uint64_t) (*p - '0');
    }

    if (p == whole || *p != '.' || significant > keptDigits)
        return false;

    const char* const fraction = ++p;
    for (; isDigit (*p) && significant <= keptDigits; ++p)
    {
        ++significant;
        digits = digits * 10 + (std::uint64_t) (*p - '0');
    }

    if (p == fraction || significant > keptDigits)
        return false;

    // Both the digits and the power of ten are exact doubles here, and one division rounds
    // correctly: the very double that the full conversion gives, for most written numbers.
    const auto fractionDigits = p - fraction;
    if (*p == 0 && digits <= exactIntegerLimit && fractionDigits < (std::ptrdiff_t) std::size (exactPowersOfTen))
    {
        result = (double) digits / exactPowersOfTen[fractionDigits];
        if (negative)
            result = -result;
        return true;
    }

    if (*p == 'e')
    {
        ++p;
        if (*p == '-')
            ++p;
        const char* const exponent = p;
        while (isDigit (*p))
            ++p;
        // Beyond a few hundred the framework clamps to zero or infinity before converting.
        if (p == exponent || p - exponent > 3 || (p - exponent == 3 && *exponent >= '3'))
            return false;
    }

    if (*p != 0)
        return false;

    const auto converted = std::from_chars (text, p, result);
    return converted.ec == std::errc() && converted.ptr == p && (result == 0.0 || std::isnormal (result));
}
} // namespace

namespace storedDoubleText
{
std::size_t write (double value, char* buffer) noexcept
{
    if (! std::isfinite (value))
        return 0;

    const auto magnitude = std::abs (value);
    char* const end = buffer + maxLength;

    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
    {
        const auto printed = std::to_chars (buffer, end, value, std::chars_format::scientific, 15);
        return shortened (buffer, (std::size_t) (printed.ptr - buffer));
    }

    if ((double) (int) value == value)
        return (std::size_t) (std::to_chars (buffer, end, value, std::chars_format::fixed, 1).ptr - buffer);

    const auto printed = std::to_chars (buffer, end, value, std::chars_format::fixed, decimalPlacesFor (magnitude));
    return shortened (buffer, (std::size_t) (printed.ptr - buffer));
}

double readText (juce::StringRef text) noexcept
{
    double result = 0.0;
    if (readPlain (text.text.getAddress(), result))
        return result;
    return text.text.getDoubleValue();
}

double read (const juce::var& value) noexcept
{
    if (value.isString())
        return readText (value.toString());
    return (double) value;
}
} // namespace storedDoubleText
