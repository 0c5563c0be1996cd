#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorContent;

namespace drumsUI
{
/** The bottom row of the main page: the Piano button, the MIDI input indicator and the transport
    position; the page's status line sits between them. */
class StatusRow
{
public:
    explicit StatusRow (EditorContent&);

    void layOut (int width, int height);

    /** Opens the piano window on the first press, then shows or hides it. */
    void togglePiano();

    EditorContent& page;
    juce::TextButton pianoButton { "Piano" };
    juce::Label midiLabel, positionLabel;

private:
    JUCE_DECLARE_NON_COPYABLE (StatusRow)
};
} // namespace drumsUI
