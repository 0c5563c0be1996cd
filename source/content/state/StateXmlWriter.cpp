#include "content/state/StateXmlWriter.h"

#include "content/state/SafeStateXml.h"
#include "content/formats/StoredDoubleText.h"
#include "engine/samples/EmbeddedAudio.h"

#include <cstring>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
/** The characters the framework's writer leaves as they are; everything else is escaped. */
constexpr bool isLegalAsIs (juce::juce_wchar c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || juce::String (" .,;:-()_+=?!$#@[]/|*%~{}'\\").containsChar (c);
}

struct LegalTable
{
    bool legal[256] {}; // the terminating zero and every byte of a multi-byte character stay false
    LegalTable()
    {
        for (int c = 1; c < 128; ++c)
            legal[c] = isLegalAsIs (c);
    }
};

/** Whole blocks of sixteen bytes from p on that need no escape: embedded samples are megabytes
    without one. The same set as isLegalAsIs: the printable ASCII characters but " & < > ^ `. */
const char* afterLegalBlocks (const char* p, const char* end) noexcept
{
   #if defined(__SSE2__)
    // Compared as signed bytes, every byte from 0x80 on (any part of a multi-byte character) is
    // below the space, as the control characters are.
    const auto space = _mm_set1_epi8 (' ');
    const __m128i refused[] = { _mm_set1_epi8 (127), _mm_set1_epi8 ('"'), _mm_set1_epi8 ('&'),
                                _mm_set1_epi8 ('<'), _mm_set1_epi8 ('>'), _mm_set1_epi8 ('^'),
                                _mm_set1_epi8 ('`') };
    while (end - p >= 16)
    {
        const auto block = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
        auto escaped = _mm_cmplt_epi8 (block, space);
        for (const auto& character : refused)
            escaped = _mm_or_si128 (escaped, _mm_cmpeq_epi8 (block, character));
        if (_mm_movemask_epi8 (escaped) != 0)
            break;
        p += 16;
    }
   #else
    juce::ignoreUnused (end);
   #endif
    return p;
}

/** Appends to the block in place: a kit is some twenty thousand small elements, and a stream
    would take a virtual call and a size check through the framework for every piece of each. */
class BlockAppender
{
public:
    explicit BlockAppender (juce::MemoryBlock& destination) : block (destination) {}

    /** Leaves the block exactly as long as what was written. */
    ~BlockAppender() { block.setSize (size); }

    void write (const void* data, size_t count)
    {
        if (count == 0)
            return;
        if (count > block.getSize() - size)
            block.setSize (juce::jmax (size + count, 2 * block.getSize() + 4096), false);
        std::memcpy (static_cast<char*> (block.getData()) + size, data, count);
        size += count;
    }

    BlockAppender& operator<< (char c) { write (&c, 1); return *this; }
    BlockAppender& operator<< (const char* text) { write (text, std::strlen (text)); return *this; }
    BlockAppender& operator<< (const juce::String& text) { write (text.toRawUTF8(), text.getNumBytesAsUTF8()); return *this; }
    BlockAppender& operator<< (int number) { return *this << juce::String (number); }

    /** Four bytes, little-endian, as the framework's streams write an int. */
    void writeInt (int number)
    {
        const auto bytes = juce::ByteOrder::swapIfBigEndian ((juce::uint32) number);
        write (&bytes, sizeof (bytes));
    }

private:
    juce::MemoryBlock& block;
    size_t size = 0;
};

void writeEscaped (BlockAppender& out, const juce::String& text)
{
    static const LegalTable table;
    const char* run = text.toRawUTF8();
    const char* p = run;
    const char* const end = run + std::strlen (run);

    const auto legal = [] (const char* at) { return table.legal[(unsigned char) *at]; };

    for (;;)
    {
        p = afterLegalBlocks (p, end);

        // Eight at a time up to the escape, or through all of a run where blocks are not checked.
        while (end - p >= 8 && legal (p) & legal (p + 1) & legal (p + 2) & legal (p + 3) & legal (p + 4)
                                   & legal (p + 5) & legal (p + 6) & legal (p + 7))
            p += 8;
        while (legal (p))
            ++p;

        out.write (run, (size_t) (p - run));
        if (*p == 0)
            return;

        juce::CharPointer_UTF8 character (p);
        const auto c = character.getAndAdvance();
        switch (c)
        {
            case '&': out << "&amp;"; break;
            case '"': out << "&quot;"; break;
            case '>': out << "&gt;"; break;
            case '<': out << "&lt;"; break;
            default: out << "&#" << (int) c << ';'; break;
        }

        p = character.getAddress();
        run = p;
    }
}

/** A kit is mostly doubles, whose text needs no escape. */
void writeValue (BlockAppender& out, const juce::var& value)
{
    if (value.isDouble())
    {
        char text[storedDoubleText::maxLength];
        if (const auto length = storedDoubleText::write ((double) value, text))
        {
            out.write (text, length);
            return;
        }
    }
    writeEscaped (out, value.toString());
}

void writeElement (BlockAppender& out, const juce::ValueTree& tree)
{
    const auto type = tree.getType().toString();
    out << '<' << type;

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);
        out << ' ';

        if (const auto* binary = value.getBinaryData())
        {
            out << "base64:" << name.toString() << "=\"";
            writeEscaped (out, embeddedAudio::encode (binary->getData(), binary->getSize()));
        }
        else
        {
            out << name.toString() << "=\"";
            writeValue (out, value);
        }
        out << '"';
    }

    if (tree.getNumChildren() == 0)
    {
        out << "/>";
        return;
    }

    out << '>';
    for (const auto& child : tree)
        writeElement (out, child);
    out << "</" << type << '>';
}
} // namespace

namespace stateXmlWriter
{
void write (const juce::ValueTree& tree, juce::MemoryBlock& destination)
{
    destination.reset();
    if (! tree.isValid())
        return;

    {
        BlockAppender out (destination);
        out.writeInt ((int) SafeStateXml::binaryMagic);
        out.writeInt (0);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
        writeElement (out, tree);
        out << '\0';
    }

    // The text's length, without the framing and the final zero, goes in the gap left for it.
    static_cast<juce::uint32*> (destination.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) destination.getSize() - 9);
}
} // namespace stateXmlWriter
