/*
 * Edits one drum voice's sample. configure() wires the widgets once, while setVoice() tears down
 * and rebuilds the parameter bindings for the voice it is given. Knobs and toggles reach the
 * processor's parameters through attachments; the clear, reset and snap buttons write directly and
 * then call refresh(), which reads the sample and switches back into the labels and the waveform.
 * A file import runs as a separate job that a timer polls, and the finished sample is installed
 * from that poll. A non-null importJob is what the button text, the poll and the cancelling all go
 * by.
 */
#include "panels/SampleEditor.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "panels/TrimGap.h"
#include "panels/TrimSnap.h"
#include "panels/VoicePicker.h"
#include "processor/ParameterWriter.h"

#include <utility>

namespace drumsUI
{
namespace
{
const juce::String importTooltip ("Load WAV, AIFF or FLAC as a one-shot drum sample. Mono/stereo, up to 60 seconds. "
                                  "Original audio is embedded in saved kits and projects.");
constexpr int importPollMs = 40;

/** A trim knob's text: the fraction as a percentage with two decimals. */
juce::String trimText (double value)
{
    return juce::String (value * 100.0, 2) + "%";
}
} // namespace

SampleEditor::SampleEditor (Radir& radir) : drums (radir)
{
    configure();
    setVoice (0);
}

SampleEditor::~SampleEditor()
{
    // The timer stops before its job goes, and the trim bindings go before the knobs, because
    // clearTrimAttachments() walks controls to unhook their callbacks. Resetting the job blocks
    // until its decoding thread has ended.
    drums.preview.stop();
    importWatch.stopTimer();
    importJob.reset();
    waveform.abandonDrag();
    clearTrimAttachments();
    controls.clear();
    toggleAttachments.clear();
}

void SampleEditor::configure()
{
    setComponentID ("sample-editor");

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &waveform, &voicePicker, &hitButton, &importButton, &clearButton, &resetButton, &studioButton,
             &zoomInButton, &zoomOutButton, &snapButton, &modulationButton, &reverseToggle, &normalizeToggle,
             &envelopeToggle, &filterToggle, &hqToggle, &infoLabel, &helpLabel, &libraryButton })
        addAndMakeVisible (child);
    addChildComponent (browser);

    fillVoicePicker (voicePicker);
    voicePicker.setComponentID ("sample-voice");
    voicePicker.setTitle ("Sample drum voice");

    const std::tuple<juce::Component*, const char*, const char*> ids[] = {
        { &hitButton, "sample-hit", "Audition this drum with its sample edits, modulation and effects." },
        { &importButton, "import-sample", nullptr },
        { &clearButton, "clear-sample", "Remove this voice's sample and return to its synthesized sound." },
        { &resetButton, "reset-sample", "Restore the complete sample, forward playback and default fades. Original PCM is never overwritten." },
        { &snapButton, "snap-sample-trims", "Move each trim point to the nearest zero crossing within 256 samples, using the left channel." },
        { &studioButton, "sample-back", nullptr },
        { &modulationButton, "sample-modulation", nullptr },
        { &zoomInButton, "sample-zoom-in", "Zoom into the sample from its start trim. Scroll the waveform to pan." },
        { &zoomOutButton, "sample-zoom-out", "Zoom out to see more of the sample." },
        { &reverseToggle, "sample-reverse", nullptr },
        { &normalizeToggle, "sample-normalize", "Scale the original file's peak to unity before voice level and FX. Non-destructive." },
        { &envelopeToggle, "sample-envelope", "Apply the voice's Attack and Decay. Off plays the full trimmed sample with its fades." },
        { &filterToggle, "sample-filter", "Apply the voice filter and its envelope/modulation. Off preserves the sample's original frequency balance." },
        { &hqToggle, "sample-hq", "Higher-quality anti-aliasing for pitched samples. Prepares a trim-specific cache in the background; "
                                 "uses Legacy until ready. More memory and CPU. Off preserves Legacy playback." },
        { &libraryButton, "open-sample-library", "Browse installed drum samples by name, drum type and collection. Sounds are loaded on demand." },
    };
    // Each component given a tooltip here must also be a SettableTooltipClient, as the cast to a
    // reference throws when it is not. A null tooltip skips the cast.
    for (const auto& [component, id, tooltip] : ids)
    {
        component->setComponentID (id);
        if (tooltip != nullptr)
            dynamic_cast<juce::SettableTooltipClient&> (*component).setTooltip (tooltip);
    }
    importButton.setTooltip (importTooltip);

    infoLabel.setColour (juce::Label::textColourId, ink);
    helpLabel.setColour (juce::Label::textColourId, muted);
    helpLabel.setText ("Drag START / END to trim / Zoom +/-, scroll to pan / Tune changes pitch and duration / "
                       "Voice FX and Kit FX also process samples",
                       juce::dontSendNotification);

    forwardVoicePicks (voicePicker, onVoiceChanged);
    hitButton.onClick = [this] { drums.auditionTriggers[(size_t) voice].exchange (1); };
    // One button serves both ways: while a job exists a click cancels it, otherwise it opens the
    // file dialog. showImportState() keeps the caption in step.
    importButton.onClick = [this]
    {
        if (importJob != nullptr)
            cancelImport();
        else
            chooseFileToOpen (chooser, *this, "Import drum sample", DialogFolder::music, "*.wav;*.aif;*.aiff;*.flac",
                              sampleImport());
    };
    clearButton.onClick = [this] { clearSample(); };
    resetButton.onClick = [this] { resetEdits(); };
    snapButton.onClick = [this] { snapTrims(); };
    studioButton.onClick = [this]
    {
        if (onBack)
            onBack();
    };
    modulationButton.onClick = [this]
    {
        if (onOpenModulation)
            onOpenModulation();
    };
    zoomInButton.onClick = [this] { waveform.setZoom (waveform.zoom * 2.0); };
    zoomOutButton.onClick = [this] { waveform.setZoom (waveform.zoom * 0.5); };
    libraryButton.onClick = [this] { openLibrary(); };

    // The browser's callbacks read voice when they fire, so they follow setVoice() without being
    // wired again.
    browser.onPreview = [this] (const juce::File& file) { drums.preview.request (file, voice); };
    browser.onStopPreview = [this] { drums.preview.stop(); };
    browser.onBack = [this] { browser.setVisible (false); };
    browser.onLoadSample = [this] (const juce::File& file) { loadFromLibrary (file); };

    importWatch.onTick = [this] { pollImport(); };
}

