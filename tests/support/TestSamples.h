#pragma once

#include "engine/samples/DrumSample.h"

#include <functional>
#include <memory>

/** Drum samples made in memory by the tests. */
namespace testSamples
{
/** channels x frames of value(frame); the right channel, when there is one, holds the negative,
    so the two channels can be told apart. */
std::shared_ptr<const DrumSample> make (int channels, int frames, const std::function<float (int)>& value,
                                        double rate = 48000.0);

/** The longest sample there can be: one minute of mono at 192 kHz, a quiet saw. */
std::shared_ptr<const DrumSample> longest();
} // namespace testSamples
