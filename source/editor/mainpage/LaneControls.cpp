/*
 * Builds one row of controls for each voice and lays the rows out beside the grid. Mute, Solo and
 * level are bound to the voice's parameters by attachments, while the name and Hit buttons call
 * into the page with the voice number captured when they were made. A row therefore acts on its
 * own voice, whichever one is selected. The attachments have to be gone before the widgets they
 * listen to.
 */
#include "editor/mainpage/LaneControls.h"

#include "Plugin.h"
#include "editor/EditorContent.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
LaneControls::LaneControls (EditorContent& owner) : page (owner)
{
    auto& drums = page.drums;

    for (int v = 0; v < numVoices; ++v)
    {
        const auto i = (size_t) v;
        const auto& name = names[v];
        const auto note = juce::String (Radir::notes[v]);

        // The captions come after the tooltips, so these carry no caption prefix.
        auto& lane = laneButtons[i];
        addButton (*this, lane, "lane-" + juce::String (v), "Select " + name + " without sounding it. MIDI note " + note + ".");
        lane.setButtonText (name);
        lane.setTitle ("Select " + name);
        lane.setColour (juce::TextButton::buttonOnColourId, laneColour (v));
        // The selected step is passed back unchanged, so that changing the voice keeps the place
        // in the pattern.
        lane.onClick = [this, v] { page.select (v, page.selectedStep, false); };

        auto& hit = hitButtons[i];
        addButton (*this, hit, "hit-" + juce::String (v), "Audition " + name + ". MIDI note " + note + ".");
        hit.setButtonText ("Hit");
        hit.setTitle ("Audition " + name);
        hit.onClick = [this, v]
        {
            // The trigger is set to 1, not counted up, so a second click before it is cleared adds
            // nothing. It is stored for this voice before the selection moves.
            page.drums.auditionTriggers[(size_t) v].store (1);
            page.select (v, page.selectedStep, false);
        };

        // Mute and Solo toggle their voice's parameter.
        const auto addSwitch = [this, &drums, v, &name] (juce::TextButton& button, const juce::String& caption,
                                                         const juce::String& tooltip, juce::Colour on)
        {
            // The caption in lower case serves twice, for the component ID and for the parameter
            // field: "Mute" on voice 3 gives "mute-3" here and the field "mute" below. Rewording a
            // caption would therefore bind another parameter.
            addButton (*this, button, caption.toLowerCase() + "-" + juce::String (v), tooltip);
            button.setButtonText (caption);
            button.setTitle (caption + " " + name);
            // The attachment passes on the button's toggle state, so a click has to flip that
            // state by itself.
            button.setClickingTogglesState (true);
            button.setColour (juce::TextButton::buttonOnColourId, on);
            return std::make_unique<ButtonAttachment> (drums.parameters, Radir::id (v, caption.toLowerCase()), button);
        };
        muteAttachments[i] = addSwitch (muteButtons[i], "Mute", "Mute " + name + ".", amber);
        soloAttachments[i] = addSwitch (soloButtons[i], "Solo", "Solo " + name + ". Multiple solos can play together; mute still takes priority.", mint);

        auto& level = levelSliders[i];
        levelAttachments[i] = addBar (*this, level, drums.parameters, Radir::id (v, "level"), Unit::percent, name + " level",
                                      name + " level. Double-click to reset.", 0, 0);
        // With its own wheel handling off, the slider hands wheel movement to its parent, so
        // scrolling over the lanes does not change levels.
        level.setScrollWheelEnabled (false);
    }
}

LaneControls::~LaneControls()
{
    // An attachment removes itself from its widget and its parameter when it is destroyed, so both
    // must still exist at this point.
    for (auto& attachment : levelAttachments)
        attachment.reset();
    for (auto& attachment : soloAttachments)
        attachment.reset();
    for (auto& attachment : muteAttachments)
        attachment.reset();
}

void LaneControls::resized()
{
    for (int v = 0; v < numVoices; ++v)
    {
        const auto i = (size_t) v;
        const int y = layout.laneTop (v), height = layout.laneHeight();
        // The columns are fixed and only the top and height come from the layout. The level bar
        // ends at 367, so a wider column means moving those to its right.
        put (laneButtons[i], { 43, y, 111, height });
        put (hitButtons[i], { 160, y, 40, height });
        put (muteButtons[i], { 205, y, 48, height });
        put (soloButtons[i], { 258, y, 48, height });
        put (levelSliders[i], { 312, y, 55, height });
    }
}
} // namespace drumsUI