void SampleEditor::setVoice (int newVoice)
{
    voice = juce::jlimit (0, numVoices - 1, newVoice);
    browser.setVisible (false);
    // Item IDs are the voice index plus one, since a combo box keeps ID 0 for no selection. The
    // change is silent so that selecting from code does not come back as a user's pick.
    voicePicker.setSelectedId (voice + 1, juce::dontSendNotification);

    // The drag is dropped while the waveform still names the old voice; changing waveform.voice
    // first would leave an open drag pointing at the new one.
    waveform.abandonDrag();
    waveform.voice = voice;
    waveform.zoom = 1.0;
    waveform.viewStart = 0.0;
    waveform.refresh();

    clearTrimAttachments();
    controls.clear();
    // The toggles themselves outlive a voice change, so their old attachments must go before new
    // ones are made. Otherwise one click would write to the parameters of both voices.
    while (! toggleAttachments.empty())
        toggleAttachments.pop_back();

    // The order matters twice: resized() gives the knobs their columns by index, and
    // clearTrimAttachments() takes the first trim binding for Start and the second for End.
    add ("Start", "sampleStart", Unit::percent, "Start trim as a percentage of the original audio.");
    add ("End", "sampleEnd", Unit::percent, "End trim as a percentage of the original audio.");
    add ("Fade in", "sampleFadeIn", Unit::time, "Fade at the start of the trimmed sample, in source time.");
    add ("Fade out", "sampleFadeOut", Unit::time, "Fade at the end of the trimmed sample, in source time.");
    add ("Tune", "tune", Unit::semitones, "Transpose the sample. Step pitch and pitch modulation also apply.");
    add ("Level", "level", Unit::percent, "Voice level before the kit mix.");
    add ("Pan", "pan", Unit::pan, "Stereo balance for this sample voice.");
    add ("Drive", "drive", Unit::multiplier, "Unity is transparent. Increase to saturate the sample.");

    const std::pair<juce::Button*, const char*> toggles[] = {
        { &reverseToggle, "sampleReverse" }, { &normalizeToggle, "sampleNormalize" }, { &envelopeToggle, "sampleEnvelope" },
        { &filterToggle, "sampleFilter" }, { &hqToggle, "sampleHQ" },
    };
    for (const auto& [toggle, field] : toggles)
        toggleAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            drums.parameters, Radir::id (voice, field), *toggle));

    refresh();
    // The page's size has not changed, so no layout would follow by itself and the new knobs would
    // stay without bounds.
    resized();
}

