/*
 * Checks the preset table as plain data, without a processor: how an index becomes a title, and
 * whether each style's values fit the parameters they are written to.
 */
#include "content/presets/FactoryPresets.h"

#include <gtest/gtest.h>

TEST (FactoryPresets, titlesJoinStyleAndVariantAndClampTheIndex)
{
    struct Case { int index; const char* title; };
    // Indices below 0 read as 0 and those above 47 as 47, so -5 gives the first title and 48 the
    // last.
    const Case cases[] = {
        { 0, "Trap / Sub District" },     { 1, "Trap / Glass Hats" },      { 5, "Drill / Concrete Sub" },
        { 33, "House / Classic Jack" },   { 47, "Downtempo / Deep Haze" }, { -5, "Trap / Sub District" },
        { 100, "Downtempo / Deep Haze" }, { 48, "Downtempo / Deep Haze" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (factoryPresets::title (c.index), c.title) << c.index;
}

TEST (FactoryPresets, everyStyleFitsTheParametersItIsWrittenTo)
{
    for (const auto& style : factoryPresets::styles)
    {
        SCOPED_TRACE (style.name);
        for (const char* row : { style.kick, style.snare, style.hat, style.perc })
        {
            // Fatal on failure, because the checks below build strings from the row.
            ASSERT_NE (row, nullptr);
            EXPECT_EQ (juce::String (row).length(), factoryPresets::templateLength) << row;
            // An empty row would pass this check, which is why the length is tested as well.
            EXPECT_TRUE (juce::String (row).containsOnly ("x.")) << row;
        }
        EXPECT_GE (style.soundKit, 1);
        EXPECT_LE (style.soundKit, 4);
        EXPECT_GE (style.bpm, 40); // the "bpm" range
        EXPECT_LE (style.bpm, 240);
        EXPECT_GE (style.swing, 0.0f); // the "swing" range
        EXPECT_LE (style.swing, 0.65f);
        for (const char* title : style.titles)
            EXPECT_TRUE (juce::String (title).isNotEmpty());
        EXPECT_TRUE (juce::String (style.description).endsWith ("."));
    }
}
