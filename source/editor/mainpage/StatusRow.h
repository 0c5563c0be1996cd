#pragma once

#include "editor/mainpage/MainPageArea.h"
#include "engine/sequencer/PatternGeometry.h"

class EditorContent;

namespace drumsUI
{
/** The bottom row of the main page: the Piano button, the page's status line (a member of the
    page, which every operation writes), the MIDI input indicator and the transport position. */
class StatusRow : public MainPageArea
{
public:
    explicit StatusRow (EditorContent&);

    void resized() override;

    /** Opens the piano window on the first press, then shows or hides it. */
    void togglePiano();

    /** The last MIDI event, prefixed "MIDI IN > " in mint for 8 ticks after it came. */
    void refreshMidiIndicator();

    /** Bar and step of the transport (or the step entry cursor) and what drives it. */
    void refreshPosition (PatternGeometry, bool following);

    EditorContent& page;
    juce::TextButton pianoButton { "Piano" };
    juce::Label midiLabel, positionLabel;

    /** What the refresh last saw of the processor's MIDI event counter, and the ticks the
        indicator still shows the event as new. */
    int lastMidiCount = 0, midiFlash = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (StatusRow)
};
} // namespace drumsUI
