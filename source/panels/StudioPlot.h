#pragma once

#include "panels/StudioPlotCurve.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class Radir;

namespace drumsUI
{
/** One of the sound studio's four plots (type 0 source waveform, 1 wavetable editor, 2 amplitude
    envelope, 3 filter response). It draws its curve from the voice's values and edits them by
    dragging, each drag inside change gestures that stay open from mouse-down to mouse-up; the
    wavetable plot in draw mode draws a cycle that becomes the voice's table on release.

    The curve is rebuilt only when what it is made of changed (update); the owner sets voice,
    drawMode and caption and calls update. Message thread only. */
class StudioPlot : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    StudioPlot (Radir&, int type);
    ~StudioPlot() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void enablementChanged() override;

    /** Re-reads the voice's values and repaints when the curve or its caption changed. */
    void update();

    /** Ends a drag at once: its gestures end and a cycle being drawn is dropped. */
    void abandonDrag();

    juce::String key (const juce::String& field) const;
    float value (const juce::String& field) const;
    void begin (const juce::String& field);
    void write (const juce::String& field, float plainValue);
    void finish();

    Radir& drums;
    int voice = 0;
    const int type;
    juce::StringArray gestureKeys;
    std::vector<zevividoz::CustomTable::Cycle> cycles;
    int selectedFrame = 0;
    int lastIndex = -1;
    float lastValue = 0.0f;
    double span = 1.0;
    bool drawMode = false;
    juce::String caption;

private:
    struct Fraction { double x, y; };
    Fraction toFraction (juce::Point<float>) const;
    void startDrawing();
    void drawTo (Fraction);
    void installDrawing();
    juce::String captionText() const;
    void rebuildCurve();

    bool dragging = false;
    studioPlot::Inputs shown;
    juce::String shownCaption;
    bool curveStale = true;
    juce::Path curve;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StudioPlot)
};
} // namespace drumsUI
