#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Radir;

namespace drumsUI
{
/** The effects rack (page 2 for the selected drum; the kit effects panel holds one for the kit bus).

    Stand-in: the page exists with the members and callbacks its owner wires; its controls are
    not built yet. */
class VoiceFxPanel : public juce::Component
{
public:
    VoiceFxPanel (Radir&, bool kit);

    /** Shows the effects of this voice 0..11. */
    void setVoice (int voice);

    /** Re-reads the processor's values for what the page shows; called while the page is on show. */
    void refresh();

    std::function<void (int)> onVoiceChanged;

    Radir& drums;
    const bool kit;
    int voice = 0;
};
} // namespace drumsUI
