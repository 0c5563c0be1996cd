/*
 * Builds the row of controls for pattern length, grid detail, humanizing, dice, random beats and
 * auditioning, and ties them to the plugin's parameters. Two kinds of binding are used: toggles
 * and bars work through button and slider attachments, while the bar and resolution boxes are
 * one-way followers whose user changes go to the EditorContent, which handles the pattern edit.
 * The style choice is no parameter here; chooseStyle() keeps it in randomStyle.
 */
#include "editor/mainpage/GridToolbar.h"

#include "Plugin.h"
#include "editor/EditorContent.h"

#include <cmath>

namespace drumsUI
{
namespace
{
// The order matters, since the position becomes the style number: item IDs start at 1 and
// chooseStyle() subtracts 2, so "All styles" gives -1, "Trap" 0 and "Downtempo" 15.
const juce::StringArray styles { "All styles", "Trap", "Drill", "Drum & bass", "Jungle", "Synth-pop", "Ambient",
                                 "Experimental", "Industrial", "Hard rock", "Distorted", "Hip-hop", "House", "Techno",
                                 "Electro", "Breakbeat", "Downtempo" };

/** Follows a parameter in a combo box whose item IDs are the rounded value plus an offset; only a
    user's choice reaches the box's change handler. */
std::unique_ptr<juce::ParameterAttachment> follow (juce::AudioProcessorValueTreeState& parameters,
                                                  const juce::String& parameterID, juce::ComboBox& box, int offset)
{
    auto* parameter = parameters.getParameter (parameterID);
    // An unknown ID yields an empty pointer: the box still works for the user but follows nothing.
    if (parameter == nullptr)
        return {};
    // The callback holds the box by reference, so the box must outlive the attachment. Rounding
    // comes before the cast because a value such as 1.9999 would otherwise be cut to 1. Without
    // dontSendNotification, a value arriving from the host or an undo would run the box's onChange
    // and edit the pattern again.
    auto attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter, [&box, offset] (float value)
        { box.setSelectedId ((int) std::nearbyint (value) + offset, juce::dontSendNotification); });
    // The attachment reports later changes by itself; this call makes the box show the present
    // value from the start.
    attachment->sendInitialUpdate();
    return attachment;
}
} // namespace

