#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Radir;

namespace drumsUI
{
/** The LFO page (page 5): the selected drum's two modulation sources.

    Stand-in: the page exists with the members and callbacks its owner wires; its controls are
    not built yet. */
class ModulationPanel : public juce::Component
{
public:
    explicit ModulationPanel (Radir&);

    /** Shows the LFOs of this voice 0..11. */
    void setVoice (int voice);

    /** Re-reads the processor's values for what the page shows; called while the page is on show. */
    void refresh();

    std::function<void()> onBack;
    std::function<void (int)> onVoiceChanged;

    Radir& drums;
    int voice = 0;
};
} // namespace drumsUI
