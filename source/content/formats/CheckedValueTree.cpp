#include "content/formats/CheckedValueTree.h"

#include <cstring>
#include <string>
#include <string_view>
#include <limits>
#include <vector>

namespace
{
/** Thrown inside the reader only; fromBytes turns it into an invalid tree. */
struct Refused {};

/** The value type markers of the framework's binary form. Arrays are not among them: a kit never
    holds one, and arrays nest without a bound of their own. */
enum Marker : juce::uint8
{
    intMarker = 1,
    trueMarker = 2,
    falseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    binaryMarker = 8,
    undefinedMarker = 9
};

/** The smallest encodings: a property is a one-character name, its zero byte and an empty value;
    a node is a one-character type, its zero byte and two zero counts. */
constexpr size_t minPropertyBytes = 3, minNodeBytes = 4;

/** The framework's own test of UTF-8 (so that exactly what it accepts is accepted), after a quick
    pass over the leading plain ASCII, which it would accept byte by byte: a sample's text is
    megabytes of nothing else. */
bool isValidUtf8 (const juce::uint8* text, size_t length)
{
    constexpr juce::uint64 highBits = 0x8080808080808080ull;
    size_t ascii = 0;
    for (juce::uint64 word; ascii + sizeof (word) <= length; ascii += sizeof (word))
    {
        std::memcpy (&word, text + ascii, sizeof (word));
        if ((word & highBits) != 0)
            break;
    }
    while (ascii < length && text[ascii] < 0x80)
        ++ascii;

    return ascii == length
        || juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (text + ascii), (int) (length - ascii));
}

/** The text of a name or a value; anything but UTF-8 is refused. */
juce::String utf8 (const juce::uint8* text, size_t length)
{
    if (length > (size_t) std::numeric_limits<int>::max() || ! isValidUtf8 (text, length))
        throw Refused();
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (text), (int) length);
}

/** The identifiers met so far in one read, by their bytes. A kit names the same dozen types and
    properties tens of thousands of times; each identifier made anew would be a fresh text and a
    search of the framework's global pool under its lock, which also holds up every other thread
    that reads a kit at the same time. */
class NameCache
{
public:
    /** The identifier of these name bytes; a name not met before must be valid UTF-8. Valid until
        the next find: handed out without a copy, since each copy and its end is a count changed in
        the framework's shared text, which every thread that reads a kit changes for the same
        dozen names at once. */
    const juce::Identifier& find (const juce::uint8* text, size_t length)
    {
        const std::string_view bytes (reinterpret_cast<const char*> (text), length);
        for (size_t i = 0; i < known.size(); ++i)
        {
            if (known[i].first == bytes)
            {
                // The one met last is likely met again next: a property follows its kind.
                if (i > 0)
                    std::swap (known[i], known[i - 1]);
                return known[i > 0 ? i - 1 : 0].second;
            }
        }

        uncached = juce::Identifier (utf8 (text, length));
        if (known.size() < capacity)
            known.emplace_back (std::string (bytes), uncached);
        return uncached;
    }

private:
    /** Enough for every name of a kit; a tree of many more names reads them uncached. */
    static constexpr size_t capacity = 32;
    std::vector<std::pair<std::string, juce::Identifier>> known;
    juce::Identifier uncached;
};

/** The bytes of the stream, pulled in as the fields ask for them. The unread bytes stay in one
    buffer, which grows only to hold the field at hand: the largest is one property value. */
class Cursor
{
public:
    explicit Cursor (juce::InputStream& source) : in (source) {}

    juce::uint8 byte()
    {
        if (buffered() == 0 && fill (1) == 0)
            throw Refused();
        return buffer[begin++];
    }

    /** The next count bytes, valid until the cursor is used again. */
    const juce::uint8* take (size_t count)
    {
        if (fill (count) < count)
            throw Refused();
        const auto* start = buffer.get() + begin;
        begin += count;
        return start;
    }

    /** A count in the framework's compressed form: a byte holding the number of little-endian
        bytes that follow (and the sign in its top bit). Negative counts are refused. */
    int count()
    {
        const auto head = byte();
        if (head == 0)
            return 0;
        if (head > 4)
            throw Refused();

        juce::uint8 bytes[4] {};
        std::memcpy (bytes, take (head), head);
        const auto value = juce::ByteOrder::littleEndianInt (bytes);
        if (value > (juce::uint32) std::numeric_limits<int>::max())
            throw Refused();
        return (int) value;
    }

