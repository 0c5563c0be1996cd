#include "editor/mainpage/StatusRow.h"

#include "Plugin.h"
#include "editor/EditorContent.h"
#include "editor/mainpage/PageWidgets.h"

namespace drumsUI
{
StatusRow::StatusRow (EditorContent& owner) : page (owner)
{
    addButton (page, pianoButton, "toggle-musical-piano",
               "Open a playable piano independently of key mappings. Drum notes trigger their existing pads.");
    pianoButton.onClick = [this] { togglePiano(); };

    addLabel (page, midiLabel, 12.0f);
    midiLabel.setTitle ("MIDI input activity");
    addLabel (page, positionLabel, 12.0f);
    positionLabel.setJustificationType (juce::Justification::centredRight);
}

void StatusRow::layOut (int w, int h)
{
    const int y = h - 28, height = 22;
    pianoButton.setBounds (24, y, 80, height);
    midiLabel.setBounds (w - 420, y, 235, height);
    positionLabel.setBounds (w - 180, y, 156, height);
}

void StatusRow::togglePiano()
{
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
} // namespace drumsUI
