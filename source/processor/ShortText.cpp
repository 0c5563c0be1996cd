#include "processor/ShortText.h"

#include <charconv>
#include <cstring>

ShortText& ShortText::operator<< (juce::StringRef text)
{
    append (text.text.getAddress(), text.text.sizeInBytes() - 1);
    return *this;
}

ShortText& ShortText::operator<< (char character)
{
    append (&character, 1);
    return *this;
}

ShortText& ShortText::operator<< (int number)
{
    char digits[16];
    const auto end = std::to_chars (digits, digits + sizeof digits, number).ptr;
    append (digits, (std::size_t) (end - digits));
    return *this;
}

void ShortText::append (const char* bytes, std::size_t numBytes)
{
    if (! spilledOver && used + numBytes <= capacity)
    {
        std::memcpy (buffer + used, bytes, numBytes);
        used += numBytes;
        buffer[used] = 0;
        return;
    }

    if (! spilledOver)
    {
        spilled = toString();
        spilledOver = true;
    }
    spilled.appendCharPointer (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + numBytes));
}

juce::String ShortText::toString() const
{
    if (spilledOver)
        return spilled;
    if (used == 0)
        return {};

    // The framework's copy of UTF-8 decodes and encodes every character again; these bytes are
    // whole UTF-8 already, so they go as they are into the string's own storage, as the string's
    // appending does (the storage is the new string's alone after preallocateBytes).
    juce::String text;
    text.preallocateBytes (used);
    std::memcpy (text.getCharPointer().getAddress(), buffer, used + 1);
    return text;
}

std::string_view ShortText::view() const noexcept
{
    if (spilledOver)
        return { spilled.toRawUTF8(), spilled.getNumBytesAsUTF8() };
    return { buffer, used };
}

juce::StringRef ShortText::ref() const noexcept
{
    if (spilledOver)
        return spilled;
    return juce::CharPointer_UTF8 (buffer);
}
