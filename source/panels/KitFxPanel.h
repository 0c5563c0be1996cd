#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Radir;

namespace drumsUI
{
/** The kit effects panel (page 3): the stereo rack on the whole kit.

    Stand-in: the page exists with the members and callbacks its owner wires; its controls are
    not built yet. */
class KitFxPanel : public juce::Component
{
public:
    explicit KitFxPanel (Radir&);

    /** Re-reads the processor's values for what the page shows; called while the page is on show. */
    void refresh();

    Radir& drums;
};
} // namespace drumsUI
