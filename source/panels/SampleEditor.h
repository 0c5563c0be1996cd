#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Radir;

namespace drumsUI
{
/** The sample editor (page 6): the selected drum's sample, its trims, fades and switches.

    Stand-in: the page exists with the members and callbacks its owner wires; its controls are
    not built yet. */
class SampleEditor : public juce::Component
{
public:
    explicit SampleEditor (Radir&);

    /** Shows the sample of this voice 0..11. */
    void setVoice (int voice);

    /** Re-reads the processor's values for what the page shows; called while the page is on show. */
    void refresh();

    std::function<void (int)> onVoiceChanged;
    std::function<void()> onBack;
    std::function<void()> onOpenModulation;
    std::function<void (const juce::String&)> onStatus;

    Radir& drums;
    int voice = 0;
};
} // namespace drumsUI
