/*
 * Places the studio's widgets and paints the four cards behind them. resized stores the card
 * rectangles in cards and paint draws from that array, so a layout must have run before the frames
 * have a size. Knobs are placed by their position in studioKnobs, which is also the order of
 * controls.
 */
#include "panels/SoundStudio.h"

#include "editor/look/Palette.h"
#include "panels/StudioKnobs.h"

namespace drumsUI
{
namespace
{
constexpr int knobHeight = 100;

// Used as a divisor in resized, where it is at least 1 because the knob being placed belongs to
// the card.
int knobsIn (StudioCard card)
{
    int count = 0;
    for (const auto& knob : studioKnobs)
        count += knob.card == card ? 1 : 0;
    return count;
}
} // namespace

void SoundStudio::resized()
{
    const int w = getWidth(), h = getHeight();
    // Two columns with a 14 pixel gutter, and two rows below a 56 pixel header with the same
    // gutter, hence 70. The right and lower cards take the odd pixel: for w = 1001, hw is 493 and
    // the right card is 494 wide.
    const int hw = (w - 14) / 2, hh = (h - 70) / 2;
    const int lowerHeight = h - 70 - hh;

    cards = { juce::Rectangle<int> (0, 56, hw, hh),
              juce::Rectangle<int> (hw + 14, 56, w - hw - 14, hh),
              juce::Rectangle<int> (0, hh + 70, hw, lowerHeight),
              juce::Rectangle<int> (hw + 14, hh + 70, w - hw - 14, lowerHeight) };

    modulationButton.setBounds (200, 5, 104, 34);
    // Below a page width of 924 the menu ends at w - 314, 14 pixels before the voice picker; from
    // there on it stays 300 wide.
    startingSoundPicker.setBounds (310, 5, juce::jmin (w, 924) - 624, 34);
    voicePicker.setBounds (w - 300, 5, 220, 34);
    hitButton.setBounds (w - 70, 5, 70, 34);
    sourcePicker.setBounds (16, 99, (hw - 40) / 2, 28);
    familyPicker.setBounds ((w - 14) / 4 + 4, 99, (hw - 40) / 2, 28);
    sampleEditorButton.setBounds (familyPicker.getBounds());
    // Ends at hh - 63, seven pixels above the knob row, which starts at 56 + hh - 112. The other
    // three plots keep the same gap.
    sourcePlot.setBounds (16, 136, hw - 32, hh - 199);
    resetButton.setBounds (w - 112, 67, 96, 26);
    frameSizePicker.setBounds (hw + 30, 99, w - hw - 264, 28);
    importButton.setBounds (w - 225, 99, 105, 28);
    drawButton.setBounds (w - 112, 99, 96, 28);
    tablePlot.setBounds (hw + 30, 136, w - hw - 46, hh - 199);
    envelopePlot.setBounds (16, hh + 115, hw - 32, lowerHeight - 164);
    filterPicker.setBounds (hw + 30, hh + 113, w - hw - 46, 28);
    filterPlot.setBounds (hw + 30, hh + 150, w - hw - 46, lowerHeight - 199);

    // One row of knobs along the bottom of each card, in table order.
    int indexInCard[4] {};
    for (size_t k = 0; k < controls.size() && k < studioKnobs.size(); ++k)
    {
        const auto card = studioKnobs[k].card;
        const auto& area = cards[(size_t) card];
        const int width = (area.getWidth() - 24) / knobsIn (card);
        const int position = indexInCard[(size_t) card]++;
        // The row is 100 high and starts 112 above the card's bottom, which leaves the same 12
        // pixel margin as at the sides.
        controls[k]->setBounds (area.getX() + 12 + position * width, area.getBottom() - 112, width, knobHeight);
    }
}

void SoundStudio::paint (juce::Graphics& g)
{
    g.setColour (ink);
    g.setFont (juce::Font (19.0f, juce::Font::bold));
    g.drawText ("Sound studio", juce::Rectangle<int> (0, 0, 200, 28), juce::Justification::centredLeft, false);

    g.setColour (muted);
    g.setFont (juce::Font (12.0f));
    g.drawText (voice == 11 ? "Root C / 32.70 Hz. Sequence notes with Step details > Pitch." : "Craft a voice. Hear it in your beat.",
                juce::Rectangle<int> (0, 39, 600, 14), juce::Justification::centredLeft, false);

    const juce::String titles[] = { "SOURCE / " + names[voice].toUpperCase(), "WAVETABLE / SHAPE",
                                    "ENVELOPE / MOVEMENT", "FILTER / CHARACTER" };
    for (size_t c = 0; c < cards.size(); ++c)
    {
        const auto area = cards[c].toFloat();
        const bool wavetableCard = c == (size_t) StudioCard::wavetable;

        g.setColour (panel);
        g.fillRoundedRectangle (area, 10.0f);
        g.setColour (line);
        // A one pixel stroke is centred on its path, so the half pixel inset keeps it within the
        // card. The limits stop a tiny page from giving a negative size.
        const juce::Rectangle<float> outline (area.getX() + 0.5f, area.getY() + 0.5f,
                                              juce::jmax (0.0f, area.getWidth() - 1.0f), juce::jmax (0.0f, area.getHeight() - 1.0f));
        g.drawRoundedRectangle (outline, 10.0f, 1.0f);

        const bool amberCard = c == (size_t) StudioCard::source || c == (size_t) StudioCard::envelope;
        g.setColour (amberCard ? amber : mint);
        g.fillRoundedRectangle (area.getX() + 16.0f, area.getY() + 17.0f, 3.0f, 17.0f, 1.0f);

        g.setColour (ink);
        g.setFont (juce::Font (13.0f, juce::Font::bold));
        // The wavetable title stops six pixels short of the Reset shape button, which sits in that
        // card's header.
        const int titleWidth = cards[c].getWidth() - (wavetableCard ? 146 : 45);
        g.drawText (titles[c], juce::Rectangle<int> (cards[c].getX() + 28, cards[c].getY() + 13, titleWidth, 24),
                    juce::Justification::centredLeft, true);
    }
}
} // namespace drumsUI
