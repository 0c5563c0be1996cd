/*
 * Builds the studio page's widgets once and binds them to one voice at a time. setVoice drops the
 * old knobs and attachments, makes new ones for the new voice's parameter ids, then calls refresh
 * and resized. Edits reach the parameters through those attachments, through write or through the
 * plots, and refresh reads the state back into the pickers, the enabling and the plots. The sample
 * editor, modulation, shape reset and status line are reached by callbacks, which may be left
 * empty.
 */
#include "panels/SoundStudio.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "engine/voice/DrumModels.h"
#include "panels/StudioKnobs.h"
#include "panels/VoicePicker.h"
#include "processor/ParameterWriter.h"

namespace drumsUI
{
namespace
{
// Zero-based voice index; the voice picker shows it as item 12, because picker ids are voice + 1.
constexpr int subKick = 11;

// Ids follow the order of the strings added in configure, counted from 1. Ids 2 to 5 are the plain
// oscillator shapes, whose wave value pickSource computes. StudioSource::pickerItem returns the
// same numbers, so the three places must change together.
enum SourceItem { drumModelItem = 1, wavetableItem = 6, sampleItem = 7 };

bool hasStartingSounds (int voice)
{
    return voice == 0 || voice == 10 || voice == subKick;
}
} // namespace

SoundStudio::SoundStudio (Radir& radir) : drums (radir)
{
    setComponentID ("sound-studio");
    configure();
    // Comes after configure because a ComboBoxAttachment selects by item position and would find
    // nothing to select in an empty picker.
    setVoice (0);
}

SoundStudio::~SoundStudio()
{
    // Knob and picker bindings go before the widgets they are bound to; the plots end their drags.
    controls.clear();
    familyAttachment.reset();
    filterAttachment.reset();
}

void SoundStudio::configure()
{
    sourcePicker.setComponentID ("studio-source");
    sourcePicker.setTitle ("Sound source");
    sourcePicker.addItemList ({ "Drum model", "Sine", "Triangle", "Saw", "Pulse", "Wavetable", "Sample" }, 1);

    familyPicker.setTitle ("Drum family");
    // The attachment made in setVoice maps item positions onto the parameter's range, so this list
    // must keep the order of the "model" choices.
    familyPicker.addItemList (drumModels::families, 1);

    filterPicker.setComponentID ("studio-filter");
    filterPicker.setTitle ("Filter type");
    filterPicker.addItemList (toStringArray (filterModeNames, 4), 1);

    frameSizePicker.setTitle ("WAV frame size");
    addFrameSizes (frameSizePicker, "Auto frames", " samples");

    startingSoundPicker.setComponentID ("kick-preset");

    importButton.setTitle ("Import wavetable");
    importButton.setTooltip ("Import periodic cycles, not drum samples. The WAV is embedded in your kit.");
    drawButton.setComponentID ("draw-frame");
    drawButton.setClickingTogglesState (true);
    drawButton.setTooltip ("Draw a new cycle, or replace the selected frame of your imported table. Save your kit first to keep the original.");
    resetButton.setComponentID ("studio-reset-shape");
    resetButton.setTooltip ("Restore the built-in harmonic shape and reset Frame, Frame motion and Saturation. Undo edit on the beat page restores the previous table.");
    modulationButton.setComponentID ("studio-modulation");
    sampleEditorButton.setComponentID ("open-sample-editor");
    sampleEditorButton.setTooltip ("Import and edit a drum sample for this voice: trim, fades, reverse, normalize and tune.");

    fillVoicePicker (voicePicker);
    voicePicker.setComponentID ("studio-voice");
    voicePicker.setTitle ("Drum to craft");
    hitButton.setComponentID ("studio-hit");
    hitButton.setTitle ("Audition selected drum");

    // This makes the whole list visible, also what suits only some voices or sources; setVoice
    // runs later in the constructor and hides what does not apply.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &sourcePicker, &familyPicker, &filterPicker, &frameSizePicker, &startingSoundPicker, &importButton,
             &drawButton, &resetButton, &modulationButton, &sampleEditorButton, &sourcePlot, &tablePlot,
             &envelopePlot, &filterPlot, &voicePicker, &hitButton })
        addAndMakeVisible (child);

    // refresh selects without notification, so this runs for a user's pick and not when the page
    // merely reads the state back.
    sourcePicker.onChange = [this] { pickSource (sourcePicker.getSelectedId()); };
    startingSoundPicker.onChange = [this] { loadStartingSound(); };
    importButton.onClick = [this]
    {
        // The completion is built before the dialog opens, so the import uses the voice and frame
        // size selected at the click.
        chooseFileToOpen (chooser, *this, "Import single-cycle WAV wavetable", DialogFolder::music, "*.wav", wavetableImport());
    };
    drawButton.onClick = [this]
    {
        tablePlot.drawMode = drawButton.getToggleState();
        refresh();
        tablePlot.repaint();
    };
    resetButton.onClick = [this] { resetShape(); };
    modulationButton.onClick = [this]
    {
        if (onOpenModulation)
            onOpenModulation();
    };
    sampleEditorButton.onClick = [this]
    {
        if (onOpenSampleEditor)
            onOpenSampleEditor();
    };
    forwardVoicePicks (voicePicker, onVoiceChanged);
    // Reads voice at the click, so no rebinding is needed when it changes. The trigger is a flag
    // and not a count: a second press before it is cleared leaves it at 1.
    hitButton.onClick = [this] { drums.auditionTriggers[(size_t) voice].exchange (1); };
}

