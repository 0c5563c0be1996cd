#include "panels/SampleLibraryPanel.h"

#include "editor/Palette.h"

namespace drumsUI
{
SampleLibraryPanel::SampleLibraryPanel()
{
    setComponentID ("sample-library-panel");
    setOpaque (true);

    backButton.setComponentID ("sample-library-back");
    backButton.onClick = [this]
    {
        stopPreview();
        if (onBack)
            onBack();
    };

    titleLabel.setFont (juce::Font (24.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, ink);

    for (juce::Component* child : std::initializer_list<juce::Component*> { &backButton, &titleLabel, &statusLabel })
        addAndMakeVisible (child);
}

SampleLibraryPanel::~SampleLibraryPanel()
{
    stopPreview();
}

void SampleLibraryPanel::open (int newVoice)
{
    voice = newVoice;
    titleLabel.setText ("Sample library / " + names[voice], juce::dontSendNotification);
}

void SampleLibraryPanel::previewStatus (bool, const juce::String& error)
{
    statusLabel.setText (error.isNotEmpty() ? "Preview unavailable: " + error : juce::String(), juce::dontSendNotification);
}

void SampleLibraryPanel::stopPreview()
{
    if (onStopPreview)
        onStopPreview();
}

void SampleLibraryPanel::visibilityChanged()
{
    if (! isVisible())
        stopPreview();
}

void SampleLibraryPanel::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void SampleLibraryPanel::resized()
{
    const int w = getWidth();
    titleLabel.setBounds (0, 0, w - 280, 36);
    backButton.setBounds (w - 156, 0, 156, 32);
    statusLabel.setBounds (0, 94, w - 500, 24);
}
} // namespace drumsUI
