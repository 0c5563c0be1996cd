#pragma once

#include "panels/EffectFields.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Radir;

namespace drumsUI
{
/** The details view of a styled effect of a rack (chorus, delay or reverb): its style picker,
    the rack's three knobs and the style's extra ones, the delay's sync, division and ping-pong
    or the reverb's freeze, a help sentence and tabs to the other two effects. Its rack shows it
    in place of the cards. Writes only through attachments; message thread only. */
class EffectDetails : public juce::Component
{
public:
    EffectDetails (Radir&, bool kit);
    ~EffectDetails() override;

    void resized() override;

    /** Rebuilds the view for this voice (ignored by the kit view) and effect 0..2. */
    void open (int voice, int effect);

    /** Enables what the chosen style and the delay's sync use, and sets the help sentence. */
    void refresh();

    Radir& drums;
    const bool kit;
    int voice = 0;
    int effect = 0;
    std::vector<std::unique_ptr<Control>> controls;
    juce::Label titleLabel, helpLabel;
    juce::TextButton backButton { "Back to rack" };
    juce::TextButton tempoSyncButton { "Tempo sync" }, pingPongButton { "Ping-pong" }, freezeButton { "Freeze tail" };
    juce::ComboBox stylePicker, divisionPicker;
    std::array<juce::TextButton, 3> tabs;
    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<BoxAttachment>> boxAttachments;
    std::function<void()> onBack;

private:
    juce::String parameterId (const juce::String& field) const;

    /** A knob of a base field (a row of VoiceEffects::specs) or of an extended one. */
    void add (const juce::String& caption, const juce::String& field, Unit, const juce::String& tooltip);
    void extra (const juce::String& caption, int row, Unit, const juce::String& tooltip);

    void bindButton (juce::Button&, const juce::String& field);
    void bindBox (juce::ComboBox&, const juce::String& field);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectDetails)
};
} // namespace drumsUI
