#pragma once

#include "engine/samples/DecodeResult.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Decodes a FLAC stream from its start once, keeping nothing: complete when it holds at least `frames`
    frames, every one of them with the channel count and sample size of the stream's header, and
    the decoder meets no damage on the way. */
DecodeResult flacContentCheck (juce::InputStream& stream, juce::int64 frames, const std::function<bool()>& cancelled);