// Builds one knob for a field of the current voice. The component ID comes from the field, so
// "sampleStart" gives "sample-sampleStart", the ID clearTrimAttachments() looks for.
void SampleEditor::add (const juce::String& caption, const juce::String& field, Unit unit, const juce::String& tooltip)
{
    auto control = std::make_unique<Control> (drums, caption, Radir::id (voice, field), unit, tooltip);
    control->slider.setComponentID ("sample-" + field);
    if (field == "sampleStart" || field == "sampleEnd")
        bindTrim (*control, field);
    addAndMakeVisible (*control);
    controls.push_back (std::move (control));
}

// Swaps the knob's own binding for one that can step in on each move, so that a trim is held apart
// from the other before it is written. Parameter changes arrive through the attachment's callback
// and knob moves leave through onValueChange; updatingTrim keeps the first from setting off the
// second.
void SampleEditor::bindTrim (Control& control, const juce::String& field)
{
    const bool start = field == "sampleStart";
    auto& slider = control.slider;
    slider.textFromValueFunction = trimText;
    // The text on show was made before the function was set, so it is rebuilt here; 0.25 then
    // reads 25.00%.
    slider.updateText();

    // The slider keeps the range and the double-click value of the binding it loses.
    control.attachment.reset();
    auto* parameter = drums.parameters.getParameter (Radir::id (voice, field));
    jassert (parameter != nullptr);

    auto attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this, &slider] (float value)
    {
        // The notification must be synchronous: onValueChange then runs while the flag is up and
        // returns early. The former value is restored, rather than false, so that a nested update
        // does not lower the flag for an outer one.
        const bool was = updatingTrim;
        updatingTrim = true;
        slider.setValue (value, juce::sendNotificationSync);
        updatingTrim = was;
    });
    // The slider callbacks below hold this reference without owning the attachment. It stays valid
    // when the unique_ptr moves into trimAttachments, because the object itself does not move, but
    // the callbacks must be cleared before the attachment is deleted.
    auto& binding = *attachment;
    const int index = start ? 0 : 1;

    slider.onDragStart = [this, &binding, index]
    {
        binding.beginGesture();
        trimGestureOpen[index] = true;
    };
    slider.onDragEnd = [this, &binding, index]
    {
        trimGestureOpen[index] = false;
        binding.endGesture();
    };
    slider.onValueChange = [this, &binding, &slider, start]
    {
        if (updatingTrim)
            return;
        // A move beyond the limit is pulled back, and the knob is set to the clamped value too, so
        // that it does not show a position the parameter never took. That set is silent, or it
        // would enter this handler again.
        const float value = clampTrim (start, (float) slider.getValue());
        slider.setValue (value, juce::dontSendNotification);
        binding.setValueAsPartOfGesture (value);
        waveform.repaint();
    };

    // Runs the callback above once with the parameter's current value. updatingTrim is up during
    // it, so nothing is written back.
    binding.sendInitialUpdate();
    trimAttachments.push_back (std::move (attachment));
}

// The limit comes from the opposite trim's parameter: the end when the start moves, the start when
// the end moves. trimGap() gets a null pointer when the voice has no sample, so a gap is asked for
// in that case too.
float SampleEditor::clampTrim (bool start, float value) const
{
    const auto sample = drums.sampleSnapshot (voice);
    return keepTrimApart (start, value, raw (start ? "sampleEnd" : "sampleStart"), trimGap (sample.get(), DrumSample::shortestSpan));
}

// Works in a fixed order: first the knob callbacks, which refer to the attachments, then the
// gestures still open, then the attachments. With nothing bound, as on the first setVoice(), it
// does nothing.
void SampleEditor::clearTrimAttachments()
{
    for (auto& control : controls)
    {
        auto& slider = control->slider;
        if (slider.getComponentID() == "sample-sampleStart" || slider.getComponentID() == "sample-sampleEnd")
        {
            slider.onValueChange = nullptr;
            slider.onDragStart = nullptr;
            slider.onDragEnd = nullptr;
        }
    }

    // A knob removed in the middle of a drag gets no drag end, which would leave the host with a
    // gesture that was begun and not finished. The exchange reads and clears the flag in one step,
    // so a gesture is ended once.
    for (size_t i = 0; i < trimAttachments.size() && i < 2; ++i)
        if (std::exchange (trimGestureOpen[i], false))
            trimAttachments[i]->endGesture();

    while (! trimAttachments.empty())
        trimAttachments.pop_back();
}

