/*
 * Checks how a drum sample is accepted, summarised, trimmed and stored. DrumSample::create either
 * returns a shared const sample or returns null with an error text, and the first tests walk the
 * borders of that choice. The next ones compare the peak and the min/max bins with values worked
 * out by hand or by direct division, and the trim with a table of handle positions. The last tests
 * turn a sample into a tree child and read it back with fromTree, first intact, then with spoiled
 * properties.
 */
#include "engine/samples/DrumSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// The tests compare errors with these texts in full, so the wording here and in DrumSample must
// change together. Having three texts also shows which check refused an input.
const juce::String limitsMessage ("Use a mono or stereo sample of up to 60 seconds, at 8-192 kHz.");
const juce::String invalidValuesMessage ("The sample contains invalid audio values.");
const juce::String invalidTreeMessage ("Invalid embedded drum sample.");

juce::AudioBuffer<float> silence (int channels, int frames)
{
    // The buffer's constructor leaves its contents undefined. Without the fill, leftover memory
    // could hold a NaN or a value above 32 and make create refuse a sample at random. With zero
    // channels the loop has nothing to do, which the zero-channel case relies on.
    juce::AudioBuffer<float> audio (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        std::fill_n (audio.getWritePointer (ch), frames, 0.0f);
    return audio;
}

// The buffer is taken by value, so a caller that passes a named buffer without std::move keeps its
// own copy to compare with later. A refusal comes back as null and its error text is dropped.
std::shared_ptr<const DrumSample> make (juce::AudioBuffer<float> audio, double rate = 48000.0, juce::String name = "hit.wav")
{
    // Starts non-empty, so the check below fails if create succeeds without clearing the error.
    juce::String error = "untouched";
    auto sample = DrumSample::create (std::move (audio), rate, name, error);
    if (sample != nullptr)
    {
        EXPECT_EQ (error, juce::String());
    }
    return sample;
}

// Compares representations, since == would take -0.0f for 0.0f and would never match a NaN with
// itself.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

TEST (DrumSample, acceptsOnlyMonoOrStereoWithinTheLengthAndRateLimits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        int channels, frames;
        double rate;
        bool accepted;
    };
    // The length limit is 60 times the rate, not a fixed number of frames: 2880000 at 48 kHz,
    // 480000 at 8 kHz and 11520000 at 192 kHz are accepted, and one frame more is refused. The
    // shortest sample has two frames. Both ends of the rate range are tried just outside, and a
    // rate that is NaN or infinite is refused with the same message.
    const Case cases[] = {
        { 1, 1, 48000, false },           { 1, 2, 48000, true },
        { 2, 2, 48000, true },            { 3, 2, 48000, false },
        { 0, 2, 48000, false },           { 1, 2880000, 48000, true },
        { 1, 2880001, 48000, false },     { 1, 480000, 8000, true },
        { 1, 480001, 8000, false },       { 1, 100, 7999.9, false },
        { 1, 100, 192000, true },         { 1, 100, 192000.1, false },
        { 1, 100, nan, false },           { 1, 100, inf, false },
        { 1, 11520000, 192000, true },    { 1, 11520001, 192000, false },
    };

    for (const auto& c : cases)
    {
        juce::String error = "untouched";
        const auto sample = DrumSample::create (silence (c.channels, c.frames), c.rate, "x", error);
        EXPECT_EQ (sample != nullptr, c.accepted) << c.channels << " x " << c.frames << " at " << c.rate;
        EXPECT_EQ (error, c.accepted ? juce::String() : limitsMessage) << c.channels << " x " << c.frames << " at " << c.rate;
    }
}

TEST (DrumSample, refusesValuesThatAreNotFiniteOrAbove32)
{
    struct Case
    {
        float value;
        bool accepted;
    };
    // The bound is inclusive on both sides. Floats just above 32 are about 0.000004 apart, so
    // 32.0001f is a distinct value and does not round back to the limit.
    const Case cases[] = {
        { 32.0f, true }, { -32.0f, true }, { 32.0001f, false }, { -32.0001f, false },
        { std::numeric_limits<float>::infinity(), false }, { std::numeric_limits<float>::quiet_NaN(), false },
    };

    for (const auto& c : cases)
    {
        // In the last frame of the second channel: the whole sample is scanned.
        auto audio = silence (2, 100);
        audio.setSample (1, 99, c.value);
        juce::String error;
        const auto sample = DrumSample::create (std::move (audio), 48000.0, "x", error);
        EXPECT_EQ (sample != nullptr, c.accepted) << c.value;
        EXPECT_EQ (error, c.accepted ? juce::String() : invalidValuesMessage) << c.value;
        if (sample != nullptr)
        {
            // The peak is a magnitude: the accepted -32 must also give +32.
            EXPECT_EQ (sample->peak, 32.0f);
        }
    }
}

