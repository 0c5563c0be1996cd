#include "content/formats/CompressedTree.h"

#include "content/formats/DeflateSplice.h"
#include "content/formats/ParallelDeflate.h"

#include <zlib.h>

#include <cstring>

namespace
{
constexpr int stepBytes = 65536;

/** The inflated bytes of one zlib stream, as a stream that stops at the limit (never more than
    one byte past it) and at the first sign of damage. */
class InflatingStream final : public juce::InputStream
{
public:
    InflatingStream (juce::InputStream& sourceToUse, juce::uint64 limitToUse)
        : source (sourceToUse), limit (limitToUse), input ((size_t) stepBytes)
    {
        if (inflateInit (&stream) != Z_OK)
            state = State::damaged;
        else
            ready = true;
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
            }

            const auto room = (uInt) juce::jmin ((juce::uint64) (count - got), limit + 1 - produced);
            stream.next_out = out + got;
            stream.avail_out = room;

            const int result = ::inflate (&stream, Z_NO_FLUSH);
            const auto made = room - stream.avail_out;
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
    juce::HeapBlock<Bytef, true> input;
    z_stream stream {};
    bool ready = false;
    State state = State::running;
    juce::uint64 produced = 0;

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
bool writeReused (const juce::MemoryBlock& binary, juce::OutputStream& destination, const juce::MemoryBlock* offered)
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
        tree.writeToStream (out);
    }
    return binary;
}

bool writeBinary (const juce::MemoryBlock& binary, juce::OutputStream& destination, const juce::MemoryBlock* reusable)
{
    if (writeReused (binary, destination, reusable))
        return true;

    ParallelDeflate zlib (destination);
    zlib.write (binary.getData(), binary.getSize());
    return zlib.finish();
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
    InflatingStream zlib (source, limit);
    auto tree = CheckedValueTree::fromStream (zlib, limits);

    Reading reading;
    reading.outcome = zlib.finish();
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
