#include "engine/samples/ChunkLengthCheck.h"

namespace
{
bool hasTag (const char* bytes, const char* tag)
{
    return std::memcmp (bytes, tag, 4) == 0;
}

/** Walks the chunks after the 12-byte file header; false at the first chunk other than the sound
    data whose claimed length reaches past the end. */
bool walk (juce::InputStream& stream, bool bigEndian, const char* soundChunk)
{
    const auto total = stream.getTotalLength();
    juce::int64 position = 12;

    while (position + 8 <= total)
    {
        char header[8];
        if (! stream.setPosition (position) || stream.read (header, 8) != 8)
            return true; // the reader meets the same end and judges it

        const auto length = (juce::int64) (bigEndian ? juce::ByteOrder::bigEndianInt (header + 4)
                                                     : juce::ByteOrder::littleEndianInt (header + 4));
        const auto end = position + 8 + length;
        if (hasTag (header, soundChunk))
        {
            if (end > total)
                return true; // nothing after a cut sound chunk is read
        }
        else if (end > total)
        {
            return false;
        }

        position = end + (length & 1); // chunks start on even bytes
    }
    return true;
}
} // namespace

bool metadataChunksFit (juce::InputStream& stream)
{
    char header[12];
    if (! stream.setPosition (0) || stream.read (header, 12) != 12)
        return true;

    if ((hasTag (header, "RIFF") || hasTag (header, "RF64")) && hasTag (header + 8, "WAVE"))
        return walk (stream, false, "data");
    if (hasTag (header, "FORM") && (hasTag (header + 8, "AIFF") || hasTag (header + 8, "AIFC")))
        return walk (stream, true, "SSND");
    return true;
}