TEST (DrumSample, keepsTheFirst160CharactersOfTheName)
{
    // 200 characters go in, and 80 repeats of two characters, 160 in all, must come out.
    const auto sample = make (silence (1, 2), 48000.0, juce::String::repeatedString ("ab", 100));
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->name, juce::String::repeatedString ("ab", 80));
}

TEST (DrumSample, peakAndOverviewCoverEveryChannelAndFrame)
{
    const auto silent = make (silence (2, 5000));
    ASSERT_NE (silent, nullptr);
    EXPECT_EQ (silent->peak, 0.0f);
    for (const auto& bin : silent->overview)
        EXPECT_TRUE (bin.min == 0.0f && bin.max == 0.0f);

    // 3000 frames: frame f lands in bin f * 1024 / 3000.
    auto audio = silence (2, 3000);
    // Bin 0 holds frames 0 to 2, since 3 * 1024 / 3000 is already 1. Its maximum comes from
    // channel 0 and its minimum from channel 1, which shows that one bin merges both channels.
    audio.setSample (0, 0, 0.25f);
    audio.setSample (1, 2, -0.5f);  // 2 * 1024 / 3000 = 0
    audio.setSample (0, 1500, 0.75f); // bin 512
    audio.setSample (1, 2999, -0.9f); // bin 1023
    const auto sample = make (std::move (audio));
    ASSERT_NE (sample, nullptr);
    EXPECT_FLOAT_EQ (sample->peak, 0.9f);
    EXPECT_EQ (sample->overview[0].min, -0.5f);
    EXPECT_EQ (sample->overview[0].max, 0.25f);
    EXPECT_EQ (sample->overview[512].max, 0.75f);
    // The bin's other frames are silent, so the side without a peak stays at zero.
    EXPECT_EQ (sample->overview[512].min, 0.0f);
    EXPECT_EQ (sample->overview[1023].min, -0.9f);
    EXPECT_EQ (sample->overview[1023].max, 0.0f);

    // Frames x 1024 passes 2^31 here; the last frame must still land in the last bin.
    auto longAudio = silence (1, 2'800'000);
    longAudio.setSample (0, 2'799'999, 0.5f);
    // This product is 2'150'400'000, also past 2^31, and divides without remainder, so the frame
    // is the very first of bin 768. A start rounded up by one frame would leave it in bin 767.
    longAudio.setSample (0, 2'100'000, -0.5f); // 2'100'000 * 1024 / 2'800'000 = 768
    const auto longSample = make (std::move (longAudio));
    ASSERT_NE (longSample, nullptr);
    EXPECT_EQ (longSample->overview[1023].max, 0.5f);
    EXPECT_EQ (longSample->overview[768].min, -0.5f);
}

// The bins are walked by their first frames; every frame must land where f * bins / frames puts
// it, for lengths shorter than, equal to and just around the number of bins.
TEST (DrumSample, overviewBinsHoldExactlyTheirFrames)
{
    constexpr int bins = DrumSample::overviewBins;
    for (int frames : { 2, 3, bins - 1, bins, bins + 1, 2 * bins - 1, 3001, 48000 })
    {
        auto audio = silence (2, frames);
        // Zero is the right start for both: channel 0 stays above it and channel 1 below it. It is
        // also what a bin without frames must report when the sample is shorter than the bins;
        // with two frames, just bins 0 and 512 are filled.
        std::vector<float> expectedMax ((size_t) bins, 0.0f), expectedMin ((size_t) bins, 0.0f);
        for (int f = 0; f < frames; ++f)
        {
            // Rising on channel 0 and falling on channel 1, so each bin's extremes are its edges.
            const float value = (float) (f + 1) / (float) frames;
            audio.setSample (0, f, value);
            audio.setSample (1, f, -value);
            const auto bin = (size_t) ((int64_t) f * bins / frames);
            expectedMax[bin] = std::max (expectedMax[bin], value);
            expectedMin[bin] = std::min (expectedMin[bin], -value);
        }

        const auto sample = make (std::move (audio));
        ASSERT_NE (sample, nullptr) << frames;
        // The last frame's value is frames / frames, exactly 1, so no tolerance is needed.
        EXPECT_EQ (sample->peak, 1.0f) << frames;
        for (int b = 0; b < bins; ++b)
        {
            // A frame placed one bin too early raises that bin's maximum, and one placed too late
            // leaves its own bin short, so a shift either way shows up here.
            EXPECT_EQ (sample->overview[(size_t) b].max, expectedMax[(size_t) b]) << frames << " bin " << b;
            EXPECT_EQ (sample->overview[(size_t) b].min, expectedMin[(size_t) b]) << frames << " bin " << b;
        }
    }
}

