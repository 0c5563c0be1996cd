#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace zevividoz
{
/** An immutable user wavetable: single-cycle frames with band-limited levels, morphed by "scan". */
class CustomTable
{
public:
    static constexpr int cycleLength = 1024;
    static constexpr int numLevels = 8;
    static constexpr int maxFrames = 256;

    using Cycle = std::array<float, cycleLength>;
    using Level = std::array<float, cycleLength + 1>;
    using Levels = std::array<Level, numLevels>;

    static std::unique_ptr<CustomTable> fromCycles (std::vector<Cycle> cycles, juce::String name);
    static Levels build (const Cycle& cycle);
    static std::unique_ptr<CustomTable> importWav (const juce::File& file, int frameSize, juce::String& error);

    /** One sample of the table at a phase in cycles; audio thread and editor. */
    float read (double phase, double increment, float morph) const noexcept;

    juce::String name;
    std::vector<Levels> frames;
    std::vector<Cycle> cycles;
};
} // namespace zevividoz
