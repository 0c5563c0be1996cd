#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace drumsUI
{
/** The sample browser that the sample editor shows over its whole page.

    Stand-in: it has the title, the way back and the hand-offs its owner wires (load a file, hear
    a file, stop hearing, back); the catalogue list and its filters are not built yet. It reaches
    the processor only through the callbacks. Message thread only. */
class SampleLibraryPanel : public juce::Component
{
public:
    SampleLibraryPanel();
    ~SampleLibraryPanel() override;

    /** Shows the browser for a voice 0..11. */
    void open (int voice);

    /** The audition state, handed over at every tick while the browser is visible: whether the
        newest request has finished, and its failure message (empty on success). */
    void previewStatus (bool done, const juce::String& error);

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton backButton { "Back to sample" };
    juce::Label titleLabel, statusLabel;
    int voice = -1;

    std::function<void (const juce::File&)> onLoadSample;
    std::function<void (const juce::File&)> onPreview;
    std::function<void()> onBack;
    std::function<void()> onStopPreview;

private:
    void stopPreview();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleLibraryPanel)
};
} // namespace drumsUI
