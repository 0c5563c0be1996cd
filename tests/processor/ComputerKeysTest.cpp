/*
 * Passes characters to handleKey() and checks what they do to the processor. The second argument
 * is the target to learn, or -1 to play: playing looks up the upper-case key in keyMap and
 * triggers, toggles or runs its target, while learning writes the target into that map. The return
 * value tells whether the key was used or goes on to the host.
 */
#include "Plugin.h"
#include "support/PerformanceProbe.h"

#include <gtest/gtest.h>

TEST (ComputerKeys, defaultKeysPlayTheTwelveDrumsInEitherCase)
{
    Radir radir;
    PerformanceProbe probe { radir };
    // The position is the voice: 'A' at 0 plays voice 0 and ';' at 7 plays voice 7.
    const char* keys = "ASFGHLJ;DKWE";

    for (int v = 0; v < numVoices; ++v)
    {
        EXPECT_EQ (radir.keyMap[(size_t) keys[v]].load(), probe.hit (v)) << keys[v];

        for (const int character : { (int) keys[v], (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) keys[v]) })
        {
            // Reset before each press, so that 1 means exactly one trigger from this character.
            radir.auditionTriggers[(size_t) v] = 0;
            EXPECT_TRUE (radir.handleKey (character, -1)) << character;
            EXPECT_EQ (radir.auditionTriggers[(size_t) v].load(), 1) << character;
        }
    }
}

TEST (ComputerKeys, whatAKeyDoesDependsOnItsTarget)
{
    Radir radir;
    PerformanceProbe probe { radir };
    const int metronome = probe.target ("metronome");
    auto* metronomeParameter = radir.learnParameters[(size_t) metronome];

    radir.keyMap['1'] = metronome;
    radir.keyMap['2'] = probe.action (Radir::Action::stop);
    // Stop is the last action, so this number names no target. The key still counts as bound and
    // is not passed on.
    radir.keyMap['3'] = probe.action (Radir::Action::stop) + 1;

    struct Case
    {
        int character;
        bool handled;
    };
    // Space and DEL are never keys; an unbound key goes on to the host.
    for (const auto& c : { Case { ' ', false }, Case { 127, false }, Case { 'Z', false }, Case { 0, false },
                           Case { '3', true } })
        EXPECT_EQ (radir.handleKey (c.character, -1), c.handled) << c.character;

    // A parameter toggles in one gesture; exactly half counts as on.
    metronomeParameter->setValueNotifyingHost (0.5f);
    EXPECT_TRUE (radir.handleKey ('1', -1));
    // 0.5 counts as on, so the first press switches to 0 and the second to 1.
    EXPECT_EQ (metronomeParameter->getValue(), 0.0f);
    EXPECT_TRUE (radir.handleKey ('1', -1));
    EXPECT_EQ (metronomeParameter->getValue(), 1.0f);

    // An action runs at once, not through the queue.
    probe.set ("run", 1.0f);
    EXPECT_TRUE (radir.handleKey ('2', -1));
    EXPECT_EQ (probe.get ("run"), 0.0f);
    EXPECT_TRUE (radir.transportReset.load());
    EXPECT_EQ (radir.performanceFifo.getNumReady(), 0);
}

TEST (ComputerKeys, learningBindsTheFoldedKeyAndReportsIt)
{
    Radir radir;
    PerformanceProbe probe { radir };
    const int swing = probe.target ("swing");

    EXPECT_TRUE (radir.handleKey ('q', swing));
    EXPECT_EQ (radir.keyMap['Q'].load(), swing);
    // Only the upper-case slot is written; playing folds 'q' the same way and finds it there.
    EXPECT_EQ (radir.keyMap['q'].load(), -1);
    EXPECT_EQ (radir.learnedTarget.load(), swing);

    // Learning a second key for the same target keeps the first.
    EXPECT_TRUE (radir.handleKey ('A', swing));
    EXPECT_EQ (radir.keyMap['Q'].load(), swing);
    EXPECT_EQ (radir.keyMap['A'].load(), swing);

    EXPECT_FALSE (radir.handleKey (' ', swing));
    EXPECT_EQ (radir.keyMap[' '].load(), -1);
}
