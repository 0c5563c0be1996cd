#include "engine/samples/EmbeddedAudio.h"

#include <array>
#include <cstring>

namespace embeddedAudio
{
namespace
{
constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

/** Set in a digit read from a byte outside the alphabet, above every data bit a group holds. */
constexpr uint32_t stranger = 0x80000000u;

/** For each of the four places in a group, each byte's digit already shifted to that place (place
    p carries data bits 6p .. 6p + 5), or the stranger bit: a group is then four lookups and three
    ors, and its check one more or. */
using PlacedDigits = std::array<std::array<uint32_t, 256>, 4>;

constexpr PlacedDigits placedDigits()
{
    PlacedDigits table {};
    for (size_t place = 0; place < 4; ++place)
    {
        for (auto& digit : table[place])
            digit = stranger;
        for (uint32_t i = 0; i < 64; ++i)
            table[place][(unsigned char) alphabet[i]] = i << (6 * place);
    }
    return table;
}

constexpr auto placed = placedDigits();

/** The two characters of every twelve data bits, the low six bits' character in the low byte, so
    that two pairs make a group's four characters in one little-endian word. */
using CharacterPairs = std::array<uint16_t, 4096>;

constexpr CharacterPairs characterPairs()
{
    CharacterPairs pairs {};
    for (size_t bits = 0; bits < pairs.size(); ++bits)
        pairs[bits] = (uint16_t) ((unsigned char) alphabet[bits & 63] | ((unsigned char) alphabet[bits >> 6] << 8));
    return pairs;
}

constexpr auto pairs = characterPairs();

// More digits than this can only be an attack: 10^15 bytes is far beyond anything a kit holds.
constexpr int maxCountDigits = 15;

const unsigned char* payloadOf (juce::StringRef text) noexcept
{
    return reinterpret_cast<const unsigned char*> (std::strchr (text.text.getAddress(), '.') + 1);
}
} // namespace

int64_t declaredSize (juce::StringRef text) noexcept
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
    return length - i - 1 == expectedCharacters ? count : -1;
}

int64_t checkedSize (juce::StringRef text) noexcept
{
    const int64_t count = declaredSize (text);
    if (count < 0)
        return -1;

    uint32_t seen = 0;
    for (const auto* c = payloadOf (text); *c != 0; ++c)
        seen |= placed[0][*c];

    return (seen & stranger) == 0 ? count : -1;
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
    const auto writeGroup = [&out] (uint32_t bits)
    {
        const auto characters4 = juce::ByteOrder::swapIfBigEndian ((uint32_t) pairs[bits & 4095] | ((uint32_t) pairs[bits >> 12] << 16));
        std::memcpy (out, &characters4, sizeof (characters4));
        out += 4;
    };

    // A group's three bytes are read as one word while a fourth byte lies beyond them.
    size_t i = 0;
    for (; i + 4 <= size; i += 3)
    {
        uint32_t word;
        std::memcpy (&word, in + i, sizeof (word));
        writeGroup (juce::ByteOrder::swapIfBigEndian (word) & 0xffffff);
    }

    if (i + 3 <= size)
    {
        writeGroup ((uint32_t) in[i] | ((uint32_t) in[i + 1] << 8) | ((uint32_t) in[i + 2] << 16));
        i += 3;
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

bool decodeBytes (juce::StringRef text, size_t offset, void* destination, size_t count) noexcept
{
    const auto* payload = payloadOf (text);
    auto* out = static_cast<uint8_t*> (destination);
    uint32_t seen = 0;

    // Character c carries data bits 6c .. 6c + 5; a byte always spans two characters.
    const auto decodeOne = [payload, &seen] (size_t byte)
    {
        const size_t bit = byte * 8;
        const size_t c = bit / 6;
        const int shift = (int) (bit % 6);
        const uint32_t low = placed[0][payload[c]], high = placed[0][payload[c + 1]];
        seen |= low | high;
        return (uint8_t) (((low >> shift) | (high << (6 - shift))) & 0xff);
    };

    size_t k = 0;
    for (; k < count && (offset + k) % 3 != 0; ++k)
        out[k] = decodeOne (offset + k);

    // From a byte at a multiple of three, four whole characters make three whole bytes.
    const auto* group = payload + (offset + k) / 3 * 4;
    for (; k + 3 <= count; k += 3, group += 4)
    {
        const uint32_t bits = placed[0][group[0]] | placed[1][group[1]] | placed[2][group[2]] | placed[3][group[3]];
        seen |= bits;
        const uint8_t group3[3] { (uint8_t) (bits & 0xff), (uint8_t) ((bits >> 8) & 0xff), (uint8_t) ((bits >> 16) & 0xff) };
        std::memcpy (out + k, group3, sizeof (group3));
    }

    for (; k < count; ++k)
        out[k] = decodeOne (offset + k);

    return (seen & stranger) == 0;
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
