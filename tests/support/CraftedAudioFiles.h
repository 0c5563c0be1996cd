#pragma once

#include <juce_core/juce_core.h>

/** Audio files built byte by byte, with headers that no writer makes: sample sizes a reader cannot
    read, frames wider than its buffer, less data than the header claims. */
namespace craftedAudio
{
/** A WAV whose header claims `frames` frames of `channels` x `bits` (format tag 1 integer, 3 float);
    `dataBytes` bytes of data follow, or all that the header claims when it is negative. */
juce::MemoryBlock wav (int channels, int bits, juce::int64 frames, juce::int64 dataBytes = -1, int formatTag = 1);

/** An AIFF of the same kind, at 48 kHz. */
juce::MemoryBlock aiff (int channels, int bits, juce::int64 frames, juce::int64 dataBytes = -1);

/** The number of bytes in front of a FLAC file's first audio frame: its marker and metadata. */
size_t flacHeaderBytes (const juce::MemoryBlock& flac);

/** The file's first `bytes` bytes in place of the file. */
void truncate (const juce::File& file, size_t bytes);
} // namespace craftedAudio
