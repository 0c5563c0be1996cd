#pragma once

#include "engine/samples/DrumSample.h"

#include <cmath>
#include <limits>

/** What a sampled voice's every output sample needs of its sample and its sample controls, worked
    out once per block (both change only between blocks), and its last transposition and speed. */
struct SampleVoicePlan
{
    // The played region, in source frames: the one record of the voice's trim, which the reader
    // and the high-quality worker take as it is.
    DrumSample::Trim trim;

    double start() const noexcept { return (double) trim.start; }
    double end() const noexcept { return (double) trim.end; }
    double length() const noexcept { return (double) trim.end - (double) trim.start; }

    // Source frames per output sample before transposition.
    double rateRatio = 1.0;

    // The fades' lengths in source frames, never below one frame.
    double fadeInFrames = 1.0;
    double fadeOutFrames = 1.0;

    // The sample's peak when the voice normalises it, else 1.
    double normaliser = 1.0;

    bool reverse = false;
    bool envelope = false;
    bool filter = false;

    /** Source frames per output sample at a transposition in semitones. The transposition moves
        only with the step pitch, tune and pitch modulation, so most samples reuse the last power. */
    double speed (double semitones) noexcept
    {
        if (semitones != lastSemitones)
        {
            lastSemitones = semitones;
            lastPower = std::exp2 (semitones / 12.0);
        }
        return rateRatio * lastPower;
    }

    /** What the reader needs of a speed, worked out again only when the speed moves. */
    const DrumSample::ReadSpeed& readSpeed (double speed) noexcept
    {
        if (! (speed == lastSpeed))
        {
            lastSpeed = speed;
            lastReadSpeed = DrumSample::ReadSpeed::of (speed);
        }
        return lastReadSpeed;
    }

private:
    double lastSemitones = 0.0;
    double lastPower = 1.0;
    double lastSpeed = std::numeric_limits<double>::quiet_NaN();
    DrumSample::ReadSpeed lastReadSpeed;
};
