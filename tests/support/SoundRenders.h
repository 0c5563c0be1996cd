#pragma once

#include "support/EngineFixture.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <vector>

/** Fixed renders of the whole instrument through processBlock, and the fingerprints that pin
    their sound: the parameter-default beat and every factory preset, two bars each at 48 kHz.

    The fingerprints live in tests/data/sound-renders.txt; scripts/render-reference writes them
    anew (and, when asked, the renders themselves, for a comparison within a tolerance). */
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

/** What pins a render bit for bit (length and hash), and what tells a reader how far a changed
    render moved (peak and RMS over both channels). */
struct Fingerprint
{
    juce::String name;
    int64_t frames = 0;
    uint64_t hash = 0;
    double peak = 0.0;
    double rms = 0.0;

    bool sameBits (const Fingerprint& other) const noexcept { return frames == other.frames && hash == other.hash; }
    juce::String describe() const;
};

Fingerprint fingerprint (const juce::String& name, const Render& render);

/** The stored fingerprints by name; empty when the file is missing or unreadable. */
std::map<juce::String, Fingerprint> readReference (const juce::File& file);
bool writeReference (const juce::File& file, const std::vector<Fingerprint>& fingerprints);

juce::File referenceFile();

/** The largest sample difference between two renders in dBFS: minus infinity when they are equal,
    plus infinity when their lengths differ. */
double differenceDb (const Render& expected, const Render& actual);

/** A render as a 32-bit float WAV, so that a later comparison within a tolerance can read it. */
bool writeRender (const juce::File& file, const Render& render);
bool readRender (const juce::File& file, Render& render);
} // namespace soundRenders
