#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** How the tempo block shows a tempo and reads a typed one. Both ignore the system's locale: a
    tempo reads "127.5" wherever the user lives, and typing it back gives the same number. */
namespace tempoText
{
/** Whole when within 0.05 of the nearest whole BPM (128 for 127.96), else one decimal (127.9). */
juce::String shown (double bpm);

/** One decimal number, optionally followed by "bpm" in any letter case, surrounding blanks
    allowed; nothing when the text holds anything else or the number is not finite. */
std::optional<double> typed (const juce::String& text);
} // namespace tempoText
