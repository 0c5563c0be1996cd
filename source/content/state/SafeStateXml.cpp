#include "content/state/SafeStateXml.h"

#include "content/formats/StoredDoubleText.h"

#include <cstring>
#include <utility>
#include <vector>

namespace
{
/** Thrown inside the parser only; the public functions turn it into an invalid tree. */
struct Unreadable {};

bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** Plain ASCII is valid UTF-8; embedded samples are megabytes of it, checked eight bytes at a time. */
bool isAscii (const char* text, size_t length) noexcept
{
    juce::uint64 seen = 0;
    size_t i = 0;
    for (; i + 8 <= length; i += 8)
    {
        juce::uint64 word;
        std::memcpy (&word, text + i, sizeof word);
        seen |= word;
    }
    for (; i < length; ++i)
        seen |= (unsigned char) text[i];
    return (seen & 0x8080808080808080ull) == 0;
}

/** The few names a state uses, each made an identifier once. Making one from text takes the
    framework's global string pool, its lock and a hash, for every element and attribute of some
    twenty thousand; a hostile state with endless new names only fills the first few places. */
class Names
{
public:
    juce::Identifier get (const char* text, size_t length)
    {
        for (const auto& known : names)
            if (known.length == length && std::memcmp (known.identifier.getCharPointer().getAddress(), text, length) == 0)
                return known.identifier;

        juce::Identifier identifier (juce::String (text, length));
        if (names.size() < maxKept)
            names.push_back ({ identifier, length });
        return identifier;
    }

private:
    static constexpr size_t maxKept = 32;

    struct Known
    {
        juce::Identifier identifier;
        size_t length;
    };
    std::vector<Known> names;
};

class Parser
{
public:
    Parser (const char* text, size_t length, SafeStateXml::RootParameters* parametersOfRoot)
        : position (text), end (text + length), rootParameters (parametersOfRoot) {}

    juce::ValueTree document()
    {
        static constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
        if (startsWith (byteOrderMark))
            position += 3;

        skipSpace();
        if (startsWith ("<?"))
            skipPast ("?>");

        skipSpaceAndComments();
        auto root = elements();
        skipSpaceAndComments();

        if (position != end)
            throw Unreadable();

        return root;
    }

private:
    /** The root element with everything inside it, walked with an explicit stack. Elements below
        the kept depth are read for their syntax and then left out, with everything inside them. */
    juce::ValueTree elements()
    {
        std::vector<juce::Identifier> openNames; // every open element, for its close tag
        std::vector<juce::ValueTree> kept;   // the open elements that are kept
        juce::ValueTree root;

        for (;;)
        {
            if (! openNames.empty())
            {
                skipContent();
                if (startsWith ("</"))
                {
                    closeTag (openNames.back());
                    if ((int) openNames.size() <= SafeStateXml::keptDepth)
                        kept.pop_back();
                    openNames.pop_back();
                    if (openNames.empty())
                        return root;
                    continue;
                }
            }

            const int depth = (int) openNames.size();
            if (depth >= SafeStateXml::maxDepth)
                throw Unreadable();

            if (depth == 1 && rootParameters != nullptr && plainParameter())
                continue;

            bool hasContent = false;
            auto element = openTag (hasContent);
            const bool keep = depth < SafeStateXml::keptDepth;

            if (depth == 0)
                root = element;
            else if (keep)
                kept.back().appendChild (element, nullptr);

            if (hasContent)
            {
                openNames.push_back (element.getType());
                if (keep)
                    kept.push_back (element);
            }
            else if (depth == 0)
            {
                return root;
            }
        }
    }

    juce::ValueTree openTag (bool& hasContent)
    {
        expect ('<');
        const auto [text, length] = name();
        juce::ValueTree element (names.get (text, length));

        for (;;)
        {
            const bool spaced = skipSpace();

            if (startsWith ("/>"))
            {
                position += 2;
                hasContent = false;
                return element;
            }

            if (startsWith (">"))
            {
                ++position;
                hasContent = true;
                return element;
            }

            if (! spaced)
                throw Unreadable();

            attribute (element);
        }
    }