std::array<StudioPlot*, 4> SoundStudio::plots()
{
    return { &sourcePlot, &tablePlot, &envelopePlot, &filterPlot };
}

void SoundStudio::setVoice (int newVoice)
{
    voice = juce::jlimit (0, numVoices - 1, newVoice);

    startingSoundPicker.setVisible (hasStartingSounds (voice));
    fillStartingSounds();
    voicePicker.setSelectedId (voice + 1, juce::dontSendNotification);

    // add appends, and refresh and resized pair controls with studioKnobs by index, so the
    // previous voice's knobs must be gone first.
    controls.clear();
    // The old attachment must go before the new one is constructed. A new attachment sets the
    // picker to its own parameter's value, and an old one still listening would write that value
    // to the previous voice.
    familyAttachment.reset();
    familyPicker.setComponentID (Radir::id (voice, "model"));
    familyAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (drums.parameters, Radir::id (voice, "model"), familyPicker);
    filterAttachment.reset();
    filterAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (drums.parameters, Radir::id (voice, "filterMode"), filterPicker);

    for (const auto& knob : studioKnobs)
    {
        const bool subKickTune = voice == subKick && juce::String (knob.field) == "tune";
        add (knob.caption, knob.field, knob.unit, subKickTune ? subKickTuneTooltip : knob.tooltip);
    }

    for (auto* plot : plots())
    {
        // This also discards a half-drawn cycle, which the mouse release would otherwise install
        // into the new voice.
        plot->abandonDrag();
        plot->voice = voice;
        plot->repaint();
    }

    refresh();
    // The new knobs have no bounds yet, and the page's size has not changed, so the layout is run
    // by hand.
    resized();
}

void SoundStudio::fillStartingSounds()
{
    const bool sub = voice == subKick;
    startingSoundPicker.clear (juce::dontSendNotification);
    // Ids start at 1 because 0 means no selection in a ComboBox; loadStartingSound subtracts 1 to
    // get the preset index.
    startingSoundPicker.addItemList (sub ? Radir::subPresets : Radir::kickPresets, 1);
    startingSoundPicker.setTitle (sub ? "Sub Kick starting sound" : "Kick starting sound");
    startingSoundPicker.setTextWhenNothingSelected (sub ? "Choose a sub sound..." : "Choose a kick sound...");
    startingSoundPicker.setTooltip ("Choose a starting sound for this voice. Pattern, mix, effects and modulation stay unchanged.");
}