TEST (DrumSample, trimCoversAtLeastThreeFramesBetweenTheHandlesInAnyOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        int frames;
        float start, end;
        DrumSample::Trim trim;
    };
    // The end is exclusive: { 0, 1000 } is the whole sample. Crossed handles give the same trim as
    // ordered ones. Equal handles at 0.5 are widened to frames 499 to 501, and at the very end the
    // range grows backwards, to 997. A sample of two frames cannot hold three, so it is taken
    // whole. A start that is NaN counts as the beginning.
    const Case cases[] = {
        { "whole sample", 1000, 0.0f, 1.0f, { 0, 1000 } },
        { "middle", 1000, 0.25f, 0.5f, { 249, 500 } },
        { "handles crossed", 1000, 0.5f, 0.25f, { 249, 500 } },
        { "handles equal", 1000, 0.5f, 0.5f, { 499, 502 } },
        { "start at the end", 1000, 1.0f, 1.0f, { 997, 1000 } },
        { "end at the start", 1000, 0.0f, 0.0f, { 0, 3 } },
        { "two frames, any handles", 2, 0.7f, 0.1f, { 0, 2 } },
        { "three frames", 3, 1.0f, 1.0f, { 0, 3 } },
        { "out of range", 1000, -3.0f, 7.0f, { 0, 1000 } },
        { "not finite", 1000, nan, std::numeric_limits<float>::infinity(), { 0, 1000 } },
        { "end handle NaN means the end", 1000, 0.5f, nan, { 499, 1000 } },
        { "no frames", 0, 0.0f, 1.0f, { 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto trim = DrumSample::trimFor (c.frames, c.start, c.end);
        EXPECT_EQ (trim.start, c.trim.start) << c.what;
        EXPECT_EQ (trim.end, c.trim.end) << c.what;
    }

    // Threads exchange a trim as one word with the start in the low half.
    const DrumSample::Trim trim { 997, 11'520'000 };
    EXPECT_EQ (trim.word(), (uint64_t) 997 | ((uint64_t) 11'520'000 << 32));
    EXPECT_EQ (DrumSample::Trim::fromWord (trim.word()), trim);
    // Negative values test the packing: a start of -1 widened with its sign would fill the upper
    // half with ones and destroy the end.
    EXPECT_EQ (DrumSample::Trim::fromWord (DrumSample::Trim { -1, -2 }.word()), (DrumSample::Trim { -1, -2 }));
}

TEST (DrumSample, embeddedFormRoundTripsBitExactly)
{
    // Values that a conversion through text or a flush to zero would change: negative zero, a
    // denormal, both limits, fractions without an exact binary form and the float next to 1. The
    // loop below halves odd frames, and as 7 is odd, each value appears both whole and halved. The
    // shift by 3 makes the channels differ, so swapped channels are noticed.
    const float awkward[] = { -0.0f, 1.0e-40f, 32.0f, -32.0f, 0.1f, 1.0f / 3.0f, std::nextafter (1.0f, 2.0f) };

    for (int channels : { 1, 2 })
    {
        auto audio = silence (channels, 1001);
        for (int ch = 0; ch < channels; ++ch)
            for (int f = 0; f < 1001; ++f)
                audio.setSample (ch, f, awkward[(f + ch * 3) % 7] * (f % 2 == 0 ? 1.0f : 0.5f));

        const auto sample = make (audio, 44100.0, "Snare 7.aif");
        ASSERT_NE (sample, nullptr);
        const auto child = sample->tree (4);

        EXPECT_EQ (child.getType().toString(), "Sample");
        EXPECT_EQ ((int) child["voice"], 4);
        EXPECT_EQ ((int) child["channels"], channels);
        EXPECT_EQ ((int) child["frames"], 1001);
        // The number before the dot counts bytes, not floats: 4004 for mono and 8008 for stereo.
        EXPECT_TRUE (child["data"].toString().startsWith (juce::String (channels * 1001 * 4) + "."));

        juce::String error = "untouched";
        const auto back = DrumSample::fromTree (child, DrumSample::keepName, error);
        ASSERT_NE (back, nullptr) << error;
        EXPECT_EQ (error, juce::String());
        EXPECT_EQ (back->name, "Snare 7.aif");
        EXPECT_EQ (back->rate, 44100.0);
        ASSERT_EQ (back->channels(), channels);
        ASSERT_EQ (back->frames(), 1001);
        for (int ch = 0; ch < channels; ++ch)
            for (int f = 0; f < 1001; ++f)
                ASSERT_TRUE (sameBits (back->audio.getSample (ch, f), audio.getSample (ch, f))) << ch << " " << f;
    }

    // Channel 0 first, then channel 1, each as little-endian float32.
    auto audio = silence (2, 2);
    audio.setSample (0, 0, 1.0f);
    audio.setSample (1, 1, -2.0f);
    juce::MemoryBlock expected;
    // 1.0f is 0x3f800000 and -2.0f is 0xc0000000, lowest byte first. Channel 0 gives { 1, 0 } and
    // channel 1 { 0, -2 }; interleaved frames would give the same bytes in this case.
    const uint8_t bytes[] = { 0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xc0 };
    expected.append (bytes, sizeof (bytes));
    EXPECT_EQ (make (std::move (audio))->tree (0)["data"].toString(), expected.toBase64Encoding());
}

TEST (DrumSample, embeddedFormRefusesEveryMalformedChild)
{
    auto audio = silence (2, 100);
    audio.setSample (0, 10, 0.5f);
    const auto good = make (std::move (audio))->tree (1);
    const juce::String data = good["data"].toString();

    // The characters are checked while they are decoded, channel by channel: a stranger must be
    // caught wherever it sits, also in the character that straddles the two channels.
    const int payloadStart = data.indexOfChar ('.') + 1;
    const auto withStranger = [&] (const juce::String& text, int character)
    {
        // Replaces one character and keeps the length, so the text still has the right shape and
        // the stranger has to be found by the decoding itself.
        return text.substring (0, payloadStart + character) + "*" + text.substring (payloadStart + character + 1);
    };
    // 3200 bits / 6 gives character 533, which carries bits 3198 to 3203: the last two of channel
    // 0 and the first four of channel 1. Character 534 then belongs to channel 1 alone.
    const int straddling = 100 * 4 * 8 / 6; // channel 1 starts at byte 400, in the middle of it

    // 796 bytes where 800 are needed. The contents are left unset, since the size alone must
    // refuse it.
    juce::MemoryBlock oneShort (2 * 100 * 4 - 4);
    juce::MemoryBlock invalidValues (2 * 100 * 4);
    invalidValues.fillWith (0xff); // NaN everywhere

    struct Case
    {
        const char* what;
        juce::Identifier property;
        juce::var value;
        // An empty message marks a child that must be accepted.
        juce::String message;
    };
    // Malformed text outranks bad values: a stranger among NaNs gives the tree message, though the
    // NaNs alone give the values message. With 99 frames the data would have to be 792 bytes, not
    // 800.
    const Case cases[] = {
        { "one float short", "data", oneShort.toBase64Encoding(), invalidTreeMessage },
        { "rate NaN", "rate", std::numeric_limits<double>::quiet_NaN(), invalidTreeMessage },
        { "rate text", "rate", "fast", invalidTreeMessage },
        { "one frame", "frames", 1, invalidTreeMessage },
        { "three channels", "channels", 3, invalidTreeMessage },
        { "longer than 60 s", "rate", 8000.0, juce::String() }, // 100 frames are fine at 8 kHz
        { "frames disagree with data", "frames", 99, invalidTreeMessage },
        { "no dot", "data", data.removeCharacters ("."), invalidTreeMessage },
        { "negative size", "data", "-1.", invalidTreeMessage },
        { "huge size", "data", "2000000000." + data.fromFirstOccurrenceOf (".", false, false), invalidTreeMessage },
        { "character outside the alphabet", "data", data.dropLastCharacters (1) + "*", invalidTreeMessage },
        { "no data", "data", juce::var(), invalidTreeMessage },
        { "NaN values", "data", invalidValues.toBase64Encoding(), invalidValuesMessage },
        { "stranger first", "data", withStranger (data, 0), invalidTreeMessage },
        { "stranger straddling the channels", "data", withStranger (data, straddling), invalidTreeMessage },
        { "stranger after the straddling one", "data", withStranger (data, straddling + 1), invalidTreeMessage },
        { "stranger among NaN values", "data", withStranger (invalidValues.toBase64Encoding(), 7), invalidTreeMessage },
    };

    for (const auto& c : cases)
    {
        // A ValueTree is a handle to shared data, so without a real copy each spoiled property
        // would stay in place for the following cases.
        auto child = good.createCopy();
        child.setProperty (c.property, c.value, nullptr);
        juce::String error = "untouched";
        const auto sample = DrumSample::fromTree (child, DrumSample::keepName, error);
        EXPECT_EQ (sample == nullptr, c.message.isNotEmpty()) << c.what;
        EXPECT_EQ (error, c.message) << c.what;
    }

    auto tooLong = good.createCopy();
    // 480001 frames at 8 kHz is one too many. Given to create, that length yields the limits
    // message, but a stored child is answered with the tree message. The data still holds 100
    // frames per channel.
    tooLong.setProperty ("frames", 60 * 8000 + 1, nullptr).setProperty ("rate", 8000.0, nullptr);
    juce::String error;
    EXPECT_EQ (DrumSample::fromTree (tooLong, DrumSample::keepName, error), nullptr);
    EXPECT_EQ (error, invalidTreeMessage);
}
