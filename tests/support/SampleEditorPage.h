#pragma once

#include "panels/SampleEditor.h"
#include "support/PageOnScreen.h"

#include <memory>

/** The sample editor on screen at the design size (the page 992 x 654, its waveform 992 x 260). */
class SampleEditorPage : public PageOnScreen
{
protected:
    SampleEditorPage() : PageOnScreen (MainPage::sampleEditor) {}

    drumsUI::SampleEditor& page() { return editor->content.sampleEditor; }
    drumsUI::SampleWaveform& waveform() { return page().waveform; }

    /** Gives a voice a sample as an import would, without a file, and refreshes the page. */
    void load (int voice, std::shared_ptr<const DrumSample> sample)
    {
        radir->installSample (voice, std::move (sample));
        editor->content.timerCallback();
    }

    /** The knob of a field of the page's voice. */
    drumsUI::Control& knob (const juce::String& field)
    {
        for (auto& control : page().controls)
            if (control->slider.getComponentID() == "sample-" + field)
                return *control;
        throw std::runtime_error ("no knob for " + field.toStdString());
    }

    float trim (const char* field) { return probe (Radir::id (page().voice, field)); }
};
