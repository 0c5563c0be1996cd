#include "content/formats/CheckedValueTree.h"

#include "content/formats/StrictUtf8.h"

#include <algorithm>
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
    const auto ascii = plainAsciiPrefix (reinterpret_cast<const char*> (text), length);
    return ascii == length
        || juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (text + ascii), (int) (length - ascii));
}

/** Whether the bytes are a text the reader takes: UTF-8, no longer than a text can be. */
bool isText (const juce::uint8* text, size_t length)
{
    return length <= (size_t) std::numeric_limits<int>::max() && isValidUtf8 (text, length);
}

/** The text of a name; anything but UTF-8 is refused. */
juce::String utf8 (const juce::uint8* text, size_t length)
{
    if (! isText (text, length))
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

    /** Whether a name that find gave stays alive as long as this cache does. */
    bool keeps (const juce::Identifier& name) const noexcept { return &name != &uncached; }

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

    /** A zero-terminated, non-empty UTF-8 name, valid until the next name is read. Inlined where a
        node is read, as it is read several times per node of a kit. */
    forcedinline const juce::Identifier& name (int maxBytes)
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

    /** Whether a name that name() gave stays alive, unchanged, until the read ends. */
    bool keeps (const juce::Identifier& name) const noexcept { return names.keeps (name); }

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

/** What a read makes of the fields it accepts: the tree itself, or with Built::nothing only the
    knowledge that the bytes hold one, which a writer of a tree's bytes asks for without needing the
    tree (and without making and freeing its tens of thousands of nodes). */
enum class Built
{
    tree,
    nothing
};

/** A property value: its size (marker included), the marker and exactly the payload the marker
    calls for; made into a value only by a read that builds the tree. */
template <Built built>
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
            if constexpr (built == Built::tree)
                return (int) juce::ByteOrder::littleEndianInt (payload);
            break;

        case int64Marker:
            expect (8);
            if constexpr (built == Built::tree)
                return (juce::int64) juce::ByteOrder::littleEndianInt64 (payload);
            break;

        case doubleMarker:
        {
            expect (8);
            if constexpr (built == Built::tree)
            {
                const auto bits = juce::ByteOrder::littleEndianInt64 (payload);
                double number;
                std::memcpy (&number, &bits, sizeof (number));
                return number;
            }
            break;
        }

        case trueMarker:
            expect (0);
            if constexpr (built == Built::tree)
                return true;
            break;

        case falseMarker:
            expect (0);
            if constexpr (built == Built::tree)
                return false;
            break;

        case undefinedMarker:
            expect (0);
            if constexpr (built == Built::tree)
                return juce::var::undefined();
            break;

        case stringMarker:
            // The text and its terminating zero, no other zero inside, and UTF-8.
            if (payloadSize == 0 || payload[payloadSize - 1] != 0
                || std::memchr (payload, 0, payloadSize - 1) != nullptr || ! isText (payload, payloadSize - 1))
                throw Refused();
            if constexpr (built == Built::tree)
                return juce::String::fromUTF8 (reinterpret_cast<const char*> (payload), (int) payloadSize - 1);
            break;

        case binaryMarker:
            if constexpr (built == Built::tree)
                return juce::MemoryBlock (payload, payloadSize);
            break;

        default:
            throw Refused();
    }
    return {};
}

/** The names of one node's properties met so far, by the address of their pooled text (the same
    for the same name), so that a read that builds nothing still refuses a name met twice. A name
    is compared without a copy, since each copy and its end is a count changed in the framework's
    shared text (see NameCache); only one the cursor does not keep is held here, so that its text
    cannot go and its address come back as another name's. */
class PropertyNames
{
public:
    void clear() noexcept
    {
        seen.clear();
        held.clear();
    }

    void add (const juce::Identifier& name, const Cursor& in)
    {
        const auto* text = name.getCharPointer().getAddress();
        if (std::find (seen.begin(), seen.end(), text) != seen.end())
            throw Refused();
        seen.push_back (text);
        if (! in.keeps (name))
            held.push_back (name);
    }

private:
    std::vector<const char*> seen;
    std::vector<juce::Identifier> held;
};

/** One node's type and properties; its number of children comes back in children. A type other
    than the required one (when one is) is refused before anything after it is read. */
template <Built built>
juce::ValueTree node (Cursor& in, const CheckedValueTree::Limits& limits, int& children, PropertyNames& names,
                      const juce::String& requiredType = {})
{
    const auto& type = in.name (limits.maxNameBytes);
    if (requiredType.isNotEmpty() && type.toString() != requiredType)
        throw Refused();

    auto tree = [&type]
    {
        if constexpr (built == Built::tree)
            return juce::ValueTree (type);
        else
            return juce::ValueTree();
    }();

    const int properties = in.count (limits.maxProperties, minPropertyBytes);
    if constexpr (built == Built::nothing)
        names.clear();
    for (int i = 0; i < properties; ++i)
    {
        const auto& property = in.name (limits.maxNameBytes);
        if constexpr (built == Built::tree)
        {
            if (tree.hasProperty (property))
                throw Refused();
            tree.setProperty (property, value<built> (in, limits), nullptr);
        }
        else
        {
            names.add (property, in);
            value<built> (in, limits);
        }
    }

    children = in.count (limits.maxChildren, minNodeBytes);
    return tree;
}

template <Built built>
juce::ValueTree read (Cursor& in, const CheckedValueTree::Limits& limits)
{
    struct Open
    {
        juce::ValueTree tree;
        int childrenLeft;
    };

    std::vector<Open> open;
    PropertyNames names;
    int children = 0;
    auto root = node<built> (in, limits, children, names, limits.rootType);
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
        auto child = node<built> (in, limits, children, names);
        if constexpr (built == Built::tree)
            open.back().tree.appendChild (child, nullptr);
        open.push_back ({ child, children });
    }

    if (! in.atEnd())
        throw Refused();

    return root;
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
        return read<Built::tree> (in, limits);
    });
}

bool CheckedValueTree::acceptsBytes (const void* data, size_t size, const Limits& limits)
{
    if (data == nullptr)
        return false;

    juce::MemoryInputStream source (data, size, false);
    try
    {
        Cursor in (source);
        read<Built::nothing> (in, limits);
        return true;
    }
    catch (const Refused&)
    {
        return false;
    }
}

juce::ValueTree CheckedValueTree::rootFromStream (juce::InputStream& source, const Limits& limits)
{
    return refusedAsInvalid ([&]
    {
        Cursor in (source);
        int children = 0;
        PropertyNames names;
        return node<Built::tree> (in, limits, children, names, limits.rootType);
    });
}
