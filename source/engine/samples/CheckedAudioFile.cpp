#include "engine/samples/CheckedAudioFile.h"

#include "engine/samples/ChunkLengthCheck.h"
#include "engine/samples/CountingInputStream.h"
#include "engine/samples/FlacContentCheck.h"
#include "engine/samples/VorbisContentCheck.h"

#include <limits>

namespace
{
/** The uncompressed readers read through a buffer of this many bytes and read nothing at all
    from a frame that does not fit into it. */
constexpr int readerBufferBytes = 480 * 3 * 4;

/** Frames decoded between two looks at the cancel request. */
constexpr int stretch = 1 << 16;

bool isFormat (const juce::AudioFormatReader& reader, const juce::AudioFormat& format)
{
    return reader.getFormatName() == format.getFormatName();
}
} // namespace

CheckedAudioFile::CheckedAudioFile (const juce::File& fileToRead, juce::AudioFormatManager& formats) : file (fileToRead)
{
    if (auto counting = openStream())
    {
        auto* raw = counting.get();
        adopt (formats.createReaderFor (std::unique_ptr<juce::InputStream> (std::move (counting))), raw);
    }
}

CheckedAudioFile::CheckedAudioFile (const juce::File& fileToRead, juce::AudioFormat& format) : file (fileToRead)
{
    if (auto counting = openStream())
    {
        auto* raw = counting.get();
        adopt (format.createReaderFor (counting.release(), true), raw);
    }
}

CheckedAudioFile::~CheckedAudioFile() = default;

std::unique_ptr<CountingInputStream> CheckedAudioFile::openStream()
{
    // A folder opens as an endless empty stream on some systems, and a pipe or a device (which
    // report no size) may block the opening or never end: neither is opened. A file with no size
    // counts as opened, with nothing in it that a format could read.
    if (! file.existsAsFile())
        return nullptr;
    if (file.getSize() <= 0)
    {
        wasOpened = true;
        return nullptr;
    }

    auto bytes = file.createInputStream();
    wasOpened = bytes != nullptr;
    if (bytes == nullptr)
        return nullptr;

    // A metadata chunk that claims more than the file holds is never handed to a reader.
    if (! metadataChunksFit (*bytes) || ! bytes->setPosition (0))
        return nullptr;
    return std::make_unique<CountingInputStream> (std::move (bytes));
}

void CheckedAudioFile::adopt (juce::AudioFormatReader* reader, CountingInputStream* readerStream)
{
    // Either the reader owns the stream now, or opening it failed and the stream is gone.
    formatReader.reset (reader);
    stream = reader != nullptr ? readerStream : nullptr;
}

bool CheckedAudioFile::uncompressed() const
{
    return isFormat (*formatReader, juce::WavAudioFormat()) || isFormat (*formatReader, juce::AiffAudioFormat());
}

juce::int64 CheckedAudioFile::bytesPerFrame() const
{
    return (juce::int64) formatReader->numChannels * formatReader->bitsPerSample / 8;
}

bool CheckedAudioFile::encodingSupported() const
{
    if (formatReader == nullptr || formatReader->numChannels == 0)
        return false;

    const auto& r = *formatReader;
    if (uncompressed())
    {
        const auto bits = r.bitsPerSample;
        const bool wholeBytes = bits == 8 || bits == 16 || bits == 24 || bits == 32;
        return wholeBytes && (! r.usesFloatingPointData || bits == 32) && bytesPerFrame() <= readerBufferBytes;
    }

    // The other formats decode whole frames themselves; their content check below covers them.
    return isFormat (r, juce::FlacAudioFormat()) || isFormat (r, juce::OggVorbisAudioFormat());
}

DecodeResult CheckedAudioFile::checkContent (const Cancelled& cancelled)
{
    const auto frames = formatReader->lengthInSamples;
    if (uncompressed())
        return stream->getTotalLength() >= frames * bytesPerFrame() ? DecodeResult::complete : DecodeResult::undecodable;

    // Compressed data says nothing about its length until it is decoded: decode it once on a
    // stream of its own, keeping nothing, and count.
    auto own = file.createInputStream();
    if (own == nullptr)
        return DecodeResult::undecodable;
    if (isFormat (*formatReader, juce::FlacAudioFormat()))
        return flacContentCheck (*own, frames, cancelled);
    return vorbisContentCheck (*own, frames, cancelled);
}

DecodeResult CheckedAudioFile::check (const Cancelled& cancelled)
{
    if (! encodingSupported())
        return DecodeResult::undecodable;

    const auto length = formatReader->lengthInSamples;
    if (length < 0 || length > std::numeric_limits<int>::max())
        return DecodeResult::undecodable;

    return checkContent (cancelled);
}

bool CheckedAudioFile::read (juce::AudioBuffer<float>& destination, int startInDestination, int count, juce::int64 start)
{
    if (formatReader == nullptr || count < 0 || start < 0 || start + count > formatReader->lengthInSamples
        || startInDestination + count > destination.getNumSamples())
        return false;

    // An uncompressed read must deliver every byte it asks for: fewer means the file ended early,
    // none means the read made no progress.
    const auto before = stream->delivered();
    if (! formatReader->read (&destination, startInDestination, count, start, true, true))
        return false;
    return ! uncompressed() || stream->delivered() - before == count * bytesPerFrame();
}

DecodeResult CheckedAudioFile::decode (juce::AudioBuffer<float>& audio, int channels, const Cancelled& cancelled)
{
    if (const auto checked = check (cancelled); checked != DecodeResult::complete)
        return checked;
    if (channels < 1 || channels > (int) formatReader->numChannels)
        return DecodeResult::undecodable;

    const int frames = (int) formatReader->lengthInSamples;
    audio.setSize (channels, frames);

    for (int done = 0; done < frames; done += stretch)
    {
        if (cancelled())
            return DecodeResult::cancelled;
        if (! read (audio, done, juce::jmin (stretch, frames - done), done))
            return DecodeResult::undecodable;
    }

    return DecodeResult::complete;
}
