#pragma once

#include "editor/look/Control.h"
#include "panels/EarlierDelayWindow.h"
#include "panels/EffectFields.h"
#include "panels/VoiceFxPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Radir;

namespace drumsUI
{
/** The kit effects panel (page 3): the kit bus's master strip (saturation, drive, output trim,
    low and high cut, width, tremolo) with its bypass, over the kit's effect rack. A kit that
    carries the earlier ping-pong send offers a button to its own window.

    Refreshed by the main page on every tick, whatever page is shown; message thread only. */
class KitFxPanel : public juce::Component
{
public:
    explicit KitFxPanel (Radir&);
    ~KitFxPanel() override;

    void resized() override;

    /** Refreshes the kit rack and follows the earlier send: the button shows while it is above 0. */
    void refresh();

    /** Shows the earlier-delay window, making it on first use. */
    void showEarlierDelay();

    Radir& drums;
    VoiceFxPanel rack;
    Control saturation, drive, trim, lowCut, highCut, width, tremolo, tremoloRate;
    juce::TextButton bypassButton { "Bypass kit FX" };
    juce::TextButton earlierDelayButton;
    std::unique_ptr<EarlierDelayWindow> earlierDelayWindow;
    std::unique_ptr<ButtonAttachment> bypassAttachment;

private:
    std::array<Control*, 8> masterStrip() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KitFxPanel)
};
} // namespace drumsUI
