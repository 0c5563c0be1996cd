#pragma once

namespace drumsUI
{
/** A voice's glow after it sounded, as the main page's lanes and the drum pads show it: full at
    the poll that sees a new hit, then fading to nothing over hitFlashTicks polls. */
constexpr int hitFlashTicks = 6;

/** One poll of a voice's hit counter: seen is the counter value seen last, ticks the polls left
    of its glow. Returns true when the glow changed, so the caller repaints only then; a hit at
    consecutive polls stays at full glow and so changes nothing. */
bool advanceHitFlash (int counter, int& seen, int& ticks);

/** The glow's strength 0..1 for the polls left of it. */
double hitGlow (int ticks);
} // namespace drumsUI
