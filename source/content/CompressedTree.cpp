#include "content/CompressedTree.h"

#include "content/CheckedValueTree.h"
#include "content/ParallelDeflate.h"

#include <zlib.h>

namespace
{
constexpr size_t stepBytes = 65536;

/** zlib's inflate state, ended on every path. */
struct Inflater
{
    Inflater() { ready = inflateInit (&stream) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd (&stream);
    }

    z_stream stream {};
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE (Inflater)
};
} // namespace

namespace compressedTree
{
bool write (const juce::ValueTree& tree, juce::OutputStream& destination)
{
    ParallelDeflate zlib (destination);
    tree.writeToStream (zlib);
    return zlib.finish();
}

bool write (const juce::ValueTree& tree, juce::OutputStream& destination, const progressStreams::Report& report)
{
    if (report == nullptr)
        return write (tree, destination);

    ParallelDeflate zlib (destination);
    progressStreams::Output reported (zlib, binarySize (tree), report);
    tree.writeToStream (reported);
    const bool complete = zlib.finish();
    return complete && ! reported.stopped();
}

juce::uint64 binarySize (const juce::ValueTree& tree)
{
    /** Stores nothing, only counts what is written. */
    class Counter : public juce::OutputStream
    {
    public:
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) count; }
        bool write (const void*, size_t size) override
        {
            count += size;
            return true;
        }

        juce::uint64 count = 0;
    };

    Counter counter;
    tree.writeToStream (counter);
    return counter.count;
}

Inflated inflate (juce::InputStream& source, juce::MemoryBlock& out, juce::uint64 limit)
{
    Inflater zlib;
    if (! zlib.ready)
        return Inflated::damaged;

    juce::HeapBlock<Bytef> input (stepBytes);
    auto& stream = zlib.stream;
    auto used = (juce::uint64) out.getSize();
    bool ended = false;

    const auto finish = [&] (Inflated outcome)
    {
        out.setSize ((size_t) used);
        return outcome;
    };

    for (;;)
    {
        if (stream.avail_in == 0)
        {
            const int got = source.read (input.get(), (int) stepBytes);
            if (got <= 0)
                return finish (ended ? Inflated::complete : Inflated::damaged);

            stream.next_in = input.get();
            stream.avail_in = (uInt) got;
        }

        // Anything after the end of the stream means the file is not what was written.
        if (ended)
            return finish (Inflated::damaged);

        // One step at a time, never more than one byte past the limit; the block grows by
        // doubling so that a long preset is not copied over and over.
        const auto room = juce::jmin ((juce::uint64) stepBytes, limit + 1 - used);
        if ((juce::uint64) out.getSize() < used + room)
            out.setSize ((size_t) juce::jmin (juce::jmax (used + room, 2 * used), limit + 1));

        stream.next_out = static_cast<Bytef*> (out.getData()) + used;
        stream.avail_out = (uInt) room;

        const int result = ::inflate (&stream, Z_NO_FLUSH);
        used += room - stream.avail_out;

        if (used > limit)
            return finish (Inflated::tooLarge);

        if (result == Z_STREAM_END)
            ended = true;
        else if (result != Z_OK)
            return finish (Inflated::damaged);   // bad data, a preset dictionary, out of memory; with
                                                 // input and room given, no progress means the same
    }
}

juce::ValueTree read (juce::InputStream& source, juce::uint64 limit)
{
    juce::MemoryBlock bytes;
    if (inflate (source, bytes, limit) != Inflated::complete)
        return {};
    return CheckedValueTree::fromBytes (bytes.getData(), bytes.getSize());
}
} // namespace compressedTree
