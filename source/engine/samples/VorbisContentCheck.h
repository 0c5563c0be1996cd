#pragma once

#include "engine/samples/DecodeResult.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Reads an Ogg Vorbis stream from its start to its end, keeping nothing: complete when it is whole
    pages with good checksums, decodes without a hole to at least `frames` frames, and every chained
    part has the channel count of the first. */
DecodeResult vorbisContentCheck (juce::InputStream& stream, juce::int64 frames, const std::function<bool()>& cancelled);
