#include "content/formats/ParallelDeflate.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include <zlib.h>

namespace
{
constexpr int level = 6, memoryLevel = 8, rawWindowBits = -15;
constexpr size_t windowBytes = 32768;

/** The zlib header of a level-6 stream with a 32 KiB window. */
constexpr unsigned char header[] = { 0x78, 0x9c };

/** One block as raw deflate data, primed with the input before it. Ends with a sync flush (an
    empty stored block, so the next block starts on a byte boundary), or finishes the data. False
    when zlib refused, which only a lack of memory can cause. */
bool deflateBlock (const unsigned char* data, size_t size, const unsigned char* primer, size_t primerSize,
                   bool last, std::vector<unsigned char>& out)
{
    z_stream stream {};
    if (deflateInit2 (&stream, level, Z_DEFLATED, rawWindowBits, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;

    bool done = primerSize == 0 || deflateSetDictionary (&stream, primer, (uInt) primerSize) == Z_OK;
    if (done)
    {
        // Room for the worst case plus the flush marker, so that one call does it all.
        out.resize (deflateBound (&stream, (uLong) size) + 16);
        stream.next_in = const_cast<unsigned char*> (data);
        stream.avail_in = (uInt) size;
        stream.next_out = out.data();
        stream.avail_out = (uInt) out.size();

        const int result = deflate (&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        done = (last ? result == Z_STREAM_END : result == Z_OK) && stream.avail_in == 0;
        out.resize (out.size() - stream.avail_out);
    }

    deflateEnd (&stream);
    return done;
}

size_t workers()
{
    return juce::jlimit<size_t> (1, 8, (size_t) std::thread::hardware_concurrency());
}
} // namespace

ParallelDeflate::ParallelDeflate (juce::OutputStream& destinationToUse)
    : destination (destinationToUse),
      batchBytes (blockBytes * workers()),
      checksum (adler32 (0, nullptr, 0))
{
    destination.write (header, sizeof (header));
}

ParallelDeflate::~ParallelDeflate()
{
    finish();
}

bool ParallelDeflate::write (const void* data, size_t size)
{
    jassert (! finished);
    const auto* bytes = static_cast<const unsigned char*> (data);
    checksum = adler32_z (checksum, bytes, size);
    consumed += size;

    while (size > 0)
    {
        // A full batch goes once more input arrives; whatever is pending at the end, finish
        // compresses as the final blocks.
        if (pending.size() == batchBytes)
            compressPending (false);
        if (pending.capacity() < batchBytes)
            pending.reserve (batchBytes);

        const auto taken = std::min (size, batchBytes - pending.size());
        pending.insert (pending.end(), bytes, bytes + taken);
        bytes += taken;
        size -= taken;
    }
    return true;
}

bool ParallelDeflate::finish()
{
    if (finished)
        return compressed;
    finished = true;

    compressPending (true);
    return endStream();
}

bool ParallelDeflate::finishWith (const void* data, size_t size)
{
    if (finished || consumed > 0)
    {
        write (data, size);
        return finish();
    }

    // The batches are cut where write() would cut them: full ones while more input follows,
    // then the last, however full, as finish() compresses it.
    const auto* bytes = static_cast<const unsigned char*> (data);
    checksum = adler32_z (checksum, bytes, size);
    consumed += size;
    for (; size > batchBytes; bytes += batchBytes, size -= batchBytes)
        compressBatch (bytes, batchBytes, false);

    finished = true;
    compressBatch (bytes, size, true);
    return endStream();
}

bool ParallelDeflate::endStream()
{
    const unsigned char trailer[] = { (unsigned char) (checksum >> 24), (unsigned char) (checksum >> 16),
                                      (unsigned char) (checksum >> 8), (unsigned char) checksum };
    destination.write (trailer, sizeof (trailer));
    destination.flush();
    return compressed;
}

void ParallelDeflate::compressPending (bool last)
{
    compressBatch (pending.data(), pending.size(), last);
    pending.clear();
}

void ParallelDeflate::compressBatch (const unsigned char* input, size_t inputSize, bool last)
{
    const auto count = std::max<size_t> (1, (inputSize + blockBytes - 1) / blockBytes);
    std::vector<std::vector<unsigned char>> blocks (count);
    std::vector<char> done (count, 0);

    const auto compress = [&] (size_t i)
    {
        const auto start = i * blockBytes;
        const auto size = std::min (blockBytes, inputSize - std::min (start, inputSize));
        const unsigned char* primer = nullptr;
        size_t primerSize = 0;

        if (i == 0)
        {
            primer = dictionary.data();
            primerSize = dictionary.size();
        }
        else
        {
            primerSize = std::min (windowBytes, start);
            primer = input + start - primerSize;
        }

        done[i] = deflateBlock (input + start, size, primer, primerSize, last && i + 1 == count, blocks[i]);
    };

    // Where no further thread can be had, this one does the rest.
    std::vector<std::thread> threads;
    size_t next = 1;
    try
    {
        for (; next < count; ++next)
            threads.emplace_back (compress, next);
    }
    catch (const std::system_error&)
    {
        for (size_t i = next; i < count; ++i)
            compress (i);
    }
    compress (0);
    for (auto& thread : threads)
        thread.join();

    for (size_t i = 0; i < count; ++i)
    {
        compressed = compressed && done[i] != 0;
        destination.write (blocks[i].data(), blocks[i].size());
    }

    // The next batch is primed with the end of this one.
    const auto keep = std::min (windowBytes, inputSize);
    if (keep > 0)
        dictionary.assign (input + inputSize - keep, input + inputSize);
}
