#pragma once

#include "editor/mainpage/MainPageArea.h"
#include "editor/mainpage/PageWidgets.h"

class EditorContent;

namespace drumsUI
{
/** The row inside the grid card above the lanes: bar count and resolution, humanize, the sound
    roll, the beat generator with its style and Audition edits. */
class GridToolbar : public MainPageArea
{
public:
    explicit GridToolbar (EditorContent&);
    ~GridToolbar();

    void resized() override;

    EditorContent& page;
    juce::ComboBox barsBox, resolutionBox;
    juce::TextButton humanizeButton { "Humanize" };
    juce::Label timeLabel, velocityLabel;
    juce::Slider humanizeTimeSlider, humanizeVelocitySlider;
    juce::TextButton diceButton { "Roll drum sounds" }, randomButton { "Random" };
    juce::ComboBox randomStyleBox;
    juce::TextButton auditionButton { "Audition edits" };

    /** -1 for all styles, else the style 0..15 that Random uses. */
    int randomStyle = -1;

    std::unique_ptr<juce::ParameterAttachment> barsAttachment, resolutionAttachment;
    std::unique_ptr<ButtonAttachment> humanizeAttachment, auditionAttachment;
    std::unique_ptr<SliderAttachment> humanizeTimeAttachment, humanizeVelocityAttachment;

private:
    void chooseStyle();

    JUCE_DECLARE_NON_COPYABLE (GridToolbar)
};
} // namespace drumsUI
