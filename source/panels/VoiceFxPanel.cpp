/*
 * Lays out the effect cards and binds their controls to the parameters of one voice or of the kit.
 * setVoice rebuilds the knobs and attachments, then brings visibility, enablement and bounds in
 * line with them. openDetails decides between the cards and the details view, and showDetails,
 * refresh, resized and paint follow it. The knobs lie in controls in card order, three to a card,
 * and refresh and resized find them by that position.
 */
#include "panels/VoiceFxPanel.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "panels/EffectCard.h"
#include "panels/VoicePicker.h"
#include "processor/ParameterWriter.h"

namespace drumsUI
{
namespace
{
constexpr int knobsPerCard = 3;
constexpr int delayCard = 3;
// Index 10 in controls, the second knob of the fourth card; it must change if effectCards is
// reordered.
constexpr int delayTimeKnob = delayCard * knobsPerCard + 1;

constexpr const char* kitHeading = "FULL KIT / Saturation > Crush > Chorus > Phaser > Delay > Reverb > Linked compressor";
constexpr const char* drumHeading = "PER DRUM / Crush > Chorus > Phaser > Delay > Reverb > Compressor";
} // namespace

VoiceFxPanel::VoiceFxPanel (Radir& radir, bool forKit) : drums (radir), kit (forKit), details (radir, forKit)
{
    setComponentID ("voice-fx");
    for (auto* child : std::initializer_list<juce::Component*> { &voicePicker, &hitButton, &tempoSyncButton, &divisionPicker })
        addAndMakeVisible (child);

    voicePicker.setComponentID ("fx-voice");
    voicePicker.setTitle ("Drum effects");
    fillVoicePicker (voicePicker);
    forwardVoicePicks (voicePicker, onVoiceChanged);

    hitButton.setComponentID ("fx-hit");
    // The voice is read at the click, so the button follows setVoice without being wired again.
    hitButton.onClick = [this] { drums.auditionTriggers[(size_t) voice].exchange (1); };
    tempoSyncButton.setClickingTogglesState (true);
    tempoSyncButton.setTooltip ("Use musical delay divisions at the current internal or DAW tempo.");
    fillDivisionPicker (divisionPicker);

    // Index i means the same effect in styleBoxes, detailButtons, styleAttachments and
    // styledEffects, and as the value of openDetails.
    for (int i = 0; i < (int) styleBoxes.size(); ++i)
    {
        fillStylePicker (styleBoxes[(size_t) i], i);
        auto& button = detailButtons[(size_t) i];
        button.setButtonText ("Details");
        button.setTitle (juce::String (styledEffects[(size_t) i].name) + " details");
        button.setComponentID ((kit ? "kit-" : "voice-") + juce::String ("effect-details-") + juce::String (i));
        button.onClick = [this, i] { showDetails (i); };
        addAndMakeVisible (styleBoxes[(size_t) i]);
        addAndMakeVisible (button);
    }

    addChildComponent (details);
    details.onBack = [this] { showDetails (-1); };

    // Until this call controls is empty, while refresh and resized index into it.
    setVoice (0);
    voicePicker.setVisible (! kit);
    hitButton.setVisible (! kit);
}

VoiceFxPanel::~VoiceFxPanel()
{
    // The attachments end before the boxes and buttons they are bound to.
    for (auto& attachment : styleAttachments)
        attachment.reset();
    syncAttachment.reset();
    divisionAttachment.reset();
    controls.clear();
}

juce::String VoiceFxPanel::parameterId (const juce::String& field) const
{
    return effectParameterId (kit, voice, field);
}

void VoiceFxPanel::add (const juce::String& caption, const juce::String& field, Unit unit, const juce::String& tooltip)
{
    addEffectKnob (*this, controls, drums, caption, parameterId (field), unit, tooltip);
}

void VoiceFxPanel::setVoice (int newVoice)
{
    voice = juce::jlimit (0, numVoices - 1, newVoice);
    // A notification here would go out through onVoiceChanged, which the owner answers with
    // setVoice again. IDs are voice + 1 because a JUCE combo box keeps 0 for no selection.
    voicePicker.setSelectedId (voice + 1, juce::dontSendNotification);

    controls.clear();
    syncAttachment.reset();
    divisionAttachment.reset();

    for (const auto& card : effectCards)
        for (const auto& knob : card.knobs)
            add (knob.caption, baseField (knob.row), knob.unit,
                 kit && knob.kitTooltip != nullptr ? knob.kitTooltip : knob.tooltip);

    syncAttachment = bind (drums, tempoSyncButton, parameterId (baseField (VoiceEffects::delaySync)));
    divisionAttachment = bind (drums, divisionPicker, parameterId (baseField (VoiceEffects::delayDivision)));

    for (int i = 0; i < (int) styleBoxes.size(); ++i)
    {
        auto& attachment = styleAttachments[(size_t) i];
        // Assigning alone would build the new attachment while the old one still lives, and the
        // old one could then write the new voice's value into the previous voice's parameter.
        attachment.reset();
        attachment = bind (drums, styleBoxes[(size_t) i], parameterId (extendedField (styledEffects[(size_t) i].styleRow)));
    }

    // The knobs are new, so showDetails hides them again if a details view is open, and opens that
    // view for the new voice. refresh then sets which delay control is enabled.
    showDetails (openDetails);
    refresh();
    resized();
}

void VoiceFxPanel::showDetails (int index)
{
    // Any negative index becomes -1, and 7 becomes 2, the last styled effect.
    openDetails = index < 0 ? -1 : juce::jmin (index, (int) styleBoxes.size() - 1);
    const bool cardsShown = openDetails < 0;

    for (auto& control : controls)
        control->setVisible (cardsShown);
    for (size_t i = 0; i < styleBoxes.size(); ++i)
    {
        styleBoxes[i].setVisible (cardsShown);
        detailButtons[i].setVisible (cardsShown);
    }
    tempoSyncButton.setVisible (cardsShown);
    divisionPicker.setVisible (cardsShown);
    voicePicker.setVisible (cardsShown && ! kit);
    hitButton.setVisible (cardsShown && ! kit);

    details.setVisible (! cardsShown);
    if (! cardsShown)
        details.open (voice, openDetails);

    resized();
    repaint();
}

void VoiceFxPanel::refresh()
{
    if (openDetails >= 0)
        details.refresh();

    const bool synced = ParameterWriter (drums.parameters).plain (parameterId (baseField (VoiceEffects::delaySync))) > 0.5f;
    controls[(size_t) delayTimeKnob]->setEnabled (! synced);
    divisionPicker.setEnabled (synced);
}

void VoiceFxPanel::resized()
{
    const int w = getWidth(), h = getHeight();

    details.setBounds (getLocalBounds());
    // Hidden cards keep their old bounds; showDetails calls resized on the way back, which catches
    // up with any change of size.
    if (openDetails >= 0)
        return;

    voicePicker.setBounds (0, 0, 190, 32);
    hitButton.setBounds (200, 0, 76, 32);

    // 24 is two gaps of 12, and 56 is the 44 above the cards plus the 12 between rows. At 924 x
    // 656 each card is 300 x 300 and the second row runs from 356 to 656.
    const int cardWidth = (w - 24) / 3, cardHeight = (h - 56) / 2;
    const int knobWidth = (cardWidth - 16) / knobsPerCard;
    // Knobs are never lower than 90. A card height of 208 gives 90 either way and 209 gives 91, so
    // there is no jump at the switch.
    const int knobHeight = cardHeight < 209 ? 90 : cardHeight - 118;

    for (int c = 0; c < (int) cards.size(); ++c)
    {
        const int x = (c % 3) * (cardWidth + 12), y = c < 3 ? 44 : cardHeight + 56;
        cards[(size_t) c] = { x, y, cardWidth, cardHeight };

        for (int j = 0; j < knobsPerCard; ++j)
            controls[(size_t) (c * knobsPerCard + j)]->setBounds (x + 8 + j * knobWidth, y + 68, knobWidth, knobHeight);

        // A negative styledEffect marks a card without a style picker or Details button.
        if (const auto styled = effectCards[(size_t) c].styledEffect; styled >= 0)
        {
            const int right = x + cardWidth;
            styleBoxes[(size_t) styled].setBounds (right - 180, y + 10, 168, 30);
            detailButtons[(size_t) styled].setBounds (right - 94, y + 43, 82, 24);
        }

        if (c == delayCard)
        {
            tempoSyncButton.setBounds (x + 12, y + cardHeight - 40, 116, 28);
            divisionPicker.setBounds (x + 136, y + cardHeight - 40, cardWidth - 148, 28);
        }
    }
}

void VoiceFxPanel::paint (juce::Graphics& g)
{
    if (openDetails >= 0)
        return;

    const int w = getWidth();
    g.setColour (muted);
    g.setFont (juce::Font (13.0f));
    // The drum heading starts at 300 to clear the picker and the Hit button, which ends at 276.
    if (kit)
        g.drawText (kitHeading, juce::Rectangle<int> (0, 3, w, 28), juce::Justification::centredLeft, true);
    else
        g.drawText (drumHeading, juce::Rectangle<int> (300, 3, w - 300, 28), juce::Justification::centredLeft, true);

    // Uses the rectangles stored by the last resized with cards showing.
    for (size_t c = 0; c < cards.size(); ++c)
        paintEffectCard (g, cards[c], effectCards[c]);
}
} // namespace drumsUI
