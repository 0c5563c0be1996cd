#include "panels/SampleEditor.h"

#include "Plugin.h"

namespace drumsUI
{
SampleEditor::SampleEditor (Radir& radir) : drums (radir) {}

void SampleEditor::setVoice (int newVoice)
{
    voice = juce::jlimit (0, numVoices - 1, newVoice);
}

void SampleEditor::refresh() {}
} // namespace drumsUI
