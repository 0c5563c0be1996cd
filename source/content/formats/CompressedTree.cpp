#include "content/formats/CompressedTree.h"

#include "content/formats/DeflateSplice.h"
#include "content/formats/ParallelDeflate.h"
#include "content/formats/TreeBinaryWriter.h"

#include <zlib.h>

#include <cstring>
#include <optional>

namespace
{
constexpr int stepBytes = 65536;
constexpr juce::uint64 proceedStep = 1 << 20;

/** The inflated bytes of one zlib stream, as a stream that stops at the limit (never more than
    one byte past it) and at the first sign of damage. */
class InflatingStream final : public juce::InputStream
{
public:
    /** The options' kept, when given, receives the stream, its inflated bytes and its boundaries
        while they come to no more than keepLimit together; past it, it is emptied and nothing
        more is kept. */
    InflatingStream (juce::InputStream& sourceToUse, juce::uint64 limitToUse, const compressedTree::ReadOptions& optionsToUse = {})
        : source (sourceToUse), limit (limitToUse), kept (optionsToUse.kept), keepLimit (optionsToUse.keepLimit),
          proceed (optionsToUse.proceed), input ((size_t) stepBytes)
    {
        if (inflateInit (&stream) != Z_OK)
            state = State::damaged;
        else
            ready = true;

        if (kept != nullptr)
        {
            // Room for the likely sizes at once spares growing the copies step by step; pages
            // never written cost nothing.
            const auto packed = (juce::uint64) juce::jmax ((juce::int64) 0, source.getTotalLength());
            kept->zlib.ensureSize ((size_t) juce::jmin (packed, keepLimit));
            kept->inflated.ensureSize ((size_t) juce::jmin (4 * packed, keepLimit));
            keptZlib.emplace (kept->zlib, false);
            keptInflated.emplace (kept->inflated, false);
        }
    }

    ~InflatingStream() override
    {
        if (ready)
            inflateEnd (&stream);
    }

    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return state != State::running; }
    juce::int64 getPosition() override { return (juce::int64) produced; }
    bool setPosition (juce::int64) override { return false; }

    int read (void* destination, int count) override
    {
        auto* out = static_cast<Bytef*> (destination);
        int got = 0;

        while (got < count && state == State::running)
        {
            if (proceed != nullptr && ! proceed (produced))
            {
                state = State::damaged;
                break;
            }

            if (stream.avail_in == 0)
            {
                const int fetched = source.read (input.get(), stepBytes);
                if (fetched <= 0)
                {
                    state = State::damaged;   // the source ended inside the stream
                    break;
                }
                stream.next_in = input.get();
                stream.avail_in = (uInt) fetched;
                keep (keptZlib, input.get(), (size_t) fetched);
            }

            // A reader that paces the inflating is asked again at least every proceedStep bytes.
            const auto room = (uInt) juce::jmin ((juce::uint64) (count - got), limit + 1 - produced,
                                                 proceed != nullptr ? proceedStep : limit + 1);
            stream.next_out = out + got;
            stream.avail_out = room;

            // Only a reader that keeps the stream needs it to stop at each block's end.
            const int result = ::inflate (&stream, kept != nullptr ? Z_BLOCK : Z_NO_FLUSH);
            const auto made = room - stream.avail_out;
            keep (keptInflated, out + got, made);
            if (kept != nullptr && deflateSplice::atBoundary (stream.data_type))
                kept->boundaries.push_back ({ deflateSplice::bitsBefore (stream), (size_t) stream.total_out });
            got += (int) made;
            produced += made;

            if (produced > limit)
                state = State::tooLarge;
            else if (result == Z_STREAM_END)
                state = State::ended;
            else if (result != Z_OK)
                state = State::damaged;   // bad data, a preset dictionary, out of memory; with
                                          // input and room given, no progress means the same
        }

        return got;
    }

    /** Once the reader wants no more bytes: complete only when the zlib stream ends right there,
        its checksum right, and the source holds nothing after it. */
    compressedTree::Inflated finish()
    {
        if (state == State::running)
        {
            Bytef extra;
            if (read (&extra, 1) > 0 && state != State::tooLarge)
                state = State::damaged;   // the stream holds more than the reader took
        }

        if (state == State::ended && (stream.avail_in > 0 || source.read (input.get(), 1) > 0))
            state = State::damaged;

        switch (state)
        {
            case State::ended: return compressedTree::Inflated::complete;
            case State::tooLarge: return compressedTree::Inflated::tooLarge;
            case State::running:
            case State::damaged: break;
        }
        return compressedTree::Inflated::damaged;
    }

    juce::uint64 inflatedBytes() const noexcept { return produced; }

private:
    enum class State { running, ended, tooLarge, damaged };

    juce::InputStream& source;
    const juce::uint64 limit;
    deflateSplice::Source* kept;
    const juce::uint64 keepLimit;
    const std::function<bool (juce::uint64)> proceed;
    std::optional<juce::MemoryOutputStream> keptZlib, keptInflated;
    juce::HeapBlock<Bytef, true> input;
    z_stream stream {};
    bool ready = false;
    State state = State::running;
    juce::uint64 produced = 0;

    void keep (std::optional<juce::MemoryOutputStream>& into, const void* bytes, size_t size)
    {
        if (kept == nullptr || size == 0)
            return;
        if (keptZlib->getDataSize() + keptInflated->getDataSize() + size > keepLimit)
        {
            stopKeeping();
            return;
        }
        into->write (bytes, size);
    }

