#include "Plugin.h"
#include "content/presets/FactoryPresets.h"
#include "support/HostThread.h"
#include "support/PerformanceProbe.h"

#include <gtest/gtest.h>

#include <atomic>

// A host may restore its saved state on a thread of its own while the user loads factory presets
// on the message thread. Each must happen as a whole: the kit that ends up live is one or the
// other, never a mixture, and neither touches the state tree while the other replaces it.

TEST (PresetLoadDuringRestore, eachHappensAsAWhole)
{
    constexpr int rounds = 4;
    constexpr float restoredLevel = 0.123f;

    Radir saved;
    const PerformanceProbe savedProbe { saved };
    savedProbe.set (Radir::id (0, "level"), restoredLevel);
    saved.parameters.state.setProperty ("kitName", "Restored kit", nullptr);
    juce::MemoryBlock bytes;
    saved.getStateInformation (bytes);

    Radir radir;
    const PerformanceProbe probe { radir };
    std::atomic<int> loaded { 0 };

    // Each preset load is a message of its own, so that the host's restores fall between them.
    for (int i = 0; i < rounds; ++i)
        juce::MessageManager::callAsync ([&radir, &loaded, i] {
            radir.loadFactoryPreset (i * 13 % factoryPresets::numPresets, i % 2 == 0, false);
            ++loaded;
        });

    runOnHostThread ([&] {
        for (int i = 0; i < rounds; ++i)
            radir.setStateInformation (bytes.getData(), (int) bytes.getSize());
    });
    while (loaded.load() < rounds)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);

    // Every factory preset puts the first kick at level 0.8.
    const auto kitName = radir.parameters.state.getProperty ("kitName").toString();
    const float level = probe.get (Radir::id (0, "level"));
    if (kitName == "Restored kit")
        EXPECT_NEAR (level, restoredLevel, 1e-4f);
    else
        EXPECT_NEAR (level, 0.8f, 1e-4f) << kitName;
}
