#include "Plugin.h"
#include "editor/Editor.h"
#include "support/HostThread.h"
#include "support/PerformanceProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// On Linux a host calls state, program and lifecycle functions from a thread of its own while the
// framework runs the plug-in's message thread apart from it, with the parameter tree's flush
// timer, the performance drain and the editor's timers. Those entries must wait for the message
// thread to stand between two messages: a value tree changed from two threads at once can leave a
// child list that loops back on itself, and the host then hangs when it closes the session.

namespace
{
/** Counts the parameter changes that a restore makes on another thread while the message thread
    is busy with a message of its own. */
struct OverlapWatch final : juce::AudioProcessorListener
{
    std::atomic<bool> messageRunning { false };
    std::atomic<int> changesOffMessageThread { 0 }, changesDuringMessage { 0 };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            return;
        ++changesOffMessageThread;
        if (messageRunning.load())
            ++changesDuringMessage;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

juce::MemoryBlock stateWithLevel (float level, const juce::String& kitName)
{
    Radir source;
    PerformanceProbe { source }.set (Radir::id (0, "level"), level);
    source.parameters.state.setProperty ("kitName", kitName, nullptr);
    juce::MemoryBlock bytes;
    source.getStateInformation (bytes);
    return bytes;
}
} // namespace

TEST (HostThreadOwnership, aRestoreWaitsForTheMessageThreadToStandBetweenMessages)
{
    const auto bytes = stateWithLevel (0.25f, "From the host");
    Radir radir;
    OverlapWatch watch;
    radir.addListener (&watch);

    juce::MessageManager::callAsync ([&watch] {
        watch.messageRunning = true;
        juce::Thread::sleep (150);
        watch.messageRunning = false;
    });

    runOnHostThread ([&] {
        while (! watch.messageRunning.load())
            std::this_thread::yield();
        radir.setStateInformation (bytes.getData(), (int) bytes.getSize());
        juce::MemoryBlock saved;
        radir.getStateInformation (saved);
    });
    radir.removeListener (&watch);

    EXPECT_GT (watch.changesOffMessageThread.load(), 0);
    EXPECT_EQ (watch.changesDuringMessage.load(), 0);
    EXPECT_EQ (radir.parameters.state.getProperty ("kitName").toString(), "From the host");
}

TEST (HostThreadOwnership, hostMessageAndAudioThreadsTogether)
{
    constexpr int rounds = 12, blockSize = 256;
    const juce::MemoryBlock states[] = { stateWithLevel (0.3f, "First"), stateWithLevel (0.6f, "Second") };

    auto radir = std::make_unique<Radir>();
    radir->prepareToPlay (48000.0, blockSize);
    PerformanceProbe { *radir }.set ("run", 1.0f);
    auto editor = std::make_unique<Editor> (*radir);

    std::atomic<bool> stopAudio { false };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        while (! stopAudio.load())
        {
            radir->processBlock (buffer, midi);
            std::this_thread::yield();
        }
    });

    runOnHostThread ([&] {
        auto* bpm = radir->parameters.getParameter ("bpm");
        auto* level = radir->parameters.getParameter (Radir::id (3, "level"));
        for (int round = 0; round < rounds; ++round)
        {
            const auto& state = states[round % 2];
            radir->setStateInformation (state.getData(), (int) state.getSize());
            radir->setCurrentProgram (0);
            [[maybe_unused]] const auto programName = radir->getProgramName (0);
            bpm->setValueNotifyingHost ((float) (round % 5) / 4.0f);
            level->setValueNotifyingHost ((float) (round % 3) / 2.0f);
            juce::MemoryBlock saved;
            radir->getStateInformation (saved);

            // A second instance that the host creates and destroys on its own thread.
            if (round % 4 == 0)
                Radir().getStateInformation (saved);
        }
    });

    stopAudio = true;
    audio.join();
    editor.reset();

    // The tree is whole: one child per parameter, and the last restore's name.
    EXPECT_EQ (radir->parameters.state.getNumChildren(), (int) radir->learnParameters.size());
    EXPECT_EQ (radir->parameters.state.getProperty ("kitName").toString(), "Second");

    runOnHostThread ([&] { radir.reset(); });
}
