#include "processor/ProcessorUpkeep.h"

#include "Plugin.h"

void runProcessorUpkeep (Radir& radir)
{
    radir.flushPerformance();
    // A preset file operation also ends while no editor is open to take it.
    radir.finishPresetFileJob();
    // Last, so that the state's children also hold what the two above changed.
    radir.parameterTreeFlush.flushChanged();
}
