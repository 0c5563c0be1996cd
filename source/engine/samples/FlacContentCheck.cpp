/*
 * Tests whether a FLAC stream holds enough intact audio by running libFLAC over it and discarding
 * the samples. The decoder pulls bytes through the read callback and reports through the other
 * three, which record what they learn in a single Count on the caller's stack. flacContentCheck
 * drives it one frame at a time and judges by that Count. The metadata has to be decoded first,
 * because write refuses frames until the header is known.
 */
#include "engine/samples/FlacContentCheck.h"

#include <FLAC/stream_decoder.h>

#include <memory>

namespace
{
struct Count
{
    juce::InputStream& stream;
    FLAC__uint64 frames = 0;
    unsigned channels = 0, bitsPerSample = 0;
    bool headerRead = false, damaged = false;

    static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* self)
    {
        // *bytes arrives as the buffer's capacity and goes back as the number read. The cap of
        // 1,048,576 keeps the conversion to int in range.
        const int wanted = (int) juce::jmin (*bytes, (size_t) (1 << 20));
        const int got = static_cast<Count*> (self)->stream.read (buffer, wanted);
        *bytes = (size_t) juce::jmax (0, got);
        // A failed read ends the stream as well, so the frame total falls short unless enough
        // frames were decoded before it.
        return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }

    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                 const FLAC__int32* const[], void* self)
    {
        auto& count = *static_cast<Count*> (self);

        // The reader shifts every frame's values by the header's sample size into its buffer of the
        // header's channels; a frame of another shape would not fit.
        if (! count.headerRead || frame->header.channels != count.channels
            || frame->header.bits_per_sample != count.bitsPerSample)
        {
            count.damaged = true;
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }

        // A block size counts samples per channel: a stereo block of 4096 adds 4096, not 8192.
        count.frames += frame->header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* self)
    {
        auto& count = *static_cast<Count*> (self);
        if (block->type == FLAC__METADATA_TYPE_STREAMINFO)
        {
            count.headerRead = true;
            count.channels = block->data.stream_info.channels;
            count.bitsPerSample = block->data.stream_info.bits_per_sample;
        }
    }

    // Returns nothing, so it cannot stop the decoder itself; the flag ends the loop in
    // flacContentCheck.
    static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* self)
    {
        static_cast<Count*> (self)->damaged = true;
    }
};

struct DecoderDeleter
{
    void operator() (FLAC__StreamDecoder* decoder) const noexcept { FLAC__stream_decoder_delete (decoder); }
};
} // namespace

DecodeResult flacContentCheck (juce::InputStream& stream, juce::int64 frames, const std::function<bool()>& cancelled)
{
    std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder (FLAC__stream_decoder_new());
    if (decoder == nullptr || frames < 0 || ! stream.setPosition (0))
        return DecodeResult::undecodable;

    Count count { stream };
    // The null callbacks are the optional ones for seeking, position, length and end of file: the
    // stream is read forward only, and read reports its end.
    if (FLAC__stream_decoder_init_stream (decoder.get(), Count::read, nullptr, nullptr, nullptr, nullptr, Count::write,
                                          Count::metadata, Count::error, &count)
            != FLAC__STREAM_DECODER_INIT_STATUS_OK
        || ! FLAC__stream_decoder_process_until_end_of_metadata (decoder.get()))
        return DecodeResult::undecodable;

    // Frame by frame, until the claimed length is reached or a frame brings nothing new: the end
    // of the stream, damage, or a decoder that no longer moves.
    while (! count.damaged && count.frames < (FLAC__uint64) frames)
    {
        if (cancelled())
            return DecodeResult::cancelled;

        const auto before = count.frames;
        if (! FLAC__stream_decoder_process_single (decoder.get()) || count.frames == before)
            break;
    }

    // The last block may overshoot: for 5000 frames, blocks of 4096 end the loop at 8192. Damage
    // is tested again because the call that reaches the count can also report it. With `frames` at
    // 0 the loop never runs, and intact metadata is enough.
    return ! count.damaged && count.frames >= (FLAC__uint64) frames ? DecodeResult::complete : DecodeResult::undecodable;
}
