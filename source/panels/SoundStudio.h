#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Radir;

namespace drumsUI
{
/** The sound studio (page 1): the selected drum's oscillators, wavetable, envelopes and filter.

    Stand-in: the page exists with the members and callbacks its owner wires; its controls are
    not built yet. */
class SoundStudio : public juce::Component
{
public:
    explicit SoundStudio (Radir&);

    /** Shows the controls of this voice 0..11. */
    void setVoice (int voice);

    /** Re-reads the processor's values for what the page shows; called while the page is on show. */
    void refresh();

    std::function<void (int)> onVoiceChanged;
    std::function<void (const juce::String&)> onStatus;
    std::function<void (int)> onResetShape;
    std::function<void()> onOpenModulation;
    std::function<void()> onOpenSampleEditor;

    Radir& drums;
    int voice = 0;
};
} // namespace drumsUI
