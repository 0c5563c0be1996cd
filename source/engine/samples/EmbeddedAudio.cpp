#include "engine/samples/EmbeddedAudio.h"

#include <array>
#include <cstring>

namespace embeddedAudio
{
namespace
{
constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

/** Digit value of each byte, -1 for bytes outside the alphabet. */
constexpr std::array<int8_t, 256> digitValues()
{
    std::array<int8_t, 256> values {};
    for (auto& v : values)
        v = -1;
    for (int i = 0; i < 64; ++i)
        values[(unsigned char) alphabet[i]] = (int8_t) i;
    return values;
}

constexpr auto digits = digitValues();

// More digits than this can only be an attack: 10^15 bytes is far beyond anything a kit holds.
constexpr int maxCountDigits = 15;

int digitAt (const char* payload, size_t index) noexcept
{
    return digits[(unsigned char) payload[index]];
}

const char* payloadOf (juce::StringRef text) noexcept
{
    return std::strchr (text.text.getAddress(), '.') + 1;
}
} // namespace

int64_t checkedSize (juce::StringRef text) noexcept
{
    const char* s = text.text.getAddress();
    const size_t length = std::strlen (s);

    size_t i = 0;
    int64_t count = 0;
    for (; i < length && s[i] != '.'; ++i)
    {
        if (s[i] < '0' || s[i] > '9' || i >= (size_t) maxCountDigits)
            return -1;
        count = count * 10 + (s[i] - '0');
    }

    if (i == 0 || i == length)
        return -1;

    const size_t expectedCharacters = (size_t) ((count * 8 + 5) / 6);
    if (length - i - 1 != expectedCharacters)
        return -1;

    for (size_t k = i + 1; k < length; ++k)
        if (digits[(unsigned char) s[k]] < 0)
            return -1;

    return count;
}

juce::String encode (const void* data, size_t size)
{
    const auto* in = static_cast<const uint8_t*> (data);
    const size_t characters = (size * 8 + 5) / 6;

    juce::String text (juce::String ((juce::uint64) size) + ".");
    const size_t prefix = text.getNumBytesAsUTF8();
    text.preallocateBytes (prefix + characters + 1);
    auto* out = const_cast<char*> (text.toRawUTF8()) + prefix;

    // Character c carries data bits 6c .. 6c + 5, the bytes taken least significant first, so
    // three bytes make exactly four characters.
    size_t i = 0;
    for (; i + 3 <= size; i += 3)
    {
        const uint32_t bits = (uint32_t) in[i] | ((uint32_t) in[i + 1] << 8) | ((uint32_t) in[i + 2] << 16);
        *out++ = alphabet[bits & 63];
        *out++ = alphabet[(bits >> 6) & 63];
        *out++ = alphabet[(bits >> 12) & 63];
        *out++ = alphabet[bits >> 18];
    }

    if (i < size)
    {
        uint32_t bits = in[i];
        if (i + 1 < size)
            bits |= (uint32_t) in[i + 1] << 8;
        for (size_t c = 0; c < (size - i) + 1; ++c, bits >>= 6)
            *out++ = alphabet[bits & 63];
    }

    *out = 0;
    return text;
}

void decodeBytes (juce::StringRef text, size_t offset, void* destination, size_t count) noexcept
{
    const char* payload = payloadOf (text);
    auto* out = static_cast<uint8_t*> (destination);

    // Character c carries data bits 6c .. 6c + 5; a byte always spans two characters.
    const auto decodeOne = [payload] (size_t byte)
    {
        const size_t bit = byte * 8;
        const size_t c = bit / 6;
        const int shift = (int) (bit % 6);
        return (uint8_t) (((digitAt (payload, c) >> shift) | (digitAt (payload, c + 1) << (6 - shift))) & 0xff);
    };

    size_t k = 0;
    for (; k < count && (offset + k) % 3 != 0; ++k)
        out[k] = decodeOne (offset + k);

    // From a byte at a multiple of three, four whole characters make three whole bytes.
    for (; k + 3 <= count; k += 3)
    {
        const char* group = payload + (offset + k) / 3 * 4;
        const uint32_t bits = (uint32_t) digitAt (group, 0) | ((uint32_t) digitAt (group, 1) << 6)
                              | ((uint32_t) digitAt (group, 2) << 12) | ((uint32_t) digitAt (group, 3) << 18);
        out[k] = (uint8_t) (bits & 0xff);
        out[k + 1] = (uint8_t) ((bits >> 8) & 0xff);
        out[k + 2] = (uint8_t) (bits >> 16);
    }

    for (; k < count; ++k)
        out[k] = decodeOne (offset + k);
}

bool decode (juce::StringRef text, size_t expectedBytes, juce::MemoryBlock& block)
{
    const int64_t size = checkedSize (text);
    if (size < 0 || (uint64_t) size != (uint64_t) expectedBytes)
        return false;

    block.setSize (expectedBytes, false);
    decodeBytes (text, 0, block.getData(), expectedBytes);
    return true;
}
} // namespace embeddedAudio
