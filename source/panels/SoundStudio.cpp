#include "panels/SoundStudio.h"

#include "Plugin.h"

namespace drumsUI
{
SoundStudio::SoundStudio (Radir& radir) : drums (radir) {}

void SoundStudio::setVoice (int newVoice)
{
    voice = juce::jlimit (0, numVoices - 1, newVoice);
}

void SoundStudio::refresh() {}
} // namespace drumsUI
