#include "panels/VoiceFxPanel.h"

#include "Plugin.h"

namespace drumsUI
{
VoiceFxPanel::VoiceFxPanel (Radir& radir, bool forKit) : drums (radir), kit (forKit) {}

void VoiceFxPanel::setVoice (int newVoice)
{
    voice = juce::jlimit (0, numVoices - 1, newVoice);
}

void VoiceFxPanel::refresh() {}
} // namespace drumsUI