    /** Ends the copies, which leaves each block as long as what was written into it. */
    void endKeeping()
    {
        keptZlib.reset();
        keptInflated.reset();
        kept = nullptr;
    }

    void stopKeeping()
    {
        auto* emptied = kept;
        endKeeping();
        if (emptied != nullptr)
            *emptied = {};
    }

public:
    /** Hands over what was kept of a stream read completely; anything else keeps nothing. */
    void handOverKept()
    {
        if (state == State::ended)
            endKeeping();
        else
            stopKeeping();
    }

    JUCE_DECLARE_NON_COPYABLE (InflatingStream)
};

/** Takes a tree's binary form and compares it, a step at a time, with what the inflater gives. */
class ComparingStream final : public juce::OutputStream
{
public:
    explicit ComparingStream (InflatingStream& inflatedToUse) : inflated (inflatedToUse), expected ((size_t) stepBytes) {}

    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return (juce::int64) compared; }

    bool write (const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const char*> (data);
        while (size > 0 && same)
        {
            const auto step = (int) juce::jmin (size, (size_t) stepBytes);
            same = readFully (step) && std::memcmp (expected.get(), bytes, (size_t) step) == 0;
            bytes += step;
            size -= (size_t) step;
            compared += (juce::uint64) step;
        }
        return true;
    }

    bool same = true;

private:
    InflatingStream& inflated;
    juce::HeapBlock<char> expected;
    juce::uint64 compared = 0;

    bool readFully (int count)
    {
        for (int got = 0; got < count;)
        {
            const int more = inflated.read (expected.get() + got, count - got);
            if (more <= 0)
                return false;
            got += more;
        }
        return true;
    }
};

/** True when the zlib bytes inflate, cleanly and exactly, to what writeExpected puts out. */
template <typename WriteExpected>
bool inflatesTo (const juce::MemoryBlock& zlibBytes, WriteExpected&& writeExpected)
{
    juce::MemoryInputStream in (zlibBytes, false);
    InflatingStream zlib (in, kitLimits::largestKitBytes);
    ComparingStream comparing (zlib);
    writeExpected (comparing);
    return comparing.same && zlib.finish() == compressedTree::Inflated::complete;
}

/** Puts out the bytes offered for a tree of this binary form, or a splice of them, when they read
    back as it; false when there are none that do. */
bool writeReused (ReadOnlyBytes binary, juce::OutputStream& destination, const juce::MemoryBlock* offered)
{
    if (offered == nullptr || offered->isEmpty())
        return false;

    // Offered bytes come back as they are only when inflating them, to their checksum and end, gave
    // exactly the binary form: they are checked already. A splice is checked here.
    const auto spliced = deflateSplice::splice (*offered, binary);
    if (! spliced.has_value())
        return false;
    if (*spliced != *offered && ! inflatesTo (*spliced, [&binary] (juce::OutputStream& out) { out.write (binary.getData(), binary.getSize()); }))
        return false;

    destination.write (spliced->getData(), spliced->getSize());
    destination.flush();
    return true;
}
} // namespace

namespace compressedTree
{
bool encodes (const juce::MemoryBlock& zlibBytes, const juce::ValueTree& tree)
{
    return inflatesTo (zlibBytes, [&tree] (juce::OutputStream& out) { tree.writeToStream (out); });
}

juce::MemoryBlock binaryOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock binary;
    {
        juce::MemoryOutputStream out (binary, false);
        TreeBinaryWriter().write (tree, out);
    }
    return binary;
}

bool writeBinary (ReadOnlyBytes binary, juce::OutputStream& destination, const juce::MemoryBlock* reusable)
{
    if (writeReused (binary, destination, reusable))
        return true;

    ParallelDeflate zlib (destination);
    return zlib.finishWith (binary.getData(), binary.getSize());
}

bool write (const juce::ValueTree& tree, juce::OutputStream& destination, const juce::MemoryBlock* reusable)
{
    // Without bytes to reuse, the tree goes into the compressor as it is written out, so that its
    // binary form is never held whole.
    if (reusable != nullptr && ! reusable->isEmpty())
        return writeBinary (binaryOf (tree), destination, reusable);

    ParallelDeflate zlib (destination);
    tree.writeToStream (zlib);
    return zlib.finish();
}

bool write (const juce::ValueTree& tree, juce::OutputStream& destination, const progressStreams::Report& report,
            const juce::MemoryBlock* reusable)
{
    if (report == nullptr)
        return write (tree, destination, reusable);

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

Reading read (juce::InputStream& source, juce::uint64 limit, const CheckedValueTree::Limits& limits)
{
    return read (source, limit, limits, ReadOptions {});
}

Reading read (juce::InputStream& source, juce::uint64 limit, const CheckedValueTree::Limits& limits, const ReadOptions& options)
{
    if (options.kept != nullptr)
        *options.kept = {};
    InflatingStream zlib (source, limit, options);
    auto tree = CheckedValueTree::fromStream (zlib, limits);

    Reading reading;
    reading.outcome = zlib.finish();
    zlib.handOverKept();
    reading.inflatedBytes = zlib.inflatedBytes();
    if (reading.outcome == Inflated::complete && ! tree.isValid())
        reading.outcome = Inflated::damaged;
    if (reading.outcome == Inflated::complete)
        reading.tree = tree;
    return reading;
}

juce::ValueTree readRoot (juce::InputStream& source, const CheckedValueTree::Limits& limits)
{
    InflatingStream zlib (source, kitLimits::largestKitBytes);
    return CheckedValueTree::rootFromStream (zlib, limits);
}
} // namespace compressedTree
