#include "editor/mainpage/TempoText.h"

#include <charconv>
#include <cmath>

namespace tempoText
{
juce::String shown (double bpm)
{
    const double whole = std::round (bpm);
    if (std::abs (bpm - whole) < 0.05)
        return juce::String ((juce::int64) whole);

    // The framework's and the C library's formatting follow the user's locale ("127,5").
    char text[32];
    const auto written = std::to_chars (std::begin (text), std::end (text), bpm, std::chars_format::fixed, 1);
    return juce::String (text, (size_t) (written.ptr - text));
}

std::optional<double> typed (const juce::String& text)
{
    auto t = text.trim();
    if (t.endsWithIgnoreCase ("bpm"))
        t = t.dropLastCharacters (3).trimEnd();

    // The C library's reading would follow the user's locale, where "127.5" may stop at the point.
    const auto utf8 = t.toStdString();
    const char* first = utf8.data();
    const char* const last = first + utf8.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);
    if (first == last || error != std::errc() || end != last || ! std::isfinite (value))
        return std::nullopt;
    return value;
}
} // namespace tempoText
