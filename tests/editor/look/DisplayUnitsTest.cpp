/*
 * Checks the two directions of the unit conversion separately, each with a table of cases, then
 * once through a real slider. Display cases compare whole strings, so decimals, spaces and
 * suffixes all count. Typed cases compare numbers within 1.0e-12, since scaling such as 30 / 100
 * need not be exact in binary. The last test shows that one call to format connects both
 * directions to a slider.
 */
#include "editor/look/DisplayUnits.h"

#include <gtest/gtest.h>

using drumsUI::Unit;

TEST (DisplayUnits, showValuesAsText)
{
    struct Case { Unit unit; double value; const char* text; };
    // Rows sit on the edges where the text changes form. The unit is picked before rounding, so
    // 0.9996 s stays "1000 ms" while 1.0 turns into "1.00 s". Exact halves go to the even digit:
    // 12.5 gives "12%" and 0.25 gives "0.2". For pan, 0.004 is still "Centre", but 0.005 already
    // has a side and reads "0% R".
    const Case cases[] = {
        { Unit::percent, 0.8, "80%" },          { Unit::percent, 0.125, "12%" },        { Unit::percent, 0.135, "14%" },
        { Unit::percent, 0.0, "0%" },           { Unit::percent, 1.0, "100%" },
        { Unit::time, 0.0075, "7.5 ms" },       { Unit::time, 0.0, "0.0 ms" },          { Unit::time, 0.01, "10 ms" },
        { Unit::time, 0.25, "250 ms" },         { Unit::time, 0.9996, "1000 ms" },      { Unit::time, 1.0, "1.00 s" },
        { Unit::time, 1.5, "1.50 s" },
        { Unit::frequency, 9.5, "9.50 Hz" },    { Unit::frequency, 12.34, "12.3 Hz" },  { Unit::frequency, 440.0, "440 Hz" },
        { Unit::frequency, 999.6, "1000 Hz" },  { Unit::frequency, 1000.0, "1.0 kHz" }, { Unit::frequency, 1500.0, "1.5 kHz" },
        { Unit::frequency, 20000.0, "20.0 kHz" },
        { Unit::semitones, 3.0, "+3.0 st" },    { Unit::semitones, 0.0, "0.0 st" },     { Unit::semitones, -2.5, "-2.5 st" },
        { Unit::pan, 0.004, "Centre" },         { Unit::pan, -0.004, "Centre" },        { Unit::pan, -0.25, "25% L" },
        { Unit::pan, 0.25, "25% R" },           { Unit::pan, 0.005, "0% R" },           { Unit::pan, -1.0, "100% L" },
        { Unit::multiplier, 2.0, "2.0x" },      { Unit::plain, 0.25, "0.2" },           { Unit::decimal, 0.35, "0.3" },
        { Unit::plain, 7.0, "7.0" },            { Unit::decimal, 7.0, "7.0" },
        { Unit::decibels, -6.0, "-6.0 dB" },    { Unit::ratio, 4.0, "4.0:1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (drumsUI::textFor (c.unit, c.value), c.text) << "unit " << (int) c.unit << ", value " << c.value;
}

TEST (DisplayUnits, readTypedText)
{
    struct Case { Unit unit; const char* text; double value; };
    // A bare number takes the unit's everyday scale: "250" is milliseconds and gives 0.25 s, "50"
    // is percent and gives 0.5. For pan, a minus sign and the letter L mean the same side and do
    // not cancel, so "-30", "30% L" and "-30 l" all give -0.3.
    const Case cases[] = {
        { Unit::percent, "50", 0.5 },           { Unit::percent, "50%", 0.5 },          { Unit::percent, " 12.5 % ", 0.125 },
        { Unit::time, "0.5 s", 0.5 },           { Unit::time, "0.5s", 0.5 },            { Unit::time, "250", 0.25 },
        { Unit::time, "250 ms", 0.25 },         { Unit::time, "2 S", 2.0 },
        { Unit::frequency, "1.2k", 1200.0 },    { Unit::frequency, "2 kHz", 2000.0 },   { Unit::frequency, "440", 440.0 },
        { Unit::frequency, "440 Hz", 440.0 },
        { Unit::semitones, "-7 st", -7.0 },     { Unit::semitones, "+3", 3.0 },
        { Unit::pan, "Center", 0.0 },           { Unit::pan, "centre", 0.0 },           { Unit::pan, "CENTRE", 0.0 },
        { Unit::pan, "30% L", -0.3 },           { Unit::pan, "-30", -0.3 },             { Unit::pan, "-30 l", -0.3 },
        { Unit::pan, "30 r", 0.3 },             { Unit::pan, "30", 0.3 },
        { Unit::multiplier, "2.5x", 2.5 },      { Unit::decibels, "-6 dB", -6.0 },      { Unit::ratio, "4:1", 4.0 },
        { Unit::plain, "1e2", 100.0 },          { Unit::decimal, "0.7", 0.7 },
        // Text that is no number reads as 0 before scaling; the slider then clamps it.
        { Unit::percent, "loud", 0.0 },         { Unit::time, "", 0.0 },                { Unit::frequency, "k", 0.0 },
        // The parsers never clamp.
        { Unit::percent, "250", 2.5 },          { Unit::pan, "300 r", 3.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (drumsUI::valueFor (c.unit, c.text), c.value, 1.0e-12) << "unit " << (int) c.unit << ", text \"" << c.text << "\"";
}

TEST (DisplayUnits, formatInstallsBothConversionsOnAnySlider)
{
    juce::Slider slider;
    slider.setRange (20.0, 20000.0);
    slider.setValue (1500.0, juce::dontSendNotification);
    // Without the installed functions the slider would use its own number parsing, which stops at
    // the "k" and reads "2k" as 2.
    drumsUI::format (slider, Unit::frequency);

    EXPECT_EQ (slider.getTextFromValue (1500.0), "1.5 kHz");
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("2k"), 2000.0);
}
