#pragma once

#include "support/EngineFixture.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

/** A compact picture of a render that pins its sound within a tolerance rather than bit for bit,
    so that cheaper maths may move the last bits while nothing audible moves.

    Per stretch of 1024 frames and channel it keeps the peak, the RMS and a sum against a fixed
    sequence of signs. A sample moved by d moves the peak and the RMS by at most |d| and the signed
    sum by at most 1024 |d|, so a difference in any of them proves how far some sample moved:
    departureDb() is that proven lower bound on the largest sample difference. Peak and RMS catch
    a changed level or a cut tail in each stretch, the signed sum a flipped or shifted one; a lone
    sample that moves less than its stretch's peak shows only through the signed sum, from about
    -60 dBFS. Renders kept by scripts/render-reference --renders compare sample by sample. */
namespace soundProfile
{
inline constexpr int stretchFrames = 1024;

struct Stretch
{
    float peak = 0.0f, rms = 0.0f, signedSum = 0.0f;
};

struct Profile
{
    int64_t frames = 0;
    std::vector<std::array<Stretch, 2>> stretches; // left, right

    double peak() const noexcept;
    double rms() const noexcept;
    juce::String describe() const;
};

Profile of (const Render& render);

/** The largest sample difference between the renders behind two profiles is at least this many
    dBFS: minus infinity when nothing proves a difference, plus infinity when the lengths differ. */
double departureDb (const Profile& expected, const Profile& actual);

/** The profiles by scenario name, in one gzip-compressed binary file; empty when it is missing or
    malformed. */
std::map<juce::String, Profile> read (const juce::File& file);
bool write (const juce::File& file, const std::map<juce::String, Profile>& profiles);
} // namespace soundProfile