void SoundStudio::add (const juce::String& caption, const juce::String& field, Unit unit, const juce::String& tooltip)
{
    const auto parameterID = Radir::id (voice, field);
    auto control = std::make_unique<Control> (drums, caption, parameterID, unit, tooltip);
    control->slider.setComponentID ("studio-" + parameterID);
    addAndMakeVisible (*control);
    controls.push_back (std::move (control));
}

void SoundStudio::refresh()
{
    const auto source = StudioSource::read (drums, voice);

    sourcePicker.setSelectedId (source.pickerItem(), juce::dontSendNotification);
    // The family picker and the sample editor button share the same bounds, so exactly one of them
    // is shown. With the oscillator on, the family picker stays in view but disabled.
    familyPicker.setVisible (! source.sample);
    familyPicker.setEnabled (! source.sample && ! source.synth);
    sampleEditorButton.setVisible (source.sample);

    for (size_t k = 0; k < controls.size() && k < studioKnobs.size(); ++k)
        controls[k]->setEnabled (enabled (studioKnobs[k].rule, source));

    // Draw mode enables the plot for any source, so a cycle can be drawn for a voice that still
    // plays a drum model.
    tablePlot.setEnabled (source.wavetable || drawButton.getToggleState());

    // The caption is set before the plots update, because update compares it with the text last
    // painted. Without a table the built-in shape is named.
    const auto table = drums.tableSnapshot (voice);
    tablePlot.caption = table != nullptr ? table->name : juce::String ("HARMONIC SWEEP");

    for (auto* plot : plots())
        plot->update();
}

void SoundStudio::write (const juce::String& field, float plainValue)
{
    ParameterWriter (drums.parameters).gestured (voice, field, plainValue);
}

void SoundStudio::pickSource (int item)
{
    if (item <= 0)
        return;

    write ("sampleEnabled", item == sampleItem ? 1.0f : 0.0f);
    if (item == sampleItem)
    {
        // The sample keeps the oscillator settings it would return to.
        if (onOpenSampleEditor)
            onOpenSampleEditor();
    }
    else
    {
        // Saw is item 4 and writes wave 3 with synth 1. Wavetable writes wave 0 with synth 1, and
        // Drum model also leaves wave at 0 but turns synth off.
        write ("wave", item == wavetableItem ? 0.0f : (float) (juce::jmax (item, 1) - 1));
        write ("synth", item == drumModelItem ? 0.0f : 1.0f);
    }
    refresh();
}

void SoundStudio::loadStartingSound()
{
    const int item = startingSoundPicker.getSelectedId();
    if (item <= 0)
        return;

    // Taken now, because clearing the selection below empties the text.
    const auto name = startingSoundPicker.getText();
    if (voice == subKick)
        drums.loadSubPreset (item - 1);
    else
        drums.loadKickPreset (voice, item - 1);

    // The menu is an action and not a setting: with nothing left selected, picking the same sound
    // again still counts as a change.
    startingSoundPicker.setSelectedId (0, juce::dontSendNotification);
    refresh();
    status ("Loaded " + name + " into " + names[voice] + ". All sound controls remain editable.");
}

FileCompletion SoundStudio::wavetableImport()
{
    // The message names target and not voice, since the page may show another voice by the time
    // the dialog closes.
    return drumsUI::wavetableImport (*this, drums, voice, chosenFrameSize (frameSizePicker),
                                     [this] (int target, const juce::File&, bool imported, const juce::String& error)
                                     {
                                         status (imported ? "Wavetable imported into " + names[target] + " and embedded in the kit."
                                                          : "Import failed: " + error);
                                         refresh();
                                     });
}

void SoundStudio::resetShape()
{
    // Without a notification onClick does not run, so the plot's own flag is cleared by hand on
    // the next line.
    drawButton.setToggleState (false, juce::dontSendNotification);
    tablePlot.drawMode = false;
    if (onResetShape)
        onResetShape (voice);
    refresh();
}

void SoundStudio::status (const juce::String& text)
{
    if (onStatus)
        onStatus (text);
}

void SoundStudio::visibilityChanged()
{
    // A page that hides in the middle of a drag ends it: no gesture stays open behind it.
    if (! isVisible())
        for (auto* plot : plots())
            plot->abandonDrag();
}
} // namespace drumsUI
