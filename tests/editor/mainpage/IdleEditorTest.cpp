#include "editor/EditorContent.h"
#include "support/EditorFixture.h"
#include "support/LiveMidi.h"
#include "support/ParameterProbe.h"

#include <functional>
#include <thread>

// An editor left alone on the screen, its refresh running as it does for a user: what the
// processor reports, parameters set elsewhere and learned controllers show at the usual pace.

namespace
{
constexpr int blockSize = 512;

/** Runs the message loop until the condition holds, at most two seconds: the milliseconds it
    took, or -1 when it never held. */
double millisecondsUntil (const std::function<bool()>& holds)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (! holds())
    {
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        if (elapsed > 2000.0)
            return -1.0;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace

class IdleEditor : public EditorFixture
{
protected:
    void SetUp() override
    {
        radir->prepareToPlay (48000.0, blockSize);
        // As a host opens it: the processor knows its editor is open.
        editor.reset (dynamic_cast<Editor*> (radir->createEditorIfNeeded()));
        shown = std::make_unique<OnDesktop> (*editor);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    }

    void block (std::initializer_list<juce::MidiMessage> midi = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer events;
        for (const auto& message : midi)
            events.addEvent (message, 0);
        radir->processBlock (buffer, events);
    }

    EditorContent& content() { return editor->content; }
    juce::String midiText() { return content().statusRow.midiLabel.getText(); }

    ParameterProbe probe { radir->parameters };
};

TEST_F (IdleEditor, showsMidiParameterChangesAndAStartedTransportWithinARefreshOrTwo)
{
    // A refresh is due every 42 ms; a loaded machine may add some.
    constexpr double shownWithinMs = 250.0;

    block ({ juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100) });
    const double noteShown = millisecondsUntil ([this] { return midiText().startsWith ("MIDI IN >"); });
    EXPECT_GE (noteShown, 0.0);
    EXPECT_LT (noteShown, shownWithinMs);

    // The indicator drops its prefix after eight refreshes: a third of a second at 24 a second.
    const double prefixDropped = millisecondsUntil ([this] { return midiText().startsWith ("MIDI |"); });
    EXPECT_GT (prefixDropped, 230.0) << "refreshing faster than 24 times a second shortens the flash";
    EXPECT_LT (prefixDropped, 800.0);

    probe.set (Radir::id (2, "s5on"), 1.0f);
    const double stepShown = millisecondsUntil ([this] { return content().grid.cells[2][5].getToggleState(); });
    EXPECT_GE (stepShown, 0.0);
    EXPECT_LT (stepShown, shownWithinMs);

    probe.set ("run", 1.0f);
    block();
    const double runShown = millisecondsUntil ([this] { return content().transport.transportPlayButton.getToggleState(); });
    EXPECT_GE (runShown, 0.0);
    EXPECT_LT (runShown, shownWithinMs);
}

TEST_F (IdleEditor, aLearnedControllerMovesItsParameterOnTheNextFrames)
{
    radir->midiMap[(size_t) liveMidi::controllerSource (1, 7)] = radir->parameterIndex ("master");
    auto& master = *radir->parameters.getParameter ("master");

    // Before the editor drained the queue on its frames, the processor's own timer did at 60 Hz;
    // beside a shown editor that timer slows down, so only the frames keep this fast.
    double total = 0.0;
    constexpr int trials = 12;
    for (int trial = 0; trial < trials; ++trial)
    {
        const int value = 20 + trial * 8;
        block ({ juce::MidiMessage::controllerEvent (1, 7, value) });
        const double moved = millisecondsUntil ([&] { return std::abs (master.getValue() - (float) value / 127.0f) < 1e-5f; });
        ASSERT_GE (moved, 0.0) << "value " << value;
        total += moved;
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((trial * 7) % 23);
    }
    EXPECT_LT (total / trials, 14.0) << "mean milliseconds from the block to the parameter";
}

TEST_F (IdleEditor, showsWhatChangedBehindTheGridsBackWithinARefreshOrTwo)
{
    // The frames' refresh looks at the cells and the key hints only when something they show
    // changed: each change here reaches them by a different way, none through the page itself.
    constexpr double shownWithinMs = 250.0;
    auto& grid = content().grid;
    const auto hostSets = [this] (const juce::String& parameterID, float normalised)
    {
        // As a host's automation: on a thread of its own.
        std::thread host ([&] { radir->parameters.getParameter (parameterID)->setValueNotifyingHost (normalised); });
        host.join();
    };

    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shown;
    };
    const std::vector<Case> cases {
        { "a step the host's automation turns on", [&] { hostSets (Radir::stepID (7, 9, "on"), 1.0f); },
          [&] { return grid.cells[7][9].getToggleState(); } },
        { "a solo elsewhere dims the lane", [&] { hostSets (Radir::id (3, "solo"), 1.0f); },
          [&] { return grid.cells[0][0].muted && ! grid.cells[3][0].muted; } },
        { "the playhead the audio thread reports", [&] { radir->currentStep.store (6); },
          [&] { return grid.cells[0][6].playhead && ! grid.cells[0][5].playhead; } },
        { "a key learned elsewhere", [&] { radir->keyMap['~'] = radir->hitTarget (4); },
          [&] { return content().lanes.laneButtons[4].getProperties()["drumKeys"].toString().contains ("~"); } },
    };

    for (const auto& c : cases)
    {
        // Idle first: refreshes with nothing new have passed.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (120);
        ASSERT_FALSE (c.shown()) << c.what;
        c.change();
        const double shownAfter = millisecondsUntil (c.shown);
        EXPECT_GE (shownAfter, 0.0) << c.what;
        EXPECT_LT (shownAfter, shownWithinMs) << c.what;
    }
}

TEST_F (IdleEditor, keepsTheProcessorsStateCurrentWhileItsTimerRests)
{
    // Beside a shown editor the processor's own timer runs once a second; the editor's refresh
    // keeps its parameter tree and performance queue current at the refresh's pace.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1100);
    const auto id = Radir::stepID (5, 3, "on");
    probe.set (id, 1.0f);
    const double written = millisecondsUntil (
        [&] { return (float) radir->parameters.state.getChildWithProperty ("id", id)["value"] == 1.0f; });
    EXPECT_GE (written, 0.0);
    EXPECT_LT (written, 100.0) << "the state's child follows its parameter";
}

TEST_F (IdleEditor, aLearnedControllerMovesItsParameterAtOnceAfterTheEditorCloses)
{
    radir->midiMap[(size_t) liveMidi::controllerSource (1, 7)] = radir->parameterIndex ("master");
    auto& master = *radir->parameters.getParameter ("master");

    // Long enough for the processor's timer to have slowed down beside the shown editor.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1100);
    shown.reset();
    editor.reset();

    block ({ juce::MidiMessage::controllerEvent (1, 7, 99) });
    const double moved = millisecondsUntil ([&] { return std::abs (master.getValue() - 99.0f / 127.0f) < 1e-5f; });
    EXPECT_GE (moved, 0.0);
    EXPECT_LT (moved, 100.0) << "milliseconds from the block to the parameter with the editor gone";
}
