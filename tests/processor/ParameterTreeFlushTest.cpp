#include "Plugin.h"
#include "processor/ParameterTreeFlush.h"

#include <gtest/gtest.h>

namespace
{
struct ChangeWatch : juce::ValueTree::Listener
{
    int changes = 0;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
};

float stored (const Radir& radir, const juce::String& parameterID)
{
    return (float) radir.parameters.state.getChildWithProperty ("id", parameterID).getProperty ("value");
}

struct ParameterTreeFlushTest : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();

    juce::RangedAudioParameter& parameter (const char* id) const { return *radir->parameters.getParameter (id); }
};
} // namespace

TEST_F (ParameterTreeFlushTest, writesWhatChangedIntoTheStateAndTouchesNothingElse)
{
    radir->parameterTreeFlush.flushChanged();
    ChangeWatch watch;
    radir->parameters.state.addListener (&watch);

    radir->parameterTreeFlush.flushChanged();
    EXPECT_EQ (watch.changes, 0) << "nothing changed, nothing written";

    auto& swing = parameter ("swing");
    auto& bpm = parameter ("bpm");
    swing.setValueNotifyingHost (swing.convertTo0to1 (0.25f));
    bpm.setValueNotifyingHost (bpm.convertTo0to1 (97.0f));
    bpm.setValueNotifyingHost (bpm.convertTo0to1 (141.0f));
    radir->parameterTreeFlush.flushChanged();

    EXPECT_EQ (stored (*radir, "swing"), swing.convertFrom0to1 (swing.getValue()));
    EXPECT_EQ (stored (*radir, "bpm"), bpm.convertFrom0to1 (bpm.getValue())) << "the latest value";
    EXPECT_EQ (watch.changes, 2);
    EXPECT_EQ (bpm.convertFrom0to1 (bpm.getValue()), 141.0f) << "writing the child leaves the parameter as it is";

    // Set back before the flush: the child already holds the value.
    swing.setValueNotifyingHost (swing.convertTo0to1 (0.5f));
    swing.setValueNotifyingHost (swing.convertTo0to1 (0.25f));
    radir->parameterTreeFlush.flushChanged();
    EXPECT_EQ (watch.changes, 2);

    radir->parameters.state.removeListener (&watch);
}

// The framework's own timer asks every one of some twenty thousand parameters whether it changed,
// several times a second, also while nothing changes.
TEST_F (ParameterTreeFlushTest, theFrameworksTimerNoLongerWalksEveryParameter)
{
    EXPECT_FALSE (((juce::Timer&) radir->parameters).isTimerRunning());
}

TEST_F (ParameterTreeFlushTest, aChangeReachesTheStateOnItsOwnAtTheProcessorsNextTimerCall)
{
    auto& swing = parameter ("swing");
    swing.setValueNotifyingHost (swing.convertTo0to1 (0.5f));

    for (int i = 0; i < 50 && stored (*radir, "swing") != 0.5f; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (stored (*radir, "swing"), 0.5f);
}

// Reading the state through the framework still gives every latest value at once, and so does a
// saved state, which is built from the parameters themselves.
TEST_F (ParameterTreeFlushTest, copiesAndSavedStatesHoldTheLatestValues)
{
    auto& swing = parameter ("swing");
    swing.setValueNotifyingHost (swing.convertTo0to1 (0.125f));

    EXPECT_EQ ((float) radir->parameters.copyState().getChildWithProperty ("id", "swing").getProperty ("value"), 0.125f);
    EXPECT_EQ ((float) radir->kitTree().getChildWithProperty ("id", "swing").getProperty ("value"), 0.125f);
}