    /** A count of items that each need at least itemBytes more bytes, when the stream can tell
        how many it has left. */
    int count (int limit, size_t itemBytes)
    {
        const auto n = count();
        const auto left = in.getNumBytesRemaining();
        if (n > limit || (left >= 0 && (juce::uint64) n > (buffered() + (juce::uint64) left) / itemBytes))
            throw Refused();
        return n;
    }

    /** A zero-terminated, non-empty UTF-8 name, valid until the next name is read. */
    const juce::Identifier& name (int maxBytes)
    {
        const auto available = fill ((size_t) maxBytes + 1);
        const auto* start = buffer.get() + begin;
        const auto* zero = static_cast<const juce::uint8*> (std::memchr (start, 0, available));
        if (zero == nullptr || zero == start)
            throw Refused();

        begin += (size_t) (zero - start) + 1;
        return names.find (start, (size_t) (zero - start));
    }

    bool atEnd() { return fill (1) == 0; }

private:
    static constexpr size_t stepBytes = 65536;
    static constexpr size_t largestRead = 1 << 30;

    juce::InputStream& in;
    NameCache names;
    juce::HeapBlock<juce::uint8, true> buffer;   // throws when memory runs out
    size_t capacity = 0, begin = 0, end = 0;

    size_t buffered() const noexcept { return end - begin; }

    /** Buffers up to count unread bytes, fewer only where the stream ends; how many it has. */
    size_t fill (size_t count)
    {
        if (buffered() >= count)
            return count;

        if (begin > 0)
        {
            std::memmove (buffer.get(), buffer.get() + begin, buffered());
            end -= begin;
            begin = 0;
        }

        // The buffer grows as the bytes arrive, never ahead of them: a field that claims more than
        // the stream holds costs no more than what it holds. Reading ahead fills one step, so a
        // refusal never reads much beyond the field it refused.
        while (end < count)
        {
            if (end == capacity)
            {
                capacity = juce::jmax (stepBytes, juce::jmin (count, 2 * capacity));
                buffer.realloc (capacity);
            }

            const int got = in.read (buffer.get() + end, (int) juce::jmin (capacity - end, largestRead));
            if (got <= 0)
                break;
            end += (size_t) got;
        }

        return juce::jmin (buffered(), count);
    }
};

/** A property value: its size (marker included), the marker and exactly the payload the marker
    calls for. */
juce::var value (Cursor& in, const CheckedValueTree::Limits& limits)
{
    const auto size = (size_t) in.count();
    if (size == 0)
        return {};
    if (size > limits.maxValueBytes)
        throw Refused();

    const auto marker = in.byte();
    const auto payloadSize = size - 1;
    const auto* payload = in.take (payloadSize);

    const auto expect = [payloadSize] (size_t expected)
    {
        if (payloadSize != expected)
            throw Refused();
    };

    switch (marker)
    {
        case intMarker:
            expect (4);
            return (int) juce::ByteOrder::littleEndianInt (payload);

        case int64Marker:
            expect (8);
            return (juce::int64) juce::ByteOrder::littleEndianInt64 (payload);

        case doubleMarker:
        {
            expect (8);
            const auto bits = juce::ByteOrder::littleEndianInt64 (payload);
            double number;
            std::memcpy (&number, &bits, sizeof (number));
            return number;
        }

        case trueMarker:
            expect (0);
            return true;

        case falseMarker:
            expect (0);
            return false;

        case undefinedMarker:
            expect (0);
            return juce::var::undefined();

        case stringMarker:
        {
            // The text and its terminating zero, and no other zero inside.
            if (payloadSize == 0 || payload[payloadSize - 1] != 0
                || std::memchr (payload, 0, payloadSize - 1) != nullptr)
                throw Refused();
            return utf8 (payload, payloadSize - 1);
        }

        case binaryMarker:
            return juce::MemoryBlock (payload, payloadSize);

        default:
            throw Refused();
    }
}

/** One node's type and properties; its number of children comes back in children. A type other
    than the required one (when one is) is refused before anything after it is read. */
juce::ValueTree node (Cursor& in, const CheckedValueTree::Limits& limits, int& children, const juce::String& requiredType = {})
{
    juce::ValueTree tree (in.name (limits.maxNameBytes));
    if (requiredType.isNotEmpty() && tree.getType().toString() != requiredType)
        throw Refused();

    const int properties = in.count (limits.maxProperties, minPropertyBytes);
    for (int i = 0; i < properties; ++i)
    {
        const auto& property = in.name (limits.maxNameBytes);
        if (tree.hasProperty (property))
            throw Refused();
        tree.setProperty (property, value (in, limits), nullptr);
    }

    children = in.count (limits.maxChildren, minNodeBytes);
    return tree;
}