    /** Reads a plain parameter element of the root into rootParameters and returns true; leaves
        anything else where it is, to be read the general way, which also refuses what is wrong. */
    bool plainParameter()
    {
        static constexpr char tag[] = "<PARAM";
        if (! startsWith (tag))
            return false;

        if (writtenParameter())
            return true;

        const auto* const start = position;
        position += sizeof (tag) - 1;
        SafeStateXml::RootParameter parameter {};
        bool haveID = false, haveValue = false;

        for (;;)
        {
            const bool spaced = skipSpace();
            if (startsWith ("/>"))
            {
                if (! haveID || ! haveValue)
                    break;
                position += 2;
                rootParameters->push_back (parameter);
                return true;
            }

            if (! spaced || position == end || ! isNameChar (*position))
                break;

            const auto [nameText, nameLength] = name();
            skipSpace();
            if (position == end || *position != '=')
                break;
            ++position;
            skipSpace();
            if (position == end || (*position != '"' && *position != '\''))
                break;

            const char quote = *position++;
            const auto* const text = position;
            const auto* const close = static_cast<const char*> (std::memchr (position, quote, (size_t) (end - position)));
            if (close == nullptr)
                break;
            const auto length = (size_t) (close - text);
            position = close + 1;
            if (std::memchr (text, '<', length) != nullptr || std::memchr (text, '&', length) != nullptr
                || ! isAscii (text, length))
                break;

            const std::string_view attributeName (nameText, nameLength);
            if (attributeName == "id" && ! haveID)
            {
                parameter.id = { text, length };
                haveID = true;
            }
            else if (attributeName == "value" && ! haveValue && length < maxNumberText)
            {
                char number[maxNumberText];
                std::memcpy (number, text, length);
                number[length] = 0;
                parameter.value = storedDoubleText::readText (number);
                haveValue = true;
            }
            else
            {
                break;
            }
        }

        position = start;
        return false;
    }

    /** Longer number text than a writer makes is read the general way. */
    static constexpr size_t maxNumberText = 64;

    /** The one form that a state writer gives every parameter, `<PARAM id="..." value="..."/>`,
        read in a single pass; false, having moved nothing, for any other text. Takes exactly what
        the attribute loop below takes for the same text. */
    bool writtenParameter()
    {
        static constexpr char open[] = "<PARAM id=\"", middle[] = "\" value=\"", close[] = "\"/>";

        const char* p = position;
        if (! take (p, open))
            return false;
        const auto id = plainAttributeText (p);
        if (! take (p, middle))
            return false;
        const auto number = plainAttributeText (p);
        if (number.size() >= maxNumberText || ! take (p, close))
            return false;

        char text[maxNumberText];
        std::memcpy (text, number.data(), number.size());
        text[number.size()] = 0;
        rootParameters->push_back ({ id, storedDoubleText::readText (text) });
        position = p;
        return true;
    }

    /** Moves p past the text when it starts there. */
    template <size_t size>
    bool take (const char*& p, const char (&text)[size]) const noexcept
    {
        if ((size_t) (end - p) < size - 1 || std::memcmp (p, text, size - 1) != 0)
            return false;
        p += size - 1;
        return true;
    }

    /** The text of a double-quoted attribute value from p on that needs no decoding: ASCII without
        a reference or a tag. Ends at the closing quote, or at whatever the plain form cannot take;
        p moves past it. */
    std::string_view plainAttributeText (const char*& p) const noexcept
    {
        const auto* const start = p;

        // Eight bytes at a time: the lowest flagged byte of a word is the first that stops.
        for (; end - p >= 8; p += 8)
        {
            const auto word = juce::ByteOrder::littleEndianInt64 (p);
            if (const auto stops = bytesEqual (word, '"') | bytesEqual (word, '<') | bytesEqual (word, '&') | (word & highBits))
            {
                p += __builtin_ctzll (stops) / 8;
                return { start, (size_t) (p - start) };
            }
        }

        while (p != end && *p != '"' && *p != '<' && *p != '&' && (unsigned char) *p < 0x80)
            ++p;
        return { start, (size_t) (p - start) };
    }

