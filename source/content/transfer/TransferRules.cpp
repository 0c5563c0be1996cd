#include "content/transfer/TransferRules.h"

#include "content/formats/StrictUtf8.h"

#include <algorithm>
#include <array>
#include <vector>

namespace transferRules
{
namespace
{
const char* const audioExtensions[] { ".wav", ".aif", ".aiff", ".flac" };

/** The four numbers of a dotted-quad address, or nothing. */
std::optional<std::array<int, 4>> octets (const juce::String& address)
{
    const auto parts = juce::StringArray::fromTokens (address, ".", "");
    if (parts.size() != 4)
        return std::nullopt;

    std::array<int, 4> result {};
    for (size_t i = 0; i < result.size(); ++i)
    {
        const auto& part = parts[(int) i];
        if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789"))
            return std::nullopt;

        result[i] = part.getIntValue();
        if (result[i] > 255)
            return std::nullopt;
    }
    return result;
}

/** Whether the bytes that the value's URL escapes spell are strict UTF-8 text without a zero
    byte. The framework's unescaping assumes UTF-8: a cut-off sequence makes it read past the
    text, an overlong one reads as another character, and a zero byte would end the name early.
    Decodes the way it does: "%" and two hex digits make one byte, anything else stays as it is. */
bool escapesSpellText (const juce::String& value)
{
    const char* text = value.toRawUTF8();
    const auto length = value.getNumBytesAsUTF8();

    std::vector<char> bytes;
    bytes.reserve (length);
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '%' && i + 2 < length)
        {
            const int high = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) text[i + 1]);
            const int low = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                bytes.push_back ((char) ((high << 4) + low));
                i += 2;
                continue;
            }
        }
        bytes.push_back (text[i]);
    }

    return isStrictUtf8 (bytes.data(), bytes.size());
}
} // namespace

const juce::StringArray& categories()
{
    static const juce::StringArray names { "Kick", "Snare", "Clap", "Closed Hat", "Open Hat", "Tom", "Percussion", "FX" };
    return names;
}

bool isPrivateAddress (const juce::String& address, bool loopbackCounts)
{
    const auto o = octets (address);
    if (! o.has_value())
        return false;

    const auto [a, b, c, d] = *o;
    juce::ignoreUnused (c, d);
    return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168) || (a == 169 && b == 254)
        || (loopbackCounts && a == 127);
}

std::optional<juce::int64> contentLength (std::string_view bytes)
{
    if (bytes.empty() || ! std::all_of (bytes.begin(), bytes.end(), [] (char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;

    // Nine digits hold the limit; more, once leading zeros are gone, are too many.
    const auto digits = bytes.substr (std::min (bytes.find_first_not_of ('0'), bytes.size()));
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;

    juce::int64 length = 0;
    for (const char digit : digits)
        length = length * 10 + (digit - '0');
    if (length > maxUploadBytes)
        return std::nullopt;
    return length;
}

std::optional<juce::String> uploadFileName (const juce::String& value)
{
    if (! escapesSpellText (value))
        return std::nullopt;

    const auto name = juce::URL::removeEscapeChars (value);
    if (name.isEmpty() || name.length() > maxFileNameLength || name.containsAnyOf ("/\\\r\n")
        || name.startsWithChar ('.') || audioExtension (name).isEmpty())
        return std::nullopt;
    return name;
}

juce::String audioExtension (const juce::String& fileName)
{
    const auto lower = fileName.toLowerCase();
    for (const char* extension : audioExtensions)
        if (lower.endsWith (extension))
            return extension;
    return {};
}

juce::String recordName (const juce::String& fileName)
{
    const auto legal = juce::File::createLegalFileName (fileName);
    const auto name = legal.dropLastCharacters (audioExtension (fileName).length()).substring (0, maxRecordNameLength);
    return name.trim().isEmpty() ? juce::String (untitledName) : name;
}
} // namespace transferRules
