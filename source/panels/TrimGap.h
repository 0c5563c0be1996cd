#pragma once

#include "engine/samples/DrumSample.h"

namespace drumsUI
{
/** The least distance, as a fraction of the sample, that the user's moves keep between the start
    and end trims: the span the engine plays at the least, so the handles never show less than is
    heard. Without a sample, a small fixed fraction. Knob and waveform drag share it. */
float trimGap (const DrumSample*);

/** A trim the user moves to value, kept within 0..1 and at least gap before (start) or after
    (end) the other trim. */
float keepTrimApart (bool start, float value, float otherTrim, float gap);
} // namespace drumsUI
