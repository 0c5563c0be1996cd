#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Radir;

namespace drumsUI
{
/** The preset browser (page 4): factory presets and the shared User library.

    Stand-in: the page exists with the members and callbacks its owner wires; its controls are
    not built yet. */
class PresetPanel : public juce::Component
{
public:
    explicit PresetPanel (Radir&);

    /** Re-reads the processor's values for what the page shows; called while the page is on show. */
    void refresh();

    std::function<void()> onBack;
    std::function<void (const juce::String&)> onStatus;
    std::function<void (const juce::String&)> onKitLoaded;

    Radir& drums;
    juce::TextButton undoLoadButton { "Undo load" };
    /** The kit before the last load, for one step of "Undo load"; invalid when there is none. */
    juce::ValueTree undoLoadKit;
};
} // namespace drumsUI
