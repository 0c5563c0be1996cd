#pragma once

#include "editor/look/BuiltInTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace drumsUI
{
/** The editor's look: the palette on the framework's widgets, rounded buttons that glow for a
    voice that just sounded, lane headers with their key caps, icon buttons and the knobs.

    Component properties it reads: "voiceActivity" (0..1, any button), "drumKeys" and
    "drumKeysEnabled" (lane header buttons), "diceFace" (1..6, the dice button). */
class Look : public juce::LookAndFeel_V4
{
public:
    Look();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;

    /** The editor's built-in typeface for every font of the default family. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

private:
    BuiltInTypeface& typeface = BuiltInTypeface::shared();
};
} // namespace drumsUI