    static constexpr juce::uint64 lowBits = 0x0101010101010101ull, highBits = 0x8080808080808080ull;

    /** The high bit of every byte of the word that equals c, exact up to the lowest such byte;
        above it a borrow may flag more. */
    static juce::uint64 bytesEqual (juce::uint64 word, char c) noexcept
    {
        const auto differences = word ^ (lowBits * (unsigned char) c);
        return (differences - lowBits) & ~differences & highBits;
    }

    void closeTag (const juce::Identifier& openName)
    {
        position += 2;
        const auto [text, length] = name();
        const char* const open = openName.getCharPointer().getAddress();
        if (std::strlen (open) != length || std::memcmp (open, text, length) != 0)
            throw Unreadable();
        skipSpace();
        expect ('>');
    }

    void attribute (juce::ValueTree& element)
    {
        const auto [nameText, nameLength] = name();
        skipSpace();
        expect ('=');
        skipSpace();

        if (position == end || (*position != '"' && *position != '\''))
            throw Unreadable();

        const char quote = *position++;
        auto value = quotedText (quote);

        // A binary property would be decoded by size fields that nobody has checked yet.
        static constexpr char binaryPrefix[] = "base64:";
        constexpr size_t binaryPrefixLength = sizeof (binaryPrefix) - 1;
        if (nameLength >= binaryPrefixLength && std::memcmp (nameText, binaryPrefix, binaryPrefixLength) == 0)
            return;

        const auto property = names.get (nameText, nameLength);
        if (element.hasProperty (property))
            throw Unreadable();

        element.setProperty (property, std::move (value), nullptr);
    }

    juce::String quotedText (char quote)
    {
        const auto* start = position;
        const auto* close = static_cast<const char*> (std::memchr (position, quote, (size_t) (end - position)));
        if (close == nullptr)
            throw Unreadable();

        const auto length = (size_t) (close - start);
        position = close + 1;

        if (std::memchr (start, '<', length) != nullptr
            || ! (isAscii (start, length) || juce::CharPointer_UTF8::isValidString (start, (int) length)))
            throw Unreadable();

        if (std::memchr (start, '&', length) == nullptr)
            return juce::String::fromUTF8 (start, (int) length);

        return withReferencesReplaced (start, start + length);
    }

    static juce::String withReferencesReplaced (const char* from, const char* to)
    {
        juce::String result;
        result.preallocateBytes ((size_t) (to - from));

        while (from < to)
        {
            const auto* amp = static_cast<const char*> (std::memchr (from, '&', (size_t) (to - from)));
            if (amp == nullptr)
            {
                result += juce::String::fromUTF8 (from, (int) (to - from));
                break;
            }

            result += juce::String::fromUTF8 (from, (int) (amp - from));
            const auto* semicolon = static_cast<const char*> (std::memchr (amp, ';', (size_t) (to - amp)));
            if (semicolon == nullptr)
                throw Unreadable();

            result += reference (juce::String::fromUTF8 (amp + 1, (int) (semicolon - amp - 1)));
            from = semicolon + 1;
        }

        return result;
    }

