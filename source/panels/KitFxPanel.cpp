/*
 * Places the kit bus controls in a strip above the kit's rack and keeps the earlier-delay button
 * in step with the "delay" parameter. The constructor ends with a refresh, so the button is right
 * before the first tick. The window behind that button is built on the first click and then kept
 * until the panel goes.
 */
#include "panels/KitFxPanel.h"

#include "Plugin.h"
#include "processor/ParameterWriter.h"

namespace drumsUI
{
KitFxPanel::KitFxPanel (Radir& radir)
    : drums (radir),
      rack (radir, true),
      saturation (radir, "Saturation", "kit_saturation", Unit::percent, "Blend warm soft clipping across the full kit."),
      drive (radir, "Drive", "kit_drive", Unit::multiplier,
             "Push the kit into saturation. Saturation at 0% leaves the dry signal unchanged."),
      trim (radir, "FX output", "kit_trim", Unit::decibels, "Match the processed kit level for a fair bypass comparison."),
      lowCut (radir, "Low cut", "kit_highpass", Unit::frequency, "Remove sub-bass across the kit. 20 Hz switches this filter off."),
      highCut (radir, "High cut", "kit_lowpass", Unit::frequency,
               "Soften high frequencies across the kit. 20 kHz switches this filter off."),
      width (radir, "Width", "kit_width", Unit::percent, "0% mono, 100% original stereo, 200% wider. Check the mix in mono."),
      tremolo (radir, "Tremolo", "kit_tremolo", Unit::percent, "Rhythmic level modulation for the entire kit."),
      tremoloRate (radir, "Tremolo Hz", "kit_tremoloRate", Unit::decimal, "Speed of kit tremolo in cycles per second.")
{
    setComponentID ("kit-fx");

    // The attachment carries the button's toggle state to the parameter, and without this a click
    // would not change that state.
    bypassButton.setClickingTogglesState (true);
    bypassButton.setTooltip ("Bypass this rack. The separate ping-pong send remains active. Effect tails continue "
                             "internally for a smooth return.");
    bypassAttachment = bind (drums, bypassButton, "kit_bypass");

    addAndMakeVisible (rack);
    for (auto* control : masterStrip())
        addAndMakeVisible (control);
    addAndMakeVisible (bypassButton);

    earlierDelayButton.setComponentID ("earlier-delay");
    earlierDelayButton.setTooltip ("This kit has the earlier ping-pong send enabled. Adjust or turn it off; it is "
                                   "separate from the rack Delay.");
    earlierDelayButton.onClick = [this] { showEarlierDelay(); };
    // Added hidden, because refresh() alone decides whether it shows.
    addChildComponent (earlierDelayButton);

    refresh();
}

KitFxPanel::~KitFxPanel()
{
    // The attachment listens to bypassButton, so it is released while the button still exists.
    bypassAttachment.reset();
    earlierDelayWindow.reset();
}

std::array<Control*, 8> KitFxPanel::masterStrip() noexcept
{
    // The order here is the order from left to right. The constructor and resized() both walk this
    // list, so a new control needs an entry here, a larger array and a new divisor in resized().
    return { &saturation, &drive, &trim, &lowCut, &highCut, &width, &tremolo, &tremoloRate };
}

void KitFxPanel::refresh()
{
    rack.refresh();

    const float send = ParameterWriter (drums.parameters).plain ("delay");
    // Visibility tests the unrounded value while the text is rounded: 0.25 reads "25%", and 0.004
    // still shows the button, with "0%".
    earlierDelayButton.setVisible (send > 0.0f);

    const auto text = "Earlier delay: " + juce::String (juce::roundToInt (send * 100.0f)) + "%";
    // This runs on every tick, so text and title are set only when the rounded percentage has
    // changed.
    if (earlierDelayButton.getButtonText() != text)
    {
        earlierDelayButton.setButtonText (text);
        earlierDelayButton.setTitle (text);
    }
}

void KitFxPanel::showEarlierDelay()
{
    if (earlierDelayWindow != nullptr)
    {
        earlierDelayWindow->setVisible (true);
        earlierDelayWindow->toFront (true);
        return;
    }
    earlierDelayWindow = std::make_unique<EarlierDelayWindow> (drums, getLookAndFeel());
}

void KitFxPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The 154 is the 148 pixel button column plus a gap of 6. At a width of 954 each control gets
    // 100, the strip ends at 800 and the buttons begin at 806.
    const int column = (w - 154) / 8;

    const auto strip = masterStrip();
    for (int k = 0; k < (int) strip.size(); ++k)
        strip[(size_t) k]->setBounds (column * k, 0, column, 110);
    bypassButton.setBounds (w - 148, 38, 148, 32);
    earlierDelayButton.setBounds (w - 148, 78, 148, 28);
    rack.setBounds (0, 118, w, h - 118);
}
} // namespace drumsUI
