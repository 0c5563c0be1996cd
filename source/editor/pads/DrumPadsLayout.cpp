/*
 * Places the pad panel's controls, draws its frame and keeps it within its parent component. A
 * drag on the header moves the whole panel and then calls fitInsideParent, which renews the
 * resizing limits and clamps the bounds. When that changes the size, JUCE calls resized, which
 * works out every child's place again from the current width and height alone.
 */
#include "editor/DrumPads.h"

#include "editor/look/Palette.h"

// Where the panel's parts sit, and how the panel keeps inside the editor window.

namespace
{
constexpr int margin = 6;
} // namespace

void DrumPads::fitInsideParent()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    const int roomWidth = juce::jmax (parent->getWidth() - 2 * margin, 0);
    const int roomHeight = juce::jmax (parent->getHeight() - 2 * margin, 0);
    // The minimum of 620 by 520 gives way to the room, so it cannot exceed the maximum: a parent
    // 500 wide leaves 488, and both width limits become 488.
    constrainer.setSizeLimits (juce::jmin (roomWidth, 620), juce::jmin (roomHeight, 520), roomWidth, roomHeight);

    const int width = juce::jmin (roomWidth, getWidth());
    const int height = juce::jmin (roomHeight, getHeight());

    // Shrinking keeps the centre; the lower bound of the clamp wins on a tiny window.
    const int x = getX() + (getWidth() - width) / 2;
    const int y = getY() + (getHeight() - height) / 2;
    // In a parent 1000 wide the room is 988, so a panel 620 wide may start no further right than 6
    // + 368 = 374.
    setBounds (juce::jmax (margin, juce::jmin (x, margin + juce::jmax (roomWidth - width, 0))),
               juce::jmax (margin, juce::jmin (y, margin + juce::jmax (roomHeight - height, 0))), width, height);
}

void DrumPads::paint (juce::Graphics& g)
{
    g.fillAll (drumsUI::panel);
    g.setColour (drumsUI::mint.withAlpha (0.7f));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 10.0f, 2.0f);
}

void DrumPads::resized()
{
    const int w = getWidth(), h = getHeight();
    // The constants are the side margins plus the gaps of 6: 24 + 4 * 6 = 48 for five buttons, 24
    // + 3 * 6 = 42 for four pads. At 620 by 520 this gives buttons 114 wide and pads 144 by 79.
    const int transportWidth = (w - 48) / 5, padWidth = (w - 42) / 4, padHeight = (h - 282) / 3;

    header.setBounds (0, 0, w - 92, 42);
    closeButton.setBounds (w - 88, 4, 80, 38);

    liveButton.setBounds (12, 46, 86, 42);
    stepButton.setBounds (104, 46, 104, 42);
    advanceButton.setBounds (214, 46, 128, 42);
    learnButton.setBounds (348, 46, 110, 42);
    overdubButton.setBounds (464, 46, w - 476, 42);

    int k = 0;
    for (auto* button : { &playButton, &stopButton, &recordButton, &clickButton, &undoButton })
        button->setBounds (12 + k++ * (transportWidth + 6), 94, transportWidth, 42);

    k = 0;
    for (auto* button : { &firstButton, &previousButton, &nextButton, &hearButton })
        button->setBounds (12 + 96 * k++, 142, 90, 42);
    countIn.setBounds (396, 142, w - 408, 42);

    position.setBounds (12, 190, w - 306, 30);
    velocityLabel.setBounds (w - 290, 190, 58, 30);
    velocity.setBounds (w - 230, 190, 216, 30);

    // The pads in the order the lanes show the drums.
    for (int slot = 0; slot < numVoices; ++slot)
    {
        const int row = slot / 4, column = slot % 4;
        // Slots fill row by row, so slot 5 is row 1, column 1; the pads themselves are indexed by
        // voice, hence the lookup.
        pads[(size_t) Radir::displayOrder[slot]].setBounds (12 + column * (padWidth + 6), 230 + row * (padHeight + 6),
                                                             padWidth, padHeight);
    }

    hint.setBounds (12, h - 30, w - 40, 24);
    resizer.setBounds (w - 18, h - 18, 18, 18);
}

//==============================================================================
DrumPads::Header::Header (DrumPads& panel) : owner (panel)
{
    setComponentID ("drum-pads-header");
}

void DrumPads::Header::mouseDown (const juce::MouseEvent& e)
{
    dragger.startDraggingComponent (&owner, e);
}

void DrumPads::Header::mouseDrag (const juce::MouseEvent& e)
{
    dragger.dragComponent (&owner, e, nullptr);
    // The drag runs without a constrainer and may leave the parent, so each move is pulled back
    // here.
    owner.fitInsideParent();
}

void DrumPads::Header::paint (juce::Graphics& g)
{
    g.setColour (drumsUI::ink);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText ("Drum pads  /  drag to move", getLocalBounds().withTrimmedLeft (14), juce::Justification::centredLeft, true);
}
