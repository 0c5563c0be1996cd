#include "editor/look/Palette.h"

namespace drumsUI
{
namespace
{
constexpr juce::uint32 laneColours[] = {
    0xff80e5cc, // Kick 1
    0xffedb48b, // Snare 1
    0xffedb48b, // Clap
    0xffa9c5f4, // Closed hat
    0xffa9c5f4, // Open hat
    0xffc7b5ed, // Low tom
    0xffc7b5ed, // High tom
    0xffe5cd83, // Percussion
    0xffe9a5ad, // Snare 2
    0xffb3a1e6, // Middle tom
    0xff9bddb0, // Kick 2
    0xff65c8e8, // Sub Kick
};
} // namespace

juce::Colour laneColour (int voice)
{
    return juce::Colour (laneColours[juce::isPositiveAndBelow (voice, (int) std::size (laneColours)) ? voice : 0]);
}

const juce::StringArray names { "Kick 1", "Snare 1", "Clap", "Closed hat", "Open hat", "Low tom",
                                "High tom", "Percussion", "Snare 2", "Middle tom", "Kick 2", "Sub Kick" };
} // namespace drumsUI
