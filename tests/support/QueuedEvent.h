#pragma once

#include "Plugin.h"

/** Leaves one performance event waiting in the processor's queue, as the audio thread would. */
inline void queueOneEvent (Radir& radir)
{
    int start1, size1, start2, size2;
    radir.performanceFifo.prepareToWrite (1, start1, size1, start2, size2);
    radir.performanceEvents[start1] = {};
    radir.performanceEvents[start1].generation = radir.patternGeneration.load();
    radir.performanceFifo.finishedWrite (size1 + size2);
}
