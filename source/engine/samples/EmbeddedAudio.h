#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** Memory-block base-64 text ("<byte count>.<characters>", as juce::MemoryBlock writes it), read
    with every check made before a byte is allocated or decoded. The kit carries samples and
    wavetables this way, and a kit comes from outside. */
namespace embeddedAudio
{
/** The byte count the text's shape declares, or -1 unless it is a count of decimal digits only, a
    ".", then exactly as many characters as that count needs. The characters themselves are not
    looked at, so the caller must still refuse text whose decode reports a stranger. Allocates
    nothing. */
int64_t declaredSize (juce::StringRef text) noexcept;

/** The byte count the text holds, or -1 unless the text is well formed: declaredSize accepts its
    shape and every character is of the alphabet. Allocates nothing. */
int64_t checkedSize (juce::StringRef text) noexcept;

/** The text juce::MemoryBlock::toBase64Encoding writes for these bytes, character for character,
    made a whole group of three bytes at a time: a kit of long samples is megabytes of it. */
juce::String encode (const void* data, size_t size);

/** Decodes bytes [offset, offset + count) of text whose shape declaredSize accepted; false when a
    character read for them is outside the alphabet, and then the bytes written are garbage.
    Decoding every byte of the text reads every character, so a whole decode is a whole check. */
bool decodeBytes (juce::StringRef text, size_t offset, void* destination, size_t count) noexcept;

/** The whole payload, when the text is well formed and holds exactly expectedBytes; otherwise
    false, with the block untouched and nothing allocated. */
bool decode (juce::StringRef text, size_t expectedBytes, juce::MemoryBlock& block);
} // namespace embeddedAudio
