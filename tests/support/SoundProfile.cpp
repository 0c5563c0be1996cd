/*
 * Reduces a render to three statistics per stretch and channel, compares two such profiles, and
 * stores them by name in a compressed file. of() cuts the render into stretches and stretchOf()
 * measures them; departureDb() then walks two profiles in step and keeps the largest difference
 * that provenDifference() can establish. read() and write() must agree on field order, and both
 * rely on the number of stretches following from the frame count.
 */
#include "support/SoundProfile.h"

#include "engine/dsp/Xorshift32.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace soundProfile
{
namespace
{
constexpr uint32_t fileTag = 0x3150535a; // "ZSP1"

Stretch stretchOf (const float* samples, int count) noexcept
{
    // The same signs for every stretch, so that a stretch compares with its stored self alone.
    uint32_t signs = 0x9e3779b9u;
    double peak = 0.0, squares = 0.0, signedSum = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double x = samples[i];
        peak = std::fmax (peak, std::abs (x));
        squares += x * x;
        signedSum += (xorshift32 (signs) & 1u) != 0 ? x : -x;
    }
    // The divisor is the full stretch length even for a shorter last stretch, as if silence filled
    // the rest. This keeps the effect of one sample within the bound that departureDb() uses, and
    // lets Profile::rms() recover the sum of squares.
    return { (float) peak, (float) std::sqrt (squares / stretchFrames), (float) signedSum };
}

/** What a difference in one stored statistic proves about the largest sample difference: the
    difference itself over the most a sample can move the statistic, less what storing both in
    single precision may have rounded away. */
double provenDifference (float expected, float actual, double reach) noexcept
{
    // Rounding to single precision moves a normal value by at most 2^-24 of its size, so that
    // share of both values is taken off. A difference no larger than this proves nothing and gives
    // 0.
    const double rounding = ((double) std::abs (expected) + std::abs (actual)) * 0x1p-24;
    return std::fmax (0.0, std::abs ((double) expected - actual) - rounding) / reach;
}
} // namespace

Profile of (const Render& render)
{
    Profile result;
    result.frames = (int64_t) render.left.size();
    for (size_t start = 0; start < render.left.size(); start += stretchFrames)
    {
        // The last stretch takes what is left: 2500 frames give 1024, 1024 and 452. The right
        // channel must be at least as long as the left, whose length sets the count.
        const auto count = (int) std::min<size_t> (stretchFrames, render.left.size() - start);
        result.stretches.push_back ({ stretchOf (render.left.data() + start, count),
                                      stretchOf (render.right.data() + start, count) });
    }
    return result;
}

double Profile::peak() const noexcept
{
    double result = 0.0;
    for (const auto& pair : stretches)
        for (const auto& stretch : pair)
            result = std::fmax (result, stretch.peak);
    return result;
}

double Profile::rms() const noexcept
{
    // Multiplying by the stretch length undoes the division in stretchOf(). The total is then
    // divided by the real number of samples, frames times two channels, so a short last stretch
    // does not lower the result.
    double squares = 0.0;
    for (const auto& pair : stretches)
        for (const auto& stretch : pair)
            squares += (double) stretch.rms * stretch.rms * stretchFrames;
    return frames > 0 ? std::sqrt (squares / (2.0 * (double) frames)) : 0.0;
}

juce::String Profile::describe() const
{
    return juce::String (frames) + " frames, peak " + juce::String (peak(), 9) + ", RMS " + juce::String (rms(), 9);
}

double departureDb (const Profile& expected, const Profile& actual)
{
    // Profiles of different lengths have no matching stretches to compare, and the loop below
    // indexes both by the same s.
    if (expected.frames != actual.frames || expected.stretches.size() != actual.stretches.size())
        return std::numeric_limits<double>::infinity();

    double proven = 0.0;
    for (size_t s = 0; s < expected.stretches.size(); ++s)
    {
        for (int c = 0; c < 2; ++c)
        {
            const auto& e = expected.stretches[s][(size_t) c];
            const auto& a = actual.stretches[s][(size_t) c];
            proven = std::fmax (proven, provenDifference (e.peak, a.peak, 1.0));
            proven = std::fmax (proven, provenDifference (e.rms, a.rms, 1.0));
            // One sample moved by d shifts this sum by up to 1024 d, as the last sample change may
            // be weighed against the whole reach: a difference of 1.024 proves about 0.001, or -60
            // dBFS.
            proven = std::fmax (proven, provenDifference (e.signedSum, a.signedSum, stretchFrames));
        }
    }
    // The logarithm of 0 is kept out by answering minus infinity directly.
    return proven > 0.0 ? 20.0 * std::log10 (proven) : -std::numeric_limits<double>::infinity();
}

std::map<juce::String, Profile> read (const juce::File& file)
{
    std::map<juce::String, Profile> result;
    juce::FileInputStream raw (file);
    if (! raw.openedOk())
        return {};

    juce::GZIPDecompressorInputStream in (raw);
    if ((uint32_t) in.readInt() != fileTag)
        return {};

    const int count = in.readInt();
    for (int p = 0; p < count && ! in.isExhausted(); ++p)
    {
        const auto name = in.readString();
        Profile profile;
        profile.frames = in.readInt64();
        // Rounds up as of() does, so 2500 frames mean 3 stretches; the file does not store this
        // number.
        const auto stretches = (profile.frames + stretchFrames - 1) / stretchFrames;
        // Checked before the resize, so a damaged frame count cannot ask for a negative or huge
        // allocation.
        if (name.isEmpty() || profile.frames < 0 || stretches > (1 << 20))
            return {};

        profile.stretches.resize ((size_t) stretches);
        for (auto& pair : profile.stretches)
            for (auto& stretch : pair)
            {
                stretch.peak = in.readFloat();
                stretch.rms = in.readFloat();
                stretch.signedSum = in.readFloat();
            }
        result[name] = std::move (profile);
    }
    // A repeated name overwrites its earlier entry and leaves the map smaller than count, so such
    // a file is rejected whole, as is one with data left over.
    return in.isExhausted() && (int) result.size() == count ? result : std::map<juce::String, Profile>();
}

bool write (const juce::File& file, const std::map<juce::String, Profile>& profiles)
{
    juce::MemoryOutputStream bytes;
    {
        // The inner scope matters: the compressor writes its last bytes when it is destroyed, and
        // bytes must be complete before it goes to the file.
        juce::GZIPCompressorOutputStream out (bytes, 9);
        out.writeInt ((int) fileTag);
        out.writeInt ((int) profiles.size());
        for (const auto& [name, profile] : profiles)
        {
            out.writeString (name);
            out.writeInt64 (profile.frames);
            for (const auto& pair : profile.stretches)
                for (const auto& stretch : pair)
                {
                    out.writeFloat (stretch.peak);
                    out.writeFloat (stretch.rms);
                    out.writeFloat (stretch.signedSum);
                }
        }
    }
    return file.replaceWithData (bytes.getData(), bytes.getDataSize());
}
} // namespace soundProfile