juce::ValueTree read (Cursor& in, const CheckedValueTree::Limits& limits)
{
    struct Open
    {
        juce::ValueTree tree;
        int childrenLeft;
    };

    std::vector<Open> open;
    int children = 0;
    auto root = node (in, limits, children, limits.rootType);
    open.push_back ({ root, children });

    while (! open.empty())
    {
        if (open.back().childrenLeft == 0)
        {
            open.pop_back();
            continue;
        }

        if ((int) open.size() >= limits.maxDepth)
            throw Refused();

        --open.back().childrenLeft;
        auto child = node (in, limits, children);
        open.back().tree.appendChild (child, nullptr);
        open.push_back ({ child, children });
    }

    if (! in.atEnd())
        throw Refused();

    return root;
}

/** Whether the binary form of a name is one that Cursor::name takes. */
bool acceptsName (const juce::Identifier& name, const CheckedValueTree::Limits& limits)
{
    const auto text = name.toString();
    const auto bytes = text.getNumBytesAsUTF8();
    return bytes > 0 && bytes <= (size_t) limits.maxNameBytes
        && isValidUtf8 (reinterpret_cast<const juce::uint8*> (text.toRawUTF8()), bytes);
}

/** Whether the binary form of a value is one that value() takes: a text or block is measured
    (and a text tested) where it is, the plain kinds by their fixed sizes, anything else written
    out and read as value() reads it. */
bool acceptsValue (const juce::var& stored, const CheckedValueTree::Limits& limits)
{
    if (stored.isString())
    {
        const auto text = stored.toString();
        const auto bytes = text.getNumBytesAsUTF8();
        return bytes + 2 <= limits.maxValueBytes
            && isValidUtf8 (reinterpret_cast<const juce::uint8*> (text.toRawUTF8()), bytes);
    }

    // The common kinds by their sizes alone (marker included), as the framework writes them.
    if (stored.isVoid())
        return true;
    if (stored.isInt() || stored.isInt64() || stored.isDouble() || stored.isBool() || stored.isUndefined())
        return (stored.isInt() ? 5u : stored.isInt64() || stored.isDouble() ? 9u : 1u) <= limits.maxValueBytes;
    if (const auto* block = stored.getBinaryData())
        return block->getSize() + 1 <= limits.maxValueBytes;

    juce::MemoryOutputStream written;
    stored.writeToStream (written);
    juce::MemoryInputStream in (written.getData(), written.getDataSize(), false);
    Cursor cursor (in);
    try
    {
        value (cursor, limits);
        return cursor.atEnd();
    }
    catch (const Refused&)
    {
        return false;
    }
}

bool acceptsNode (const juce::ValueTree& tree, const CheckedValueTree::Limits& limits, int depth)
{
    if (depth > limits.maxDepth || ! acceptsName (tree.getType(), limits) || tree.getNumProperties() > limits.maxProperties
        || tree.getNumChildren() > limits.maxChildren)
        return false;

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        if (! acceptsName (name, limits) || ! acceptsValue (tree.getProperty (name), limits))
            return false;
    }

    for (const auto& child : tree)
        if (! acceptsNode (child, limits, depth + 1))
            return false;
    return true;
}

/** The reader's answer, or an invalid tree for any refusal. */
template <typename Read>
juce::ValueTree refusedAsInvalid (Read&& reader)
{
    try
    {
        return reader();
    }
    catch (const Refused&)
    {
        return {};
    }
}
} // namespace

CheckedValueTree::Limits CheckedValueTree::kit()
{
    Limits limits;
    limits.rootType = "ZURE_DRUMS";
    return limits;
}

juce::ValueTree CheckedValueTree::fromBytes (const void* data, size_t size, const Limits& limits)
{
    if (data == nullptr)
        return {};

    juce::MemoryInputStream in (data, size, false);
    return fromStream (in, limits);
}

juce::ValueTree CheckedValueTree::fromBytes (const void* data, size_t size)
{
    return fromBytes (data, size, Limits {});
}

juce::ValueTree CheckedValueTree::fromStream (juce::InputStream& source, const Limits& limits)
{
    return refusedAsInvalid ([&]
    {
        Cursor in (source);
        return read (in, limits);
    });
}

bool CheckedValueTree::accepts (const juce::ValueTree& tree, const Limits& limits)
{
    return tree.isValid() && (limits.rootType.isEmpty() || tree.getType().toString() == limits.rootType)
        && acceptsNode (tree, limits, 1);
}

juce::ValueTree CheckedValueTree::rootFromStream (juce::InputStream& source, const Limits& limits)
{
    return refusedAsInvalid ([&]
    {
        Cursor in (source);
        int children = 0;
        return node (in, limits, children, limits.rootType);
    });
}
