#include "panels/ModulationPanel.h"

#include "Plugin.h"

namespace drumsUI
{
ModulationPanel::ModulationPanel (Radir& radir) : drums (radir) {}

void ModulationPanel::setVoice (int newVoice)
{
    voice = juce::jlimit (0, numVoices - 1, newVoice);
}

void ModulationPanel::refresh() {}
} // namespace drumsUI
