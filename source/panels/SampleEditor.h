#pragma once

#include "editor/look/Control.h"
#include "editor/look/FileDialog.h"
#include "panels/SampleImportJob.h"
#include "panels/SampleLibraryPanel.h"
#include "panels/SampleWaveform.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

class Radir;

namespace drumsUI
{
/** The sample editor (page 6): one voice's sample with its trims, fades, switches, tuning, level,
    pan and drive; import and clearing of the sample; the waveform view in its middle and the
    sample browser over the whole page. Knobs and toggles write through attachments; the page's
    own writes carry change gestures or are the processor's bare switches. Imports decode on a
    thread of their own and can be cancelled. Reaches the main page only through its callbacks.
    Message thread only. */
class SampleEditor : public juce::Component
{
public:
    explicit SampleEditor (Radir&);
    ~SampleEditor() override;

    /** Shows the sample of this voice 0..11, rebuilding its knobs and bindings. */
    void setVoice (int voice);

    /** Re-reads the voice's sample, the HQ state and an import in progress; called while the page
        is on show and after each of the page's own actions. */
    void refresh();

    /** What "Import sample" does with the dialog's file: imports it into the voice selected now.
        It does nothing when no file was chosen or the page is gone. */
    FileCompletion sampleImport();

    /** Starts importing a file into a voice, cancelling an import still running. */
    void startImport (int targetVoice, const juce::File&);

    /** Stops the running import; the voice keeps what it had. */
    void cancelImport();

    /** Installs a finished import, or reports its failure; called by the page's import timer. */
    void pollImport();

    /** Loads a file from the sample browser into the page's voice at once. */
    void loadFromLibrary (const juce::File&);

    /** Moves each trim to the nearest zero crossing of the first channel. */
    void snapTrims();

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    Radir& drums;
    int voice = 0;
    SampleWaveform waveform { drums };
    juce::ComboBox voicePicker;
    juce::TextButton hitButton { "Hit" }, importButton { "Import sample" }, clearButton { "Clear sample" },
        resetButton { "Reset edits" }, studioButton { "Sound studio" }, zoomInButton { "+" }, zoomOutButton { "-" },
        snapButton { "Snap trims" }, modulationButton { "Modulation" };
    juce::ToggleButton reverseToggle { "Reverse" }, normalizeToggle { "Normalize" }, envelopeToggle { "Use voice envelope" },
        filterToggle { "Use voice filter" }, hqToggle { "HQ resampling" };
    juce::Label infoLabel, helpLabel;
    /** True only while a parameter change is copied into a trim knob. */
    bool updatingTrim = false;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> trimAttachments;
    /** Start, End, Fade in, Fade out, Tune, Level, Pan, Drive. */
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> toggleAttachments;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::TextButton libraryButton { "Sample library" };
    SampleLibraryPanel browser;
    /** The import decoding now, null when none runs. */
    std::unique_ptr<SampleImportJob> importJob;

    std::function<void (int)> onVoiceChanged;
    std::function<void()> onBack;
    std::function<void()> onOpenModulation;
    std::function<void (const juce::String&)> onStatus;

private:
    /** Polls the running import; runs only while there is one. */
    struct ImportWatch : public juce::Timer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    };

    void configure();
    void add (const juce::String& caption, const juce::String& field, Unit, const juce::String& tooltip);
    void bindTrim (Control&, const juce::String& field);
    /** A trim knob's value kept clear of the other trim. */
    float clampTrim (bool start, float value) const;
    void clearTrimAttachments();
    void clearSample();
    void resetEdits();
    void openLibrary();
    void showImportState();
    void status (const juce::String&);
    float raw (const juce::String& field) const;

    ImportWatch importWatch;
    /** The trim knobs' open drag gestures, closed should the knobs go mid-drag. */
    bool trimGestureOpen[2] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleEditor)
};
} // namespace drumsUI
