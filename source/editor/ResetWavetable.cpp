/*
 * Swaps a voice between the built-in wavetable and the state it had when the action was built, so
 * build it before anything resets the voice.
 */
#include "editor/ResetWavetable.h"

#include "Plugin.h"
#include "processor/ParameterWriter.h"

namespace drumsUI
{
// The shared pointer keeps the old table alive as long as this action exists, even once the voice
// has let it go.
ResetWavetable::ResetWavetable (Radir& radir, int voiceIndex)
    : drums (radir),
      voice (voiceIndex),
      previousTable (radir.tableSnapshot (voiceIndex)),
      previousScan (ParameterWriter (radir.parameters).plain (voiceIndex, "scan")),
      previousSweep (ParameterWriter (radir.parameters).plain (voiceIndex, "sweep")),
      previousFold (ParameterWriter (radir.parameters).plain (voiceIndex, "fold")),
      previousWave (ParameterWriter (radir.parameters).plain (voiceIndex, "wave"))
{
}

ResetWavetable::~ResetWavetable() = default;

bool ResetWavetable::perform()
{
    drums.resetWavetable (voice);
    return true;
}

bool ResetWavetable::undo()
{
    drums.setTable (voice, previousTable);
    const ParameterWriter writer (drums.parameters);
    writer.gestured (voice, "scan", previousScan);
    writer.gestured (voice, "sweep", previousSweep);
    writer.gestured (voice, "fold", previousFold);
    writer.gestured (voice, "wave", previousWave);
    return true;
}
} // namespace drumsUI
