#include "engine/samples/EmbeddedAudio.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
juce::MemoryBlock counting (size_t size)
{
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<uint8_t*> (block.getData())[i] = (uint8_t) (i * 37 + 11);
    return block;
}
} // namespace

// Every length covers each of the three ways a byte can straddle two characters. Earlier states
// hold the framework's own text, so ours must be the same text.
TEST (EmbeddedAudio, encodesAndDecodesTheFrameworksTextBitExactly)
{
    for (size_t size : { 0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 64u, 1001u })
    {
        const auto block = counting (size);
        const auto text = block.toBase64Encoding();
        EXPECT_EQ (embeddedAudio::encode (block.getData(), size), text) << size;

        EXPECT_EQ (embeddedAudio::checkedSize (text), (int64_t) size) << text;
        juce::MemoryBlock decoded;
        ASSERT_TRUE (embeddedAudio::decode (text, size, decoded)) << size;
        EXPECT_EQ (decoded, block) << size;
    }

    // A slice decodes on its own, as the sample reader decodes channel by channel: from every
    // offset within a group of three and to the very end of the text.
    const auto block = counting (40);
    const auto text = block.toBase64Encoding();
    for (size_t offset : { 0u, 1u, 2u, 17u, 27u, 33u })
        for (size_t count : { 1u, 2u, 3u, 4u, 7u })
        {
            uint8_t slice[7] {};
            const size_t n = std::min (count, 40 - offset);
            embeddedAudio::decodeBytes (text, offset, slice, n);
            EXPECT_EQ (0, std::memcmp (slice, static_cast<const uint8_t*> (block.getData()) + offset, n)) << offset << "+" << n;
        }
}

TEST (EmbeddedAudio, refusesHostileTextWithoutAllocating)
{
    const juce::String good = counting (8).toBase64Encoding(); // "8." + 11 characters
    const juce::String payload = good.fromFirstOccurrenceOf (".", false, false);

    struct Case
    {
        const char* what;
        juce::String text;
    };
    const Case cases[] = {
        { "negative count", "-1." },
        { "huge count, no payload", "2000000000." },
        { "huge count, short payload", "2000000000." + payload },
        { "no dot", "8" + payload },
        { "empty count", "." + payload },
        { "sign", "+8." + payload },
        { "space", " 8." + payload },
        { "hex count", "0x8." + payload },
        { "too many digits", "0000000000000008." + payload },
        { "payload one short", "8." + payload.dropLastCharacters (1) },
        { "payload one long", "8." + payload + "A" },
        { "character outside the alphabet", "8." + payload.dropLastCharacters (1) + "-" },
        { "non-ASCII character", "8." + payload.dropLastCharacters (1) + juce::String::charToString (0xe9) },
        { "empty", "" },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock block;
        RealtimeGuard guard;
        EXPECT_EQ (embeddedAudio::checkedSize (c.text), -1) << c.what;
        EXPECT_FALSE (embeddedAudio::decode (c.text, 8, block)) << c.what;
        EXPECT_EQ (guard.allocations(), 0u) << c.what;
        EXPECT_EQ (block.getSize(), 0u) << c.what;
    }

    // Well-formed text of another size is refused the same way.
    juce::MemoryBlock block;
    RealtimeGuard guard;
    EXPECT_FALSE (embeddedAudio::decode (good, 12, block));
    EXPECT_FALSE (embeddedAudio::decode (good, 4, block));
    EXPECT_EQ (guard.allocations(), 0u);
}

// The sample reader checks only the text's shape before decoding and relies on the decode to find
// a stranger: every character is read by some byte, whichever way the bytes are split.
TEST (EmbeddedAudio, decodingReportsAStrangerAtEveryPosition)
{
    const auto block = counting (40);
    const std::string good = block.toBase64Encoding().toStdString();
    const size_t payloadStart = good.find ('.') + 1;

    uint8_t bytes[40] {};
    EXPECT_TRUE (embeddedAudio::decodeBytes (good.c_str(), 0, bytes, 40));
    EXPECT_TRUE (embeddedAudio::decodeBytes (good.c_str(), 0, bytes, 17));
    EXPECT_TRUE (embeddedAudio::decodeBytes (good.c_str(), 17, bytes, 23));

    for (const char stranger : { '*', '=', '-', '/', ' ', '\n', '\t', '\x7f', '\xe9' })
        for (size_t position = payloadStart; position < good.size(); ++position)
        {
            std::string text = good;
            text[position] = stranger;
            const auto what = "'" + std::string (1, stranger) + "' at " + std::to_string (position);

            EXPECT_EQ (embeddedAudio::declaredSize (text.c_str()), 40) << what;
            EXPECT_EQ (embeddedAudio::checkedSize (text.c_str()), -1) << what;
            EXPECT_FALSE (embeddedAudio::decodeBytes (text.c_str(), 0, bytes, 40)) << what;

            // Split as channels are, in the middle of a group and of a character.
            const bool front = embeddedAudio::decodeBytes (text.c_str(), 0, bytes, 17);
            const bool back = embeddedAudio::decodeBytes (text.c_str(), 17, bytes, 23);
            EXPECT_FALSE (front && back) << what;
        }
}
