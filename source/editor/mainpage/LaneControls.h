#pragma once

#include "editor/mainpage/MainPageArea.h"
#include "editor/mainpage/PageWidgets.h"
#include "engine/MachineSize.h"

#include <array>

class EditorContent;

namespace drumsUI
{
/** The head of each lane of the beat grid, indexed by voice: its name (which selects it), Hit,
    Mute, Solo and its level. */
class LaneControls : public MainPageArea
{
public:
    explicit LaneControls (EditorContent&);
    ~LaneControls();

    void resized() override;

    EditorContent& page;
    std::array<juce::TextButton, numVoices> laneButtons, hitButtons, muteButtons, soloButtons;
    std::array<juce::Slider, numVoices> levelSliders;
    std::array<std::unique_ptr<SliderAttachment>, numVoices> levelAttachments;
    std::array<std::unique_ptr<ButtonAttachment>, numVoices> muteAttachments, soloAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE (LaneControls)
};
} // namespace drumsUI
