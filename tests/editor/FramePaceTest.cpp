#include "editor/FramePace.h"
#include "support/OnDesktop.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int refreshHz = 24;
constexpr int timerIntervalMs = 1000 / refreshHz;

/** A component with a paced refresh that counts what runs. */
struct PacedComponent : juce::Component,
                        juce::Timer
{
    PacedComponent() { setSize (120, 80); }

    void timerCallback() override { ++refreshes; }

    int refreshes = 0, frameWork = 0;
    drumsUI::FramePace pace { *this, *this, refreshHz, [this] { timerCallback(); }, [this] { ++frameWork; } };
};

/** Runs the message loop for about this long; the seconds it took. */
double pump (int milliseconds)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}
} // namespace

/** A window on the test display holding the paced component. */
class FramePaceTest : public ::testing::Test
{
protected:
    void show()
    {
        window.setSize (200, 120);
        window.addAndMakeVisible (paced);
        shown = std::make_unique<OnDesktop> (window);
    }

    /** Refreshes per second while the loop runs for a second. */
    double refreshRate()
    {
        const int before = paced.refreshes;
        const double seconds = pump (1000);
        return (paced.refreshes - before) / seconds;
    }

    juce::Component window;
    PacedComponent paced;
    std::unique_ptr<OnDesktop> shown;
};

TEST_F (FramePaceTest, offScreenTheTimerRunsTheRefreshAndNoFrameWork)
{
    paced.pace.start();
    EXPECT_EQ (paced.getTimerInterval(), timerIntervalMs);
    EXPECT_GT (refreshRate(), 12.0);
    EXPECT_EQ (paced.frameWork, 0);
}

TEST_F (FramePaceTest, onScreenTheFramesRunTheRefreshAtItsRateAndTheTimerNoLongerWakes)
{
    show();
    paced.pace.start();
    pump (200);
    EXPECT_EQ (paced.getTimerInterval(), drumsUI::FramePace::switchOnlyIntervalMs) << "still on, but never due";

    const int framesBefore = paced.frameWork;
    const double rate = refreshRate();
    // A loaded machine delays frames, so the lower bound is loose; the upper one is not, since
    // refreshing on every frame would be 60 to 100 a second, and the flashes counted in
    // refreshes would shorten.
    EXPECT_GT (rate, 12.0);
    EXPECT_LT (rate, 27.0);
    EXPECT_GT (paced.frameWork - framesBefore, (int) rate + 10) << "the frame work runs on every frame";
}

TEST_F (FramePaceTest, stoppingTheTimerStopsTheRefreshOnFramesToo)
{
    show();
    paced.pace.start();
    pump (200);
    paced.stopTimer();
    const int refreshes = paced.refreshes, frameWork = paced.frameWork;
    pump (300);
    EXPECT_EQ (paced.refreshes, refreshes);
    EXPECT_EQ (paced.frameWork, frameWork);
}

TEST_F (FramePaceTest, leavingItsWindowHandsTheRefreshBackToTheTimer)
{
    show();
    paced.pace.start();
    pump (200);
    window.removeChildComponent (&paced);

    EXPECT_EQ (paced.getTimerInterval(), timerIntervalMs);
    const int frameWork = paced.frameWork;
    EXPECT_GT (refreshRate(), 12.0);
    EXPECT_EQ (paced.frameWork, frameWork);

    // Back in a window, the frames take over again.
    window.addAndMakeVisible (paced);
    pump (200);
    EXPECT_EQ (paced.getTimerInterval(), drumsUI::FramePace::switchOnlyIntervalMs);
    EXPECT_GT (paced.frameWork, frameWork);
}