GridToolbar::GridToolbar (EditorContent& owner) : page (owner)
{
    auto& drums = page.drums;

    for (int bars = 1; bars <= Radir::maxBars; ++bars)
        barsBox.addItem (juce::String (bars) + (bars == 1 ? " bar" : " bars"), bars);
    addComboBox (*this, barsBox, "bars", "Pattern bars",
                 "1-8 bars in 4/4. New bars repeat the current phrase. Previously used bars and later edits are preserved, "
                 "including silent bars. Undo edit restores the previous pattern.");
    // The items must exist before this, because the initial update selects one by ID. The ID is
    // the bar count itself, hence offset 0.
    barsAttachment = follow (drums.parameters, "bars", barsBox, 0);
    barsBox.onChange = [this] { page.changePatternBars (barsBox.getSelectedId()); };

    resolutionBox.addItemList ({ "8 steps / bar", "16 steps / bar", "32 steps / bar" }, 1);
    addComboBox (*this, resolutionBox, "resolution", "Steps per bar",
                 "Grid detail: 8, 16 or 32 steps per 4/4 bar. Finer grids keep hits on the same beats. Coarser grids snap "
                 "hits and keep the strongest collision. BPM and bar count stay the same. Undo edit restores the previous "
                 "grid. Swing follows the selected subdivision.");
    // A combo box reads ID 0 as no selection, so the zero-based value is shifted by 1: value 1
    // selects ID 2, "16 steps / bar", and onChange subtracts the 1 again.
    resolutionAttachment = follow (drums.parameters, "resolution", resolutionBox, 1);
    resolutionBox.onChange = [this] { page.changeGridResolution (resolutionBox.getSelectedId() - 1); };

    addButton (*this, humanizeButton, "humanize",
               "Toggle playback humanization. Time adds random delays up to the chosen amount; Velocity varies hit strength "
               "above and below its programmed value. Grid data and live playing stay unchanged.");
    // A text button does not toggle on a click by default, and the attachment passes on the toggle
    // state.
    humanizeButton.setClickingTogglesState (true);
    humanizeAttachment = std::make_unique<ButtonAttachment> (drums.parameters, "humanize", humanizeButton);

    timeLabel.setText ("Time", juce::dontSendNotification);
    addLabel (*this, timeLabel, 11.0f);
    humanizeTimeAttachment = addBar (*this, humanizeTimeSlider, drums.parameters, "humanizeTime", Unit::time, "Humanize timing",
                                     "Random playback delay from zero to this amount (0-20 ms). Limited automatically on very "
                                     "fast or swung steps. No timing change to live MIDI, recording or the metronome.",
                                     44, 24);
    // Keeps a wheel movement over the bar from changing the value by accident.
    humanizeTimeSlider.setScrollWheelEnabled (false);

    velocityLabel.setText ("Velocity", juce::dontSendNotification);
    addLabel (*this, velocityLabel, 11.0f);
    humanizeVelocityAttachment = addBar (*this, humanizeVelocitySlider, drums.parameters, "humanizeVelocity", Unit::percent,
                                         "Humanize velocity",
                                         "Random playback strength variation above/below the programmed hit velocity (0-30%). "
                                         "Zero keeps the original strength. Does not rewrite step velocities.",
                                         44, 24);
    humanizeVelocitySlider.setScrollWheelEnabled (false);

    addButton (*this, diceButton, "dice-sounds",
               "Roll a new sound for each drum voice. Uses matching library samples, tuned high/middle/low toms and a "
               "bass-focused Sub Kick. Keeps the beat, tempo, mix, FX and modulation. Undo edit restores your previous sounds.");
    // The call returns while the sounds are still being chosen; the roll disables this button
    // until it ends.
    diceButton.onClick = [this] { page.rollSounds(); };

    addButton (*this, randomButton, "random-pattern",
               "Generate a musical beat at the current bar count and grid. Uses rhythmic anchors, variations, ghost hits and "
               "phrase-ending fills. Keeps sounds, FX, tempo and swing; disarms recording. Undo edit restores the previous "
               "pattern. The arrow chooses a style.");
    randomButton.setTitle ("Random pattern");
    randomButton.onClick = [this] { page.generatePattern(); };

    randomStyleBox.addItemList (styles, 1);
    // Matches the initial randomStyle of -1. Selecting silently, before onChange is set, keeps
    // chooseStyle() from writing a status message during construction.
    randomStyleBox.setSelectedId (1, juce::dontSendNotification);
    addComboBox (*this, randomStyleBox, "random-pattern-style", "Random pattern style",
                 "Pattern style: All styles. Choose a style for Random.");
    randomStyleBox.onChange = [this] { chooseStyle(); };

    addButton (*this, auditionButton, "auditionEdits",
               "Preview a drum when you add a hit to the grid or enable it in Step details. Uses that step's velocity, "
               "pitch, length and accent; respects mute and solo. Removing hits and undo/redo stay silent. Previews never "
               "record extra hits.");
    auditionButton.setClickingTogglesState (true);
    auditionAttachment = std::make_unique<ButtonAttachment> (drums.parameters, "auditionEdits", auditionButton);
}

GridToolbar::~GridToolbar()
{
    // The attachments refer to the widgets and the parameters, so they are released while both
    // still exist.
    humanizeVelocityAttachment.reset();
    humanizeTimeAttachment.reset();
    auditionAttachment.reset();
    humanizeAttachment.reset();
    resolutionAttachment.reset();
    barsAttachment.reset();
}

void GridToolbar::resized()
{
    // The humanize group and the boxes left of it have fixed places ending at x = 632; the dice
    // and what follows are measured from the right edge. The two groups touch at a width of 1035
    // (1035 - 403 = 632) and overlap below that.
    const int w = layout.width;
    constexpr int y = 159, height = 28;
    put (barsBox, { 40, y, 80, height });
    put (resolutionBox, { 128, y, 140, height });
    put (humanizeButton, { 276, y, 80, height });
    put (timeLabel, { 362, y, 31, height });
    put (humanizeTimeSlider, { 393, y, 87, height });
    put (velocityLabel, { 486, y, 47, height });
    put (humanizeVelocitySlider, { 533, y, 99, height });
    put (diceButton, { w - 403, y, 30, height });
    put (randomButton, { w - 369, y, 74, height });
    put (randomStyleBox, { w - 291, y, 30, height });
    put (auditionButton, { w - 253, y, 110, height });
}

void GridToolbar::chooseStyle()
{
    randomStyle = randomStyleBox.getSelectedId() - 2;
    const auto style = randomStyleBox.getText();
    // The box is just 30 pixels wide, too narrow for a style's name, so the tooltip and the status
    // line tell which one is chosen.
    randomStyleBox.setTooltip ("Pattern style: " + style + ". Choose a style for Random.");
    page.setStatus ("Random style: " + style + ". Click Random to create a new beat.");
}
} // namespace drumsUI
