/*
 * Builds WAV and AIFF files in memory, field by field, with size fields that follow the claimed
 * frame count while the data behind them can be shorter or longer. It also finds where a FLAC
 * file's audio begins and cuts files to a length, so a test can end a file at a chosen point.
 */
#include "support/CraftedAudioFiles.h"

namespace craftedAudio
{
namespace
{
juce::int64 claimedBytes (int channels, int bits, juce::int64 frames)
{
    // The division comes last, so only the total is rounded down: 3 mono frames of 12 bits are 36
    // bits, which gives 4 bytes.
    return frames * channels * bits / 8;
}

juce::int64 presentBytes (int channels, int bits, juce::int64 frames, juce::int64 dataBytes)
{
    // Zero is a real request for no data; only a negative count means the claimed size.
    return dataBytes >= 0 ? dataBytes : claimedBytes (channels, bits, frames);
}

/** Data of a recognisable, never silent pattern. */
void writeData (juce::MemoryOutputStream& out, juce::int64 bytes)
{
    // The bytes run 17, 48, 79, 110 and so on; the cast keeps the low eight bits, so the pattern
    // repeats after 256 bytes.
    for (juce::int64 i = 0; i < bytes; ++i)
        out.writeByte ((char) (17 + i * 31));
}
} // namespace

juce::MemoryBlock wav (int channels, int bits, juce::int64 frames, juce::int64 dataBytes, int formatTag)
{
    constexpr int rate = 48000;
    const auto claimed = claimedBytes (channels, bits, frames);
    const int blockAlign = channels * bits / 8;

    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The size counts what follows it: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header and the claimed data. 100 stereo frames of 16 bits claim 400 bytes, so 436 is
    // written even when less data follows.
    out.writeInt ((int) (4 + 24 + 8 + claimed));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort ((short) formatTag);
    out.writeShort ((short) channels);
    out.writeInt (rate);
    out.writeInt (rate * blockAlign);
    out.writeShort ((short) blockAlign);
    out.writeShort ((short) bits);
    out.write ("data", 4);
    out.writeInt ((int) claimed);
    writeData (out, presentBytes (channels, bits, frames, dataBytes));
    return out.getMemoryBlock();
}

juce::MemoryBlock aiff (int channels, int bits, juce::int64 frames, juce::int64 dataBytes)
{
    const auto claimed = claimedBytes (channels, bits, frames);

    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    // 4 for "AIFF", 26 for the COMM chunk (8 of header, 18 of content) and 16 for the SSND header
    // with its two extra fields.
    out.writeIntBigEndian ((int) (4 + 26 + 16 + claimed));
    out.write ("AIFFCOMM", 8);
    out.writeIntBigEndian (18);
    out.writeShortBigEndian ((short) channels);
    out.writeIntBigEndian ((int) frames);
    out.writeShortBigEndian ((short) bits);

    // 48000 as an 80-bit extended number: exponent 15, mantissa 48000 shifted to the top bit.
    out.writeShortBigEndian (16383 + 15);
    out.writeInt64BigEndian ((juce::int64) ((juce::uint64) 48000 << 48));

    out.write ("SSND", 4);
    // The 8 covers the offset and block size fields, both zero, that stand before the samples.
    out.writeIntBigEndian ((int) (8 + claimed));
    out.writeIntBigEndian (0);
    out.writeIntBigEndian (0);
    writeData (out, presentBytes (channels, bits, frames, dataBytes));
    return out.getMemoryBlock();
}

size_t flacHeaderBytes (const juce::MemoryBlock& flac)
{
    // "fLaC", then metadata blocks, each a byte whose top bit marks the last block and a 24-bit length.
    const auto* bytes = static_cast<const juce::uint8*> (flac.getData());
    size_t position = 4;
    // Stops when fewer than four bytes are left, so no block header is read past the end. In a cut
    // file the result can still exceed the file's size, because a block's length is taken as it
    // stands.
    for (bool last = false; ! last && position + 4 <= flac.getSize();)
    {
        last = (bytes[position] & 0x80) != 0;
        // The length is big-endian: bytes 0, 0, 34 give 34, which moves the position from 4 to 42.
        const size_t length = ((size_t) bytes[position + 1] << 16) | ((size_t) bytes[position + 2] << 8) | bytes[position + 3];
        position += 4 + length;
    }
    return position;
}

void truncate (const juce::File& file, size_t bytes)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    // Without the minimum, a limit above the file's size would make the file grow.
    data.setSize (juce::jmin (bytes, data.getSize()));
    file.replaceWithData (data.getData(), data.getSize());
}
} // namespace craftedAudio
