#pragma once

#include "engine/samples/DrumSample.h"
#include "engine/wavetables/CustomTable.h"
#include "processor/ParameterVocabulary.h"

#include <juce_core/juce_core.h>

/** How large a kit tree can really be, in the framework's binary form: what a reader of kit bytes
    from outside allows before it calls the bytes something else. Derived from the limits that the
    samples and wavetables themselves enforce, so that every kit this program can hold fits and
    nothing much larger does.
*/
namespace kitLimits
{
/** The text a kit stores a block of this many bytes as (a decimal count, ".", then base 64, as
    juce::MemoryBlock::toBase64Encoding writes it), with room for the count's digits. */
constexpr juce::uint64 textBytes (juce::uint64 bytes) { return 24 + (bytes * 8 + 5) / 6; }

/** The audio of the longest stereo sample, and of a wavetable of the most cycles, in float32. */
constexpr juce::uint64 largestSampleBytes = (juce::uint64) DrumSample::maxFrames * 2 * sizeof (float);
constexpr juce::uint64 largestTableBytes = (juce::uint64) zevividoz::CustomTable::cycleLength * sizeof (float)
                                           * zevividoz::CustomTable::maxFrames;

/** One property value as the binary form holds it: its type byte, the text and its zero. */
constexpr juce::uint64 largestValueBytes = 2 + textBytes (largestSampleBytes);

/** Everything but the audio: the parameters (a few dozen bytes each), names and the kit's own
    properties, with ample room. */
constexpr juce::uint64 nonAudioBytes = (juce::uint64) numParameters * 256 + (1 << 20);

/** A whole kit: a sample and a wavetable at their limits in every voice, and the rest. */
constexpr juce::uint64 largestKitBytes = numVoices * (textBytes (largestSampleBytes) + textBytes (largestTableBytes) + 4096)
                                         + nonAudioBytes;

/** The kit's own properties (its name, format version and pattern bars) are short; a reader that
    wants only those allows this much for each. */
constexpr juce::uint64 largestRootValueBytes = 65536;
} // namespace kitLimits
