/*
 * Reads each step's switch and writes only where it is not already zero, so steps that are off get
 * no write.
 */
#include "support/EmptyPattern.h"

#include "Plugin.h"

void switchOffEveryStep (const ParameterProbe& probe)
{
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
            if (probe (Radir::stepID (v, s, "on")) != 0.0f)
                probe.set (Radir::stepID (v, s, "on"), 0.0f);
}
