/*
 * Fills a drum picker and passes its picks on as voice indices.
 */
#include "panels/VoicePicker.h"

#include "Plugin.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
void fillVoicePicker (juce::ComboBox& picker)
{
    picker.clear (juce::dontSendNotification);
    for (const int voice : Radir::displayOrder)
        picker.addItem (names[voice], voice + 1);
}

void forwardVoicePicks (juce::ComboBox& picker, const std::function<void (int)>& onVoiceChanged)
{
    // Captured by reference, so a callback assigned later is still found; both objects must
    // outlive this handler.
    picker.onChange = [&picker, &onVoiceChanged]
    {
        if (onVoiceChanged && picker.getSelectedId() > 0)
            onVoiceChanged (picker.getSelectedId() - 1);
    };
}
} // namespace drumsUI
