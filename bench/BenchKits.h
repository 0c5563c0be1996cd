#pragma once

#include "Plugin.h"

/** Kits for the benchmarks of whole-kit operations. */
namespace benchKits
{
/** Every parameter away from its default, so that applying the kit changes them all. */
void arrangeKit (Radir& radir);

/** Twelve one-second stereo samples, one per voice. */
void arrangeSamples (Radir& radir);
} // namespace benchKits
