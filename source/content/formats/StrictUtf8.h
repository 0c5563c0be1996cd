#pragma once

#include <cstddef>

/** Whether the bytes are UTF-8 text in its one valid form: no overlong encodings, no surrogates,
    nothing beyond U+10FFFF, no cut-off sequence or stray continuation byte, and no zero byte.

    The framework's own check lets overlong forms through, and its decoding turns them into the
    characters they spell ("\xC0\xB1" becomes "1"), so text from outside that is compared or
    parsed after decoding is checked with this first. */
bool isStrictUtf8 (const char* bytes, size_t size);

/** How many of the bytes, from the first, are plain ASCII (below 0x80), counted a word at a time:
    long texts (a sample's data in base 64) are nothing else, and whatever holds for plain ASCII
    holds for them without a look at each character. */
size_t plainAsciiPrefix (const char* bytes, size_t size);
