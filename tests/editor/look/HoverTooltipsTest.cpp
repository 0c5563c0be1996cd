#include "editor/look/HoverTooltips.h"
#include "support/OnDesktop.h"
#include "support/SyntheticInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
/** A window whose inner area owns the tips; a sibling beside it is part of the same window. */
struct TippedWindow : juce::Component
{
    TippedWindow()
    {
        setSize (300, 160);
        addAndMakeVisible (area);
        addAndMakeVisible (sibling);
        area.setBounds (0, 0, 150, 160);
        sibling.setBounds (150, 0, 150, 160);
    }

    juce::Component area, sibling;
    drumsUI::HoverTooltips tips { area, 650 };
};

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

TEST (HoverTooltips, pollTheMouseOnlyAfterItMovedOverTheWindowAndWhileATipShows)
{
    TippedWindow window;
    const OnDesktop shown (window);
    const int settle = window.tips.lingerMs() + 700;
    pump (settle);
    EXPECT_EQ (window.tips.window(), nullptr) << "a resting mouse wakes nothing";

    SyntheticInput input;
    input.move (window.sibling);
    ASSERT_NE (window.tips.window(), nullptr) << "a move anywhere in the window wakes the tips";
    EXPECT_EQ (window.tips.window()->getParentComponent(), &window.area) << "tips show in their owner";

    // A tip on show stays until the mouse does something, as the framework's window keeps it.
    window.tips.window()->displayTip (window.area.getScreenPosition() + juce::Point<int> (20, 20), "shown");
    pump (settle);
    ASSERT_NE (window.tips.window(), nullptr);
    EXPECT_TRUE (window.tips.window()->isVisible());

    window.tips.window()->hideTip();
    pump (settle);
    EXPECT_EQ (window.tips.window(), nullptr) << "no tip on show and a mouse at rest: the polling stops";
}
