/*
 * Checks UTF-8 by decoding each sequence and testing the resulting code point, and separately
 * measures the ASCII run that opens a buffer. Both work from the size given and need no
 * terminating zero.
 */
#include "content/formats/StrictUtf8.h"

#include <cstdint>
#include <cstring>

bool isStrictUtf8 (const char* bytes, size_t size)
{
    const auto* text = reinterpret_cast<const unsigned char*> (bytes);
    for (size_t i = 0; i < size;)
    {
        const unsigned lead = text[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        std::uint32_t code = 0, smallest = 0;
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1, code = lead & 0x1f, smallest = 0x80;
        else if ((lead & 0xf0) == 0xe0)
            extra = 2, code = lead & 0x0f, smallest = 0x800;
        else if (lead >= 0xf0 && lead <= 0xf4)
            extra = 3, code = lead & 0x07, smallest = 0x10000;
        else
            return false; // a continuation byte, an overlong two-byte lead (C0, C1) or beyond U+10FFFF

        // i is below size, so this subtraction cannot wrap, and the loop below stays inside the
        // buffer.
        if (size - i - 1 < extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const unsigned next = text[i + k];
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }

        // E0 80 B1 decodes to 0x31, under the 0x800 where three bytes begin, so it is overlong; ED
        // A0 80 gives the surrogate 0xD800.
        if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += 1 + extra;
    }
    return true;
}

size_t plainAsciiPrefix (const char* bytes, size_t size)
{
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    size_t ascii = 0;
    for (std::uint64_t word; ascii + sizeof (word) <= size; ascii += sizeof (word))
    {
        // Copied because bytes need not be aligned for a word.
        std::memcpy (&word, bytes + ascii, sizeof (word));
        if ((word & highBits) != 0)
            break;
    }
    // Finds the exact byte in the word that stopped the loop, and covers a tail under eight bytes.
    while (ascii < size && static_cast<unsigned char> (bytes[ascii]) < 0x80)
        ++ascii;
    return ascii;
}
