/*
 * Counts colour-change callbacks on a label to show that setting the colour it already has does
 * nothing.
 */
#include "editor/look/TextColour.h"

#include <gtest/gtest.h>

namespace
{
struct CountingLabel : juce::Label
{
    void colourChanged() override { ++changes; }
    int changes = 0;
};
} // namespace

TEST (TextColour, setsALabelsTextColourOnlyWhenItDiffers)
{
    CountingLabel label;
    const juce::Colour first (0xff102030), second (0xff405060);

    struct Step
    {
        juce::Colour colour;
        int changesAfter;
    };
    for (const auto& [colour, changesAfter] : { Step { first, 1 }, Step { first, 1 }, Step { second, 2 }, Step { second, 2 },
                                                Step { first, 3 } })
    {
        drumsUI::setTextColourIfChanged (label, colour);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), colour);
        EXPECT_EQ (label.changes, changesAfter) << "an unchanged colour is left alone";
    }

    // A colour set some other way is seen, and replaced.
    label.setColour (juce::Label::textColourId, second);
    // The helper was last given this same colour, so it must compare with the label's current
    // colour; remembering its own last argument would make it skip the call and leave the second
    // colour in place.
    drumsUI::setTextColourIfChanged (label, first);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), first);
}
