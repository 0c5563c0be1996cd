#pragma once

#include "panels/EffectDetails.h"
#include "panels/EffectFields.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Radir;

namespace drumsUI
{
/** The effect rack: six cards of three knobs in the order of the effect chain, with style
    pickers, Details buttons and the delay's sync and division. One serves page 2 for the selected
    drum (with a drum picker and "Hit"); the kit effects panel holds one for the kit bus. A
    Details button shows the effect's details view in place of the cards.

    Writes only through attachments, outside the main page's undo history; message thread only. */
class VoiceFxPanel : public juce::Component
{
public:
    VoiceFxPanel (Radir&, bool kit);
    ~VoiceFxPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Rebinds the rack (and an open details view) to this voice, clamped to 0..11. */
    void setVoice (int voice);

    /** Shows the details of chorus, delay or reverb (0..2) in place of the cards; -1 the cards. */
    void showDetails (int index);

    /** Re-reads what the rack enables: the delay's time or division, and an open details view. */
    void refresh();

    Radir& drums;
    int voice = 0;
    const bool kit;
    std::vector<std::unique_ptr<Control>> controls;
    std::array<juce::Rectangle<int>, 6> cards;
    std::array<juce::ComboBox, 3> styleBoxes;
    std::array<juce::TextButton, 3> detailButtons;
    std::array<std::unique_ptr<BoxAttachment>, 3> styleAttachments;
    EffectDetails details;
    int openDetails = -1;
    juce::TextButton tempoSyncButton { "Tempo sync" };
    juce::ComboBox divisionPicker;
    std::unique_ptr<ButtonAttachment> syncAttachment;
    std::unique_ptr<BoxAttachment> divisionAttachment;
    juce::ComboBox voicePicker;
    juce::TextButton hitButton { "Hit" };

    /** The user picked a drum (voice index); the owner answers with setVoice. */
    std::function<void (int)> onVoiceChanged;

private:
    juce::String parameterId (const juce::String& field) const;
    void add (const juce::String& caption, const juce::String& field, Unit, const juce::String& tooltip);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceFxPanel)
};
} // namespace drumsUI
