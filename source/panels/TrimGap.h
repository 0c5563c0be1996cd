#pragma once

#include "engine/samples/DrumSample.h"

namespace drumsUI
{
/** The least distance, as a fraction of the sample, that a user's move keeps between the start
    and end trims: framesApart frames (the knobs keep the engine's shortest span, the waveform
    drag a single frame). Without a sample, a small fixed fraction. */
float trimGap (const DrumSample*, int framesApart);

/** A trim the user moves to value, kept within 0..1 and at least gap before (start) or after
    (end) the other trim. */
float keepTrimApart (bool start, float value, float otherTrim, float gap);
} // namespace drumsUI
