#pragma once

#include "support/EngineFixture.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Fixed renders of the whole instrument through processBlock: the parameter-default beat and
    every factory preset, two bars each at 48 kHz.

    Their profiles (support/SoundProfile.h) live in tests/data/sound-profiles.bin;
    scripts/render-reference writes them anew (and, when asked, the renders themselves, for a
    comparison sample by sample). */
namespace soundRenders
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 512;

/** One render: the default beat (preset -1) or a factory preset with its pattern and tempo. */
struct Scenario
{
    juce::String name;
    int preset = -1;
};

/** The default beat first, then presets 0..47. */
std::vector<Scenario> scenarios();

/** Renders a scenario on a fresh processor: prepared, the sound loaded, then two bars of 4/4 at
    its tempo with the internal transport running. */
Render render (const Scenario& scenario);

/** The stored profiles of every scenario. */
juce::File profileFile();

/** The largest sample difference between two renders in dBFS: minus infinity when they are equal,
    plus infinity when their lengths differ. */
double differenceDb (const Render& expected, const Render& actual);

/** A render as a 32-bit float WAV, so that a later comparison within a tolerance can read it. */
bool writeRender (const juce::File& file, const Render& render);
bool readRender (const juce::File& file, Render& render);
} // namespace soundRenders