float SampleEditor::raw (const juce::String& field) const
{
    return ParameterWriter (drums.parameters).plain (voice, field);
}

void SampleEditor::refresh()
{
    // Switches are read as floats, so 0.5 divides off from on. When on, the caption also tells
    // whether hqReady is set for this voice or the preparation is still going.
    if (raw ("sampleHQ") > 0.5f)
        hqToggle.setButtonText (drums.hqReady[(size_t) voice].load() ? "HQ resampling: On" : "Preparing HQ...");
    else
        hqToggle.setButtonText ("HQ resampling");

    // The preview has settled once the completed count has caught up with the requested one: with
    // 3 requested and 2 completed, the browser keeps its loading text unless there is an error to
    // show.
    if (browser.isVisible())
        browser.previewStatus (drums.preview.completed.load() >= drums.preview.requested.load(), drums.preview.lastError());

    const auto sample = drums.sampleSnapshot (voice);
    juce::String info ("No sample loaded / Choose Import sample");
    if (sample != nullptr)
    {
        // A stereo sample of 88200 frames at 44100 Hz reads "44.1 kHz / Stereo / 2.00 s" after its
        // name.
        info = sample->name + " / " + juce::String (sample->rate / 1000.0, 1) + " kHz / "
             + (sample->channels() == 2 ? "Stereo" : "Mono") + " / " + juce::String (sample->frames() / sample->rate, 2) + " s";
        if (raw ("sampleEnabled") < 0.5f)
            info += " / Sample source off";
    }
    // A running import replaces the sample's details only on the voice it is meant for. On other
    // voices it shows in the import button alone.
    if (importJob != nullptr && importJob->voice == voice)
        info = "Importing " + importJob->file.getFileName() + "...";
    infoLabel.setText (info, juce::dontSendNotification);
    infoLabel.setTooltip (info);

    waveform.refresh();

    for (auto* button : { &clearButton, &resetButton, &snapButton })
        button->setEnabled (sample != nullptr);
    showImportState();
}

FileCompletion SampleEditor::sampleImport()
{
    // targetVoice is copied when this is called, so changing the page's voice while the dialog is
    // open does not redirect the file.
    return whilePageExists (*this, [this, targetVoice = voice] (const juce::File& file)
    {
        if (file.existsAsFile())
            startImport (targetVoice, file);
    });
}

void SampleEditor::startImport (int targetVoice, const juce::File& file)
{
    // The old job is destroyed first, which waits for its thread. Assigning the new job directly
    // would start its decoding before the old one had ended.
    importJob.reset();
    importJob = std::make_unique<SampleImportJob> (file, targetVoice);
    // If no thread could be started, the job is already finished at this point. The first tick
    // installs it all the same, so both cases take one path.
    importWatch.startTimer (importPollMs);
    status ("Importing " + file.getFileName() + " into " + names[targetVoice] + "...");
    refresh();
}

void SampleEditor::cancelImport()
{
    if (importJob == nullptr)
        return;

    // Copied before the reset frees the job, since the status text needs it afterwards.
    const int targetVoice = importJob->voice;
    importWatch.stopTimer();
    importJob.reset();
    status ("Sample import cancelled. " + names[targetVoice] + " is unchanged.");
    refresh();
}

void SampleEditor::pollImport()
{
    if (importJob == nullptr || ! importJob->finished())
        return;

    importWatch.stopTimer();
    // Moving the job out makes importJob null before refresh() runs, so the page shows no import
    // in progress. The local keeps the sample and the error alive until the function returns.
    const auto job = std::move (importJob);
    if (job->sample != nullptr)
    {
        drums.installSample (job->voice, job->sample);
        status ("Sample loaded into " + names[job->voice] + ". Edits are non-destructive; save the kit to keep it.");
    }
    else
        status ("Sample import failed: " + job->error);
    refresh();
}

void SampleEditor::showImportState()
{
    const bool importing = importJob != nullptr;
    importButton.setButtonText (importing ? "Cancel import" : "Import sample");
    importButton.setTooltip (importing ? "Stop importing " + importJob->file.getFileName() + ". " + names[importJob->voice]
                                             + " keeps its current sound."
                                       : importTooltip);
}