    static juce::String reference (const juce::String& entity)
    {
        if (entity == "amp")  return "&";
        if (entity == "lt")   return "<";
        if (entity == "gt")   return ">";
        if (entity == "quot") return "\"";
        if (entity == "apos") return "'";

        const bool hex = entity.startsWith ("#x") || entity.startsWith ("#X");
        const auto digits = entity.substring (hex ? 2 : 1);
        if (! entity.startsWithChar ('#') || digits.isEmpty()
            || ! digits.containsOnly (hex ? "0123456789abcdefABCDEF" : "0123456789"))
            throw Unreadable();

        // Leading zeros may make a reference long; its value must still name a character.
        constexpr juce::int64 lastCharacter = 0x10FFFF;
        juce::int64 code = 0;
        for (auto digit = digits.getCharPointer(); ! digit.isEmpty();)
        {
            code = code * (hex ? 16 : 10) + juce::CharacterFunctions::getHexDigitValue (digit.getAndAdvance());
            if (code > lastCharacter)
                throw Unreadable();
        }

        if (code < 1 || (code >= 0xD800 && code <= 0xDFFF))
            throw Unreadable();

        return juce::String::charToString ((juce::juce_wchar) code);
    }

    /** The name's text where it lies in the document, and its length. */
    std::pair<const char*, size_t> name()
    {
        const auto* start = position;
        while (position != end && isNameChar (*position))
            ++position;

        if (position == start)
            throw Unreadable();

        return { start, (size_t) (position - start) };
    }

    void expect (char c)
    {
        if (position == end || *position != c)
            throw Unreadable();
        ++position;
    }

    bool skipSpace() noexcept
    {
        const auto* start = position;
        while (position != end && isSpace (*position))
            ++position;
        return position != start;
    }

    /** What may sit between the tags inside an element and means nothing here: spaces, comments,
        text and CDATA sections. */
    void skipContent()
    {
        for (;;)
        {
            skipSpaceAndComments();

            if (startsWith ("<![CDATA["))
            {
                skipPast ("]]>");
            }
            else if (position != end && *position != '<')
            {
                const auto* tag = static_cast<const char*> (std::memchr (position, '<', (size_t) (end - position)));
                if (tag == nullptr)
                    throw Unreadable();
                position = tag;
            }
            else
            {
                return;
            }
        }
    }

    /** Comments may sit between elements; every other "<!" (DOCTYPE, ENTITY) is refused where an
        element is expected. */
    void skipSpaceAndComments()
    {
        for (;;)
        {
            skipSpace();
            if (! startsWith ("<!--"))
                return;
            skipPast ("-->");
        }
    }

    void skipPast (const char* marker)
    {
        const auto markerLength = std::strlen (marker);
        for (auto* p = position; (size_t) (end - p) >= markerLength; ++p)
            if (std::memcmp (p, marker, markerLength) == 0)
            {
                position = p + markerLength;
                return;
            }
        throw Unreadable();
    }

    bool startsWith (const char* text) const noexcept
    {
        const auto length = std::strlen (text);
        return (size_t) (end - position) >= length && std::memcmp (position, text, length) == 0;
    }

    const char* position;
    const char* const end;
    SafeStateXml::RootParameters* const rootParameters;
    Names names;
};
} // namespace

juce::ValueTree SafeStateXml::fromText (const char* text, size_t length, RootParameters* rootParameters)
{
    if (text == nullptr)
        return {};

    // A zero byte ends the text, as it does for the framework's own reader.
    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, length)))
        length = (size_t) (zero - text);

    try
    {
        if (rootParameters != nullptr)
        {
            // Room for the parameters at once: as many as the text can hold at a writer's shortest,
            // but no more than a kit has, however long the samples make the text.
            constexpr size_t shortestParameterText = 32, mostParameters = 1 << 15;
            rootParameters->clear();
            rootParameters->reserve (juce::jmin (length / shortestParameterText, mostParameters));
        }
        return Parser (text, length, rootParameters).document();
    }
    catch (const Unreadable&)
    {
        if (rootParameters != nullptr)
            rootParameters->clear();
        return {};
    }
}

juce::ValueTree SafeStateXml::fromBinary (const void* data, int sizeInBytes, RootParameters* rootParameters)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryMagic)
        return {};

    const auto declared = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto available = (size_t) sizeInBytes - 8;
    return fromText (static_cast<const char*> (data) + 8, juce::jmin (declared, available), rootParameters);
}
