/*
 * Lays out real buttons and sliders in fixed states under one shared look, so that a single
 * snapshot shows how each state is drawn. The constructor builds the child components and
 * describes their state through component IDs, properties and toggle flags; paint adds only the
 * colour swatches above them. Positions are fixed pixels on a 1000 by 620 sheet, so a new entry
 * needs a check that it still fits.
 */
#include "LookSheet.h"

#include "Plugin.h"
#include "editor/look/Look.h"
#include "editor/look/Palette.h"

namespace
{
const std::pair<const char*, juce::Colour> paletteColours[] = {
    { "background", drumsUI::background }, { "panel", drumsUI::panel }, { "surface", drumsUI::surface },
    { "ink", drumsUI::ink },               { "muted", drumsUI::muted }, { "mint", drumsUI::mint },
    { "line", drumsUI::line },             { "amber", drumsUI::amber },
};

// Each name becomes a column 60 pixels wide. The sixteenth ends at 20 + 15 * 60 + 50 = 970; a
// seventeenth would end at 1030, beyond the sheet's edge.
const char* const iconIds[] = { "open-drum-pads-icon", "dice-sounds", "restart", "previous-step",
                                "transport-play", "next-step", "trigger-step", "trigger-drum",
                                "record", "undo-take", "midi-learn", "key-learn", "maps",
                                "keyboard-focus", "metronome", "help" };
} // namespace

LookSheet::LookSheet() : look (std::make_unique<drumsUI::Look>())
{
    // Child components without a look of their own inherit this one, so it is set once here and
    // not on each part.
    setLookAndFeel (look.get());
    setSize (1000, 620);

    const auto add = [this] (juce::Component* part, juce::Rectangle<int> bounds)
    {
        // The array owns the part; adding a child component does not pass ownership to the parent.
        parts.add (part);
        part->setBounds (bounds);
        addAndMakeVisible (part);
    };

    // Icons: off, toggled on and disabled, one column per icon.
    for (int i = 0; i < (int) std::size (iconIds); ++i)
        for (int row = 0; row < 3; ++row)
        {
            auto* button = new juce::TextButton (iconIds[i]);
            button->setComponentID (iconIds[i]);
            button->setToggleState (row == 1, juce::dontSendNotification);
            button->setEnabled (row != 2);
            add (button, { 20 + i * 60, 250 + row * 40, 50, 32 });
        }

    // Activity glow from none to full.
    for (int i = 0; i < 5; ++i)
    {
        auto* button = new juce::TextButton ("Hit");
        // Dividing by 4.0 keeps the fractions: 0, 0.25, 0.5, 0.75 and 1. Integer division would
        // give 0 for the first four.
        button->getProperties().set ("voiceActivity", i / 4.0);
        add (button, { 20 + i * 90, 400, 80, 28 });
    }

    // Lane headers: no keys, one key, two keys, keys disabled, selected.
    const std::tuple<const char*, bool, bool> caps[] = {
        { "", true, false }, { "A", true, false }, { "QW", true, false }, { "A", false, false }, { "S", true, true } };
    for (int i = 0; i < (int) std::size (caps); ++i)
    {
        // The index also picks the lane's name, colour and ID, so caps must not have more entries
        // than there are voices.
        const auto& [keys, enabled, selected] = caps[i];
        auto* lane = new juce::TextButton (drumsUI::names[i]);
        lane->setComponentID ("lane-" + juce::String (i));
        lane->getProperties().set ("drumKeys", keys);
        lane->getProperties().set ("drumKeysEnabled", enabled);
        lane->setColour (juce::TextButton::buttonOnColourId, drumsUI::laneColour (i));
        lane->setToggleState (selected, juce::dontSendNotification);
        add (lane, { 20 + i * 125, 450, 111, 28 });
    }

    // Dice faces 1 to 6.
    for (int face = 1; face <= 6; ++face)
    {
        auto* dice = new juce::TextButton ("Roll drum sounds");
        dice->setComponentID ("dice-sounds");
        dice->getProperties().set ("diceFace", face);
        add (dice, { 20 + (face - 1) * 40, 510, 30, 32 });
    }

    // A knob, enabled and disabled.
    for (int i = 0; i < 2; ++i)
    {
        auto* knob = new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob->setValue (0.35 + 0.3 * i, juce::dontSendNotification);
        knob->setRange (0.0, 1.0);
        // The knobs stand at 0.35 and 0.65, apart enough to show the value at two angles.
        knob->setValue (0.35 + 0.3 * i, juce::dontSendNotification);
        knob->setEnabled (i == 0);
        add (knob, { 300 + i * 100, 500, 90, 100 });
    }
}

LookSheet::~LookSheet()
{
    // Members are destroyed in reverse order, which would free the look before the parts that draw
    // with it. Clearing the parts first, then detaching the look from the sheet, leaves no
    // component using it when it goes.
    parts.clear();
    setLookAndFeel (nullptr);
}

void LookSheet::paint (juce::Graphics& g)
{
    g.fillAll (drumsUI::background);
    g.setFont (juce::Font (12.0f));

    for (int i = 0; i < (int) std::size (paletteColours); ++i)
    {
        const juce::Rectangle<int> swatch (20 + i * 120, 20, 110, 60);
        g.setColour (paletteColours[i].second);
        g.fillRect (swatch);
        // The outline keeps the background swatch visible, as its fill matches the sheet behind
        // it.
        g.setColour (drumsUI::line);
        g.drawRect (swatch);
        g.setColour (drumsUI::muted);
        // The label sits 2 pixels under the 60 pixel swatch, from y 82 to 100, clear of the lane
        // swatches at 120.
        g.drawText (paletteColours[i].first, swatch.translated (0, 62).withHeight (18), juce::Justification::centredLeft);
    }

    for (int voice = 0; voice < numVoices; ++voice)
    {
        const juce::Rectangle<int> swatch (20 + voice * 80, 120, 72, 60);
        g.setColour (drumsUI::laneColour (voice));
        g.fillRect (swatch);
        g.setColour (drumsUI::muted);
        g.drawText (drumsUI::names[voice], swatch.translated (0, 62).withHeight (18), juce::Justification::centredLeft);
    }
}
