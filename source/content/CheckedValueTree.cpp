#include "content/CheckedValueTree.h"

#include <cstring>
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

class Cursor
{
public:
    Cursor (const void* data, size_t size)
        : position (static_cast<const juce::uint8*> (data)), end (position + size) {}

    size_t remaining() const noexcept { return (size_t) (end - position); }

    juce::uint8 byte()
    {
        if (position == end)
            throw Refused();
        return *position++;
    }

    const juce::uint8* take (size_t count)
    {
        if (count > remaining())
            throw Refused();
        const auto* start = position;
        position += count;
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

    /** A count of items that each need at least itemBytes more bytes. */
    int count (int limit, size_t itemBytes)
    {
        const auto n = count();
        if (n > limit || (size_t) n > remaining() / itemBytes)
            throw Refused();
        return n;
    }

    /** A zero-terminated, non-empty UTF-8 name. */
    juce::Identifier name (int maxBytes)
    {
        const auto* zero = static_cast<const juce::uint8*> (std::memchr (position, 0, remaining()));
        if (zero == nullptr || zero == position || zero - position > maxBytes)
            throw Refused();

        const auto* start = position;
        position = zero + 1;
        return juce::Identifier (utf8 (start, (size_t) (zero - start)));
    }

    static juce::String utf8 (const juce::uint8* text, size_t length)
    {
        const auto* chars = reinterpret_cast<const char*> (text);
        if (length > (size_t) std::numeric_limits<int>::max() || ! juce::CharPointer_UTF8::isValidString (chars, (int) length))
            throw Refused();
        return juce::String::fromUTF8 (chars, (int) length);
    }

    bool atEnd() const noexcept { return position == end; }

private:
    const juce::uint8* position;
    const juce::uint8* const end;
};

/** A property value: its size (marker included), the marker and exactly the payload the marker
    calls for. */
juce::var value (Cursor& in)
{
    const auto size = (size_t) in.count();
    if (size == 0)
        return {};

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
            return Cursor::utf8 (payload, payloadSize - 1);
        }

        case binaryMarker:
            return juce::MemoryBlock (payload, payloadSize);

        default:
            throw Refused();
    }
}

/** One node's type and properties; its number of children comes back in children. */
juce::ValueTree node (Cursor& in, const CheckedValueTree::Limits& limits, int& children)
{
    juce::ValueTree tree (in.name (limits.maxNameBytes));

    const int properties = in.count (limits.maxProperties, minPropertyBytes);
    for (int i = 0; i < properties; ++i)
    {
        const auto property = in.name (limits.maxNameBytes);
        if (tree.hasProperty (property))
            throw Refused();
        tree.setProperty (property, value (in), nullptr);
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
    auto root = node (in, limits, children);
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
} // namespace

juce::ValueTree CheckedValueTree::fromBytes (const void* data, size_t size, const Limits& limits)
{
    if (data == nullptr)
        return {};

    try
    {
        Cursor in (data, size);
        return read (in, limits);
    }
    catch (const Refused&)
    {
        return {};
    }
}

juce::ValueTree CheckedValueTree::fromBytes (const void* data, size_t size)
{
    return fromBytes (data, size, Limits {});
}
