/*
 * Fills the bottom row with the piano button, the page's status text, the MIDI indicator and the
 * playing position. The button acts directly on the page's piano window, while the two refresh
 * methods read the processor's current values and rewrite their labels. They have to be called
 * repeatedly: the MIDI flash is counted in calls, not in time.
 */
#include "editor/mainpage/StatusRow.h"

#include "Plugin.h"
#include "editor/EditorContent.h"
#include "editor/look/Palette.h"
#include "editor/look/TextColour.h"
#include "editor/mainpage/PatternPages.h"
#include "editor/mainpage/PageWidgets.h"

namespace drumsUI
{
namespace
{
// The call that sees an event is lit, as are the next seven quiet ones; the eighth brings the
// count to 0.
constexpr int midiFlashTicks = 8;
} // namespace

StatusRow::StatusRow (EditorContent& owner) : page (owner)
{
    addButton (*this, pianoButton, "toggle-musical-piano",
               "Open a playable piano independently of key mappings. Drum notes trigger their existing pads.");
    pianoButton.onClick = [this] { togglePiano(); };

    // This label is a member of the page but becomes a child of this row, so its bounds are
    // relative to the row like those of the others.
    addLabel (*this, page.statusLabel, 12.0f);
    addLabel (*this, midiLabel, 12.0f);
    midiLabel.setTitle ("MIDI input activity");
    addLabel (*this, positionLabel, 12.0f);
    positionLabel.setJustificationType (juce::Justification::centredRight);
}

void StatusRow::resized()
{
    const int w = layout.width, y = layout.height - 28, height = 22;
    // At w = 1040 the status text spans 114 to 614, the MIDI text 620 to 855 and the position 860
    // to 1016, leaving 24 pixels at the right edge.
    put (pianoButton, { 24, y, 80, height });
    put (page.statusLabel, { 114, y, w - 540, height });
    put (midiLabel, { w - 420, y, 235, height });
    put (positionLabel, { w - 180, y, 156, height });
}

void StatusRow::togglePiano()
{
    // The window is created on first use and kept in the page for later. One that is already
    // visible is released and the method returns, so the lines that show it and bring it to front
    // serve new and hidden windows.
    auto& window = page.pianoWindow;
    if (window == nullptr)
        window = std::make_unique<ZurePianoWindow> (page.drums.pianoEvents, page.drums.getName());
    else if (window->isVisible())
    {
        window->release();
        return;
    }
    window->setVisible (true);
    window->toFront (true);
}

void StatusRow::refreshMidiIndicator()
{
    // A changed count marks new input, so a repeat of the same note still restarts the flash,
    // which comparing the event itself would miss.
    const int count = page.drums.midiEventCount.load();
    if (count != lastMidiCount)
    {
        lastMidiCount = count;
        midiFlash = midiFlashTicks;
    }
    else if (midiFlash > 0)
        --midiFlash;

    auto& label = midiLabel;
    if (lastMidiCount == 0)
        label.setText ("MIDI IN | Waiting for a note or CC", juce::dontSendNotification);
    else
    {
        // One integer packs the event: channel from bit 16 up, the controller flag in bit 15, the
        // number in bits 8 to 14 and the value in the low seven. 664676 reads as channel 10, note
        // 36, value 100.
        const int event = page.drums.lastMidiEvent.load();
        const bool controller = (event >> 15 & 1) != 0;
        label.setText (juce::String (midiFlash > 0 ? "MIDI IN > " : "MIDI | ") + "Ch " + juce::String (event >> 16)
                           + (controller ? "  CC " : "  Note ") + juce::String (event >> 8 & 0x7f) + "  /  "
                           + juce::String (event & 0x7f),
                       juce::dontSendNotification);
    }
    setTextColourIfChanged (label, midiFlash > 0 ? mint : muted);
}

void StatusRow::refreshPosition (PatternGeometry pattern, bool following)
{
    auto& drums = page.drums;
    const bool stepEntry = drums.stepEntry.load();
    // Step entry shows its own cursor in place of the transport's step. The pattern needs a
    // stepsPerBar above 0, since the text divides by it.
    const int position = Radir::clampStep (stepEntry ? drums.stepCursor.load() : drums.transportStep.load(), pattern.length);

    // The first match wins, so step entry and the practice click hide the DAW and running states
    // even when those hold as well.
    const char* state = stepEntry                    ? "Step entry"
                        : drums.practiceClick.load() ? "Practice click"
                        : following                  ? "DAW"
                        : isOn (drums.runValue)      ? "Playing"
                                                     : "Stopped";
    positionLabel.setText (patternPages::stepText (position, pattern.stepsPerBar) + "   " + state, juce::dontSendNotification);
}
} // namespace drumsUI