void SampleEditor::loadFromLibrary (const juce::File& file)
{
    // The newest choice wins over an import still decoding.
    importWatch.stopTimer();
    importJob.reset();

    juce::String error;
    // The outcome is known on return, so no timer is needed. Success closes the browser, while
    // failure leaves it open for another choice; an import that was running has been dropped in
    // both cases.
    if (drums.importSample (voice, file, error))
    {
        browser.setVisible (false);
        refresh();
        const auto sample = drums.sampleSnapshot (voice);
        status ("Loaded " + (sample != nullptr ? sample->name : file.getFileName()) + " into " + names[voice]
                + ". Save the kit to keep it.");
    }
    else
    {
        status ("Sample import failed: " + error);
        refresh();
    }
}

void SampleEditor::clearSample()
{
    // The sample and its switch are separate states: removing the sample alone would leave
    // sampleEnabled as it was.
    drums.setSample (voice, nullptr);
    ParameterWriter (drums.parameters).bare (voice, "sampleEnabled", 0.0f);
    refresh();
}

void SampleEditor::resetEdits()
{
    drums.resetSampleEdits (voice);
    waveform.setZoom (1.0);
    refresh();
}

void SampleEditor::snapTrims()
{
    const auto sample = drums.sampleSnapshot (voice);
    if (sample == nullptr)
        return;

    // The namespace is needed because this method hides the free function of the same name. Each
    // result is optional, and a trim without one keeps its parameter untouched.
    const auto snapped = drumsUI::snapTrims (*sample, raw ("sampleStart"), raw ("sampleEnd"));
    const ParameterWriter writer (drums.parameters);
    if (snapped.start)
        writer.bare (voice, "sampleStart", *snapped.start);
    if (snapped.end)
        writer.bare (voice, "sampleEnd", *snapped.end);
    refresh();
}

void SampleEditor::openLibrary()
{
    // The list is filled before the browser shows. The false passed to toFront() keeps it from
    // taking the keyboard focus.
    browser.open (voice);
    browser.setVisible (true);
    browser.toFront (false);
}

void SampleEditor::status (const juce::String& text)
{
    if (onStatus)
        onStatus (text);
}

void SampleEditor::visibilityChanged()
{
    // Hiding this page does not call the browser's own visibilityChanged(), as the browser's
    // visible flag stays set, so the preview has to be stopped here as well.
    if (! isVisible())
    {
        waveform.abandonDrag();
        drums.preview.stop();
    }
}

void SampleEditor::paint (juce::Graphics& g)
{
    g.setColour (ink);
    g.setFont (juce::Font (24.0f, juce::Font::bold));
    g.drawText ("Sample editor", juce::Rectangle<int> (0, 0, 220, 34), juce::Justification::centredLeft, false);
}

void SampleEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    // The waveform's height is 140 up to a page height of 490, where 490 - 350 gives the same 140,
    // so there is no jump. It then grows with the page to 260 at 610 and stays there.
    const int d = h < 490 ? 140 : juce::jmin (h, 610) - 350;

    modulationButton.setBounds (220, 0, 108, 32);
    studioButton.setBounds (w - 448, 0, 132, 32);
    voicePicker.setBounds (w - 304, 0, 220, 32);
    hitButton.setBounds (w - 72, 0, 72, 32);

    libraryButton.setBounds (0, 48, 150, 32);
    importButton.setBounds (160, 48, 140, 32);
    clearButton.setBounds (310, 48, 130, 32);
    resetButton.setBounds (450, 48, 120, 32);
    snapButton.setBounds (580, 48, 120, 32);
    zoomOutButton.setBounds (w - 76, 48, 34, 32);
    zoomInButton.setBounds (w - 34, 48, 34, 32);

    infoLabel.setBounds (0, 90, w, 24);
    waveform.setBounds (0, 122, w, d);
    helpLabel.setBounds (0, d + 126, w, 24);

    const std::tuple<juce::Component*, int, int> toggles[] = {
        { &reverseToggle, 0, 120 }, { &normalizeToggle, 130, 140 }, { &envelopeToggle, 290, 190 },
        { &filterToggle, 500, 170 }, { &hqToggle, 690, 170 },
    };
    for (const auto& [toggle, x, width] : toggles)
        toggle->setBounds (x, d + 162, width, 28);

    const int knobWidth = w / 8;
    // At a height of 490 the waveform takes 140, so the knobs get 490 - 302 - 48 = 140. The lower
    // bound of 148 keeps them at least 100 high, even if they then run past the bottom of a small
    // page.
    const int knobHeight = juce::jmax (h - (d + 162), 148) - 48;
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i]->setBounds ((int) i * knobWidth, d + 206, knobWidth, knobHeight);

    browser.setBounds (getLocalBounds());
}
} // namespace drumsUI
