/*
 * Keeps a glow as a countdown of polls that a changed hit counter restarts.
 */
#include "editor/HitFlash.h"

namespace drumsUI
{
bool advanceHitFlash (int counter, int& seen, int& ticks)
{
    // Any difference counts as a hit, so a counter that wraps round still registers.
    if (counter != seen)
    {
        seen = counter;
        if (ticks == hitFlashTicks)
            return false;
        ticks = hitFlashTicks;
        return true;
    }

    if (ticks == 0)
        return false;
    --ticks;
    return true;
}

double hitGlow (int ticks)
{
    return (double) ticks / hitFlashTicks;
}
} // namespace drumsUI
