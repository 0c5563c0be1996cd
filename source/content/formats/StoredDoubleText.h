#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** The text of a double property in a stored tree, both ways, without the framework's stream and
    string round trips but with exactly its results: a kit holds some twenty thousand numbers, and
    a host saves and restores them as text every time it stores a project or duplicates a track.

    Written text must be byte for byte what the framework writes for the same double (states are
    compared, diffed and restored by older builds), and a number read back must be the very double
    the framework's reader gives for the same text, hostile text included. */
namespace storedDoubleText
{
/** Room for the longest text write makes. */
constexpr std::size_t maxLength = 32;

/** Writes the framework's text for a finite value into the buffer and returns its length; returns
    0, writing nothing useful, for NaN and the infinities, which callers leave to the framework. */
std::size_t write (double value, char* buffer) noexcept;

/** The value the framework reads from the text, as (double) of a string var gives it. */
double readText (juce::StringRef text) noexcept;

/** The value the framework reads from a var of any type, as (double) var gives it. */
double read (const juce::var& value) noexcept;
} // namespace storedDoubleText
