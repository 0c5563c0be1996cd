#pragma once

#include <cmath>

/** -140 dBFS: far below anything a listener or a later gain stage could bring back. A unit whose
    input is silent and whose tail has fallen under it clears its state and is skipped, so that
    silence costs nothing, and it wakes as a cleared unit would. */
inline constexpr float silenceFloor = 1.0e-7f;

inline bool belowSilenceFloor (float x) noexcept
{
    return std::abs (x) < silenceFloor;
}
