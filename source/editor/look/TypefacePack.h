#pragma once

#include <juce_graphics/juce_graphics.h>

namespace drumsUI
{
/** An OpenType face as the framework's own typeface stream: every character's outline and
    advance, the face's kerning pairs, name, style and ascent. Reading it back gives glyphs equal
    to those the framework's font engine makes from the OpenType bytes, without the engine's scan
    of every installed font that its first use costs a process. Packing runs that engine;
    tools/typeface-pack writes the packed faces that the editor embeds. The packed stream is
    gzip-compressed; unpacked gives the plain bytes, which compare across zlib versions. */
juce::MemoryBlock packTypeface (const void* openType, size_t size);

/** The packed face read back; each outline is read when its character is first set. */
juce::Typeface::Ptr unpackTypeface (const void* packed, size_t size);

/** The plain bytes of a packed face, for comparing two. */
juce::MemoryBlock packedTypefaceBytes (const void* packed, size_t size);
} // namespace drumsUI
