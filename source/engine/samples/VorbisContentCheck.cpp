#include "engine/samples/VorbisContentCheck.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

namespace
{
size_t readBytes (void* destination, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    const auto wanted = (int) juce::jmin (size * count, (size_t) (1 << 20));
    const int got = static_cast<juce::InputStream*> (source)->read (destination, wanted);
    return (size_t) juce::jmax (0, got) / size;
}

int seek (void* source, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<juce::InputStream*> (source);
    if (whence == SEEK_CUR)
        offset += stream->getPosition();
    else if (whence == SEEK_END)
        offset += stream->getTotalLength();
    return stream->setPosition (offset) ? 0 : -1;
}

long tell (void* source)
{
    return (long) static_cast<juce::InputStream*> (source)->getPosition();
}

/** True when the stream is whole Ogg pages from start to end, every one with a good checksum. The
    decoder steps over a damaged page without a word and plays on from the next one. */
bool onlyWholePages (juce::InputStream& stream, const std::function<bool()>& cancelled)
{
    ogg_sync_state sync;
    ogg_sync_init (&sync);

    bool whole = true;
    for (bool more = true; whole && more;)
    {
        constexpr int chunk = 1 << 16;
        auto* buffer = ogg_sync_buffer (&sync, chunk);
        const int got = buffer != nullptr ? stream.read (buffer, chunk) : -1;
        more = got > 0;
        whole = got >= 0 && ! cancelled() && ogg_sync_wrote (&sync, juce::jmax (0, got)) == 0;

        ogg_page page;
        for (long step; whole && (step = ogg_sync_pageseek (&sync, &page)) != 0;)
            whole = step > 0;
    }

    // Nothing may be left over that is not a whole page.
    whole = whole && sync.fill == sync.returned;
    ogg_sync_clear (&sync);
    return whole;
}

/** Closes the decoder whatever way the check ends. */
struct OpenFile
{
    OggVorbis_File file {};
    bool opened = false;
    ~OpenFile()
    {
        if (opened)
            ov_clear (&file);
    }
};
} // namespace

DecodeResult vorbisContentCheck (juce::InputStream& stream, juce::int64 frames, const std::function<bool()>& cancelled)
{
    if (frames < 0 || ! stream.setPosition (0))
        return DecodeResult::undecodable;

    if (! onlyWholePages (stream, cancelled))
        return cancelled() ? DecodeResult::cancelled : DecodeResult::undecodable;
    if (! stream.setPosition (0))
        return DecodeResult::undecodable;

    const ov_callbacks callbacks { readBytes, seek, nullptr, tell };
    OpenFile vorbis;
    vorbis.opened = ov_open_callbacks (&stream, &vorbis.file, nullptr, 0, callbacks) == 0;
    if (! vorbis.opened)
        return DecodeResult::undecodable;

    // The reader copies as many channels as the first part has out of every part it decodes.
    const auto* first = ov_info (&vorbis.file, 0);
    if (first == nullptr)
        return DecodeResult::undecodable;
    for (long part = 1; part < ov_streams (&vorbis.file); ++part)
        if (const auto* info = ov_info (&vorbis.file, (int) part); info == nullptr || info->channels != first->channels)
            return DecodeResult::undecodable;

    // To the end: the length that the reader takes from the last page says nothing about a hole
    // in front of it.
    juce::int64 decoded = 0;
    for (;;)
    {
        if (cancelled())
            return DecodeResult::cancelled;

        float** channels = nullptr;
        int part = 0;
        const long got = ov_read_float (&vorbis.file, &channels, 4096, &part);
        if (got < 0)
            return DecodeResult::undecodable;
        if (got == 0)
            break;
        decoded += got;
    }

    return decoded >= frames ? DecodeResult::complete : DecodeResult::undecodable;
}
