#pragma once

#include "Plugin.h"

/** Kits for the benchmarks of whole-kit operations. */
namespace benchKits
{
/** Every parameter away from its default, so that applying the kit changes them all. */
void arrangeKit (Radir& radir);

/** Twelve one-second stereo samples, one per voice, recorded at the given rate. */
void arrangeSamples (Radir& radir, double rate = 48000.0);
} // namespace benchKits
