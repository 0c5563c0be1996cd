/*
 * Converts between a parameter's plain value and the text of its value box. format gives a slider
 * both directions for one unit: textFor scales, rounds and adds a suffix, and valueFor reads the
 * leading number and undoes the scaling, guided for some units by letters in the text. Displayed
 * text is rounded, so reading it back gives the value shown, not always the exact one.
 */
#include "editor/look/DisplayUnits.h"

#include <cmath>

namespace drumsUI
{
namespace
{
/** Nearest integer, exact halves to the even neighbour. */
juce::String nearest (double value)
{
    // Halves go to even under the default rounding mode: 12.5 gives 12 and 13.5 gives 14.
    return juce::String ((juce::int64) std::nearbyint (value));
}

/** Fixed-point text with exactly this many decimals. */
juce::String fixed (double value, int decimals)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    return text;
}
} // namespace

juce::String textFor (Unit unit, double v)
{
    switch (unit)
    {
        case Unit::percent:
            return nearest (v * 100.0) + "%";
        case Unit::time:
            if (v < 0.01)
                return fixed (v * 1000.0, 1) + " ms";
            if (v < 1.0)
                return nearest (v * 1000.0) + " ms";
            return fixed (v, 2) + " s";
        case Unit::frequency:
            if (v < 10.0)
                return fixed (v, 2) + " Hz";
            if (v < 100.0)
                return fixed (v, 1) + " Hz";
            if (v < 1000.0)
                return nearest (v) + " Hz";
            return fixed (v / 1000.0, 1) + " kHz";
        case Unit::semitones:
            return (v > 0.0 ? "+" : "") + fixed (v, 1) + " st";
        case Unit::pan:
            // Values this small would round to 0% with a side attached: 0.004 would read 0% R.
            if (std::abs (v) < 0.005)
                return "Centre";
            return nearest (std::abs (v) * 100.0) + (v < 0.0 ? "% L" : "% R");
        case Unit::multiplier:
            return fixed (v, 1) + "x";
        case Unit::plain:
        case Unit::decimal:
            return fixed (v, 1);
        case Unit::decibels:
            return fixed (v, 1) + " dB";
        case Unit::ratio:
            return fixed (v, 1) + ":1";
    }
    return fixed (v, 1);
}

double valueFor (Unit unit, const juce::String& typed)
{
    const auto t = typed.trim().toLowerCase();
    const double x = t.getDoubleValue();

    switch (unit)
    {
        case Unit::percent:
            return x / 100.0;
        case Unit::time:
            // A bare number counts as milliseconds: 250 and 250 ms both give 0.25, while 1.5 s
            // gives 1.5.
            return t.endsWith ("s") && ! t.endsWith ("ms") ? x : x / 1000.0;
        case Unit::frequency:
            return t.containsChar ('k') ? x * 1000.0 : x;
        case Unit::pan:
            if (t.contains ("centre") || t.contains ("center"))
                return 0.0;
            // An L decides the sign: 30% L and -30 L both give -0.3. Without it the typed sign
            // stands, so -30 also gives -0.3.
            return t.containsChar ('l') ? -std::abs (x) / 100.0 : x / 100.0;
        case Unit::semitones:
        case Unit::multiplier:
        case Unit::plain:
        case Unit::decimal:
        case Unit::decibels:
        case Unit::ratio:
            return x;
    }
    return x;
}

void format (juce::Slider& slider, Unit unit)
{
    slider.textFromValueFunction = [unit] (double value) { return textFor (unit, value); };
    slider.valueFromTextFunction = [unit] (const juce::String& text) { return valueFor (unit, text); };
    slider.updateText();
}
} // namespace drumsUI
