#pragma once

#include "engine/wavetables/CustomTable.h"
#include "engine/samples/DrumSample.h"

#include <memory>

/** Samples and wavetables with recognisable, exactly representable content, for tests of the
    kit's embedded parts. */
namespace voiceContent
{
/** A valid sample of the given size whose every value depends on seed, channel and frame. */
std::shared_ptr<const DrumSample> sample (int channels, int frames, float seed, double rate = 48000.0,
                                          const juce::String& name = "test.wav");

/** A table of the given number of cycles; zero-mean cycles with peak below 1, which the table keeps as they are. */
std::shared_ptr<const zevividoz::CustomTable> table (int cycles, float seed, const juce::String& name = "Drawn cycle");

bool sameAudio (const DrumSample& a, const DrumSample& b);
bool sameCycles (const zevividoz::CustomTable& a, const zevividoz::CustomTable& b);
} // namespace voiceContent
