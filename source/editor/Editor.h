#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Radir;

/** The plug-in window: opens at its last size, scales with the user, and remembers its size. */
class Editor : public juce::AudioProcessorEditor
{
public:
    static constexpr int minimumWidth = 720, minimumHeight = 560;
    static constexpr int maximumWidth = 1920, maximumHeight = 1440;
    static constexpr int headerHeight = 36;
    static constexpr int designWidth = 1040, designHeight = 840;

    explicit Editor (Radir&);
    ~Editor() override;

    /** The wanted window size shrunk uniformly to the screen, within the window limits. */
    juce::Point<int> fitSize (juce::Point<int> wanted) const;

    /** The wanted size shrunk to fit a screen area of the given size; the pure part of fitSize. */
    static juce::Point<int> fitToRoom (juce::Point<int> wanted, juce::Point<int> room, float transformFactor);

    float getScale() const noexcept { return scale; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Radir& drums;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
