#include "editor/DrumPads.h"

#include "Plugin.h"
#include "editor/Palette.h"
#include "processor/ParameterWriter.h"

DrumPads::DrumPads (Radir& radir) : drums (radir)
{
    setComponentID ("drum-pads-panel");
    setOpaque (true);
    setSize (680, 550);
}

DrumPads::~DrumPads()
{
    hide();
}

void DrumPads::show()
{
    shown = true;
    drums.padsOpen.exchange (true);
    setVisible (true);
    toFront (false);
    fitInsideParent();
}

void DrumPads::hide()
{
    if (shown)
    {
        drums.flushPerformance();
        ParameterWriter (drums.parameters).bare ("record", 0.0f);
        drums.stepEntry.exchange (false);
        drums.hearStep.exchange (-1);
        drums.pianoEvents.forget();
        drums.padsOpen.exchange (false);
        shown = false;
    }
    setVisible (false);
}

void DrumPads::fitInsideParent()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    constexpr int margin = 6;
    const int roomWidth = juce::jmax (parent->getWidth() - 2 * margin, 0);
    const int roomHeight = juce::jmax (parent->getHeight() - 2 * margin, 0);
    const int width = juce::jmin (roomWidth, getWidth());
    const int height = juce::jmin (roomHeight, getHeight());

    // Shrinking keeps the centre; the lower bound of the clamp wins on a tiny window.
    const int x = getX() + (getWidth() - width) / 2;
    const int y = getY() + (getHeight() - height) / 2;
    setBounds (juce::jmax (margin, juce::jmin (x, margin + juce::jmax (roomWidth - width, 0))),
               juce::jmax (margin, juce::jmin (y, margin + juce::jmax (roomHeight - height, 0))),
               width, height);
}

void DrumPads::paint (juce::Graphics& g)
{
    g.fillAll (drumsUI::panel);
    g.setColour (drumsUI::mint.withAlpha (0.7f));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 10.0f, 2.0f);
    g.setColour (drumsUI::ink);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText ("Drum pads", getLocalBounds().removeFromTop (42).withTrimmedLeft (14), juce::Justification::centredLeft, true);
}
