#pragma once

#include "engine/samples/DrumSample.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class Radir;

namespace drumsUI
{
/** The sample editor's waveform strip: the voice's sample, what the trims cut off shaded, the
    START and END lines with their tags and the trimmed span in seconds. A press moves the nearer
    trim to the pointer and a drag carries it on; the wheel pans a zoomed view. The sample editor
    sets the voice and calls refresh; the view has no timer. Message thread only. */
class SampleWaveform : public juce::Component
{
public:
    explicit SampleWaveform (Radir&);
    ~SampleWaveform() override;

    /** Takes the voice's sample anew; another sample than before resets the zoom and the view. */
    void refresh();

    /** Magnification clamped to 1..maxZoom, with the view's left edge at the start trim as far as
        the zoom allows. */
    void setZoom (double newZoom);

    /** Ends a trim drag in progress and closes its gesture, for an owner that hides the view or
        changes its voice under the pointer. */
    void abandonDrag();

    /** The range drawn in one pixel column: the lowest and highest sample value in it, with 0. */
    struct Peak
    {
        float low = 0.0f;
        float high = 0.0f;
    };

    /** Column x of a view `width` pixels wide: the overview's bins under the column folded into
        one range. It never reads the sample's audio, so a paint costs the same for any sample.
        Needs a sample. */
    Peak peakAt (int x, float width) const;

    /** The frames the engine plays for the current trims, crossed or not. Needs a sample. */
    DrumSample::Trim playedSpan() const;

    /** The line printed at the bottom: the played span in seconds. Needs a sample. */
    juce::String readout() const;

    static constexpr double maxZoom = 16.0;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    Radir& drums;
    int voice = 0;
    /** -1 no drag, 0 the START trim, 1 the END trim. */
    int dragHandle = -1;
    double zoom = 1.0;
    /** The sample fraction at the left edge, within [0, 1 - 1 / zoom]. */
    double viewStart = 0.0;
    std::shared_ptr<const DrumSample> sample;

    /** What the strip was last refreshed to draw. */
    struct Shown
    {
        int voice = -1;
        float start = -1.0f, end = -1.0f;
        bool operator!= (const Shown& other) const { return voice != other.voice || start != other.start || end != other.end; }
    };
    Shown shown;

private:
    /** The sample fraction under a horizontal position, clamped to 0..1. */
    float fractionAt (float x) const;
    /** The horizontal position of a sample fraction. */
    float positionOf (double fraction) const;
    void dragTo (float x);
    void clampView();
    float trimValue (int handle) const;
    juce::RangedAudioParameter& trimParameter (int handle, int ofVoice) const;

    void paintColumns (juce::Graphics&, float height) const;
    void paintTrims (juce::Graphics&, float width, float height) const;

    /** The voice whose trim the drag moves, fixed at the press. */
    int dragVoice = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleWaveform)
};
} // namespace drumsUI
