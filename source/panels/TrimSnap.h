#pragma once

#include "engine/samples/DrumSample.h"

#include <optional>

namespace drumsUI
{
/** How far, in frames either side, a trim looks for a zero crossing. */
constexpr int trimSnapReach = 256;

/** The zero crossing nearest the centre frame: frame i crosses when 0 < i < frames and
    samples[i] * samples[i - 1] <= 0 (a NaN product never crosses). Tries centre - d before
    centre + d for d = 0 .. trimSnapReach - 1; the centre itself when none is found. */
int zeroCrossingNear (const float* samples, int frames, int centre);

/** New trim values from "Snap trims": each trim moved to the crossing of the first channel nearest
    its frame, the start on the frames - 1 scale and the end on the frames scale. A trim that would
    no longer lie before (start) or after (end) the other is left alone (empty). The end is checked
    against the new start. */
struct SnappedTrims
{
    std::optional<float> start, end;
};
SnappedTrims snapTrims (const DrumSample&, float start, float end);
} // namespace drumsUI
