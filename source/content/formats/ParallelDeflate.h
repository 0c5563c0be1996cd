#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** An output stream that writes what it is given as one zlib stream (RFC 1950, deflate level 6,
    15-bit window, memory level 8), compressing on several threads at once.

    The input is cut into blocks that are deflated side by side, each primed with the 32 KiB that
    precede it and ended on a byte boundary, so the pieces join into one stream that any inflater
    reads as if it had been made in one go; the checksum is kept over the whole input. Memory stays
    at one batch of blocks however long the input is. A preset with a dozen embedded samples is
    mostly base-64 text that deflate works hard on, and this is what keeps saving it quick.

    Call finish() to end the stream (the destructor does when nobody did); nothing may be written
    after it.
*/
class ParallelDeflate : public juce::OutputStream
{
public:
    explicit ParallelDeflate (juce::OutputStream& destination);
    ~ParallelDeflate() override;

    /** Compresses what is pending, ends the stream with its checksum and flushes the destination;
        false when compressing failed anywhere (the destination's status tells about writing). */
    bool finish();

    /** write() of the last of the input, then finish(): the same stream, but input that nothing
        was written before is compressed where it is, without being copied in first (a kit's
        megabytes, for each preset of a soundbank). */
    bool finishWith (const void* data, size_t size);

    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return (juce::int64) consumed; }
    bool write (const void* data, size_t size) override;

    static constexpr size_t blockBytes = 512 * 1024;

private:
    /** Compresses the pending blocks in parallel and writes them in order; with last, the final
        block ends the deflate data. */
    void compressPending (bool last);
    /** Compresses one batch of input in parallel and writes it; the next batch is primed with its
        end. */
    void compressBatch (const unsigned char* input, size_t size, bool last);
    /** Puts out the checksum and flushes the destination. */
    bool endStream();

    juce::OutputStream& destination;
    const size_t batchBytes;
    std::vector<unsigned char> pending, dictionary;
    juce::uint64 consumed = 0;
    unsigned long checksum;
    bool finished = false, compressed = true;

    JUCE_DECLARE_NON_COPYABLE (ParallelDeflate)
};
