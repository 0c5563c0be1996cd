/*
 * Holds the text of the built-in guide and shows it in a help box over the page. The paragraphs
 * are joined into one string when the box is first needed, and later openings reuse that box.
 * Nothing ties the wording to the controls it describes: labels such as "Repeat next" or "Clear
 * pattern" are set where the buttons are declared, so renaming a button or changing a limit means
 * editing the guide by hand as well.
 */
#include "editor/EditorContent.h"

namespace
{
/** The guide's paragraphs, in reading order. */
const char* const helpParagraphs[] = {
    "Use Compact, Standard, Large or Fit screen at the top to size the whole interface. You can also drag "
    "the bottom-right corner. The colorful pad icon left of Sequencer and the top Drum pads button open "
    "the same movable performance panel. It offers 12 pads, Live/Step entry, Metronome, Count-in, "
    "Velocity, Overdub and Undo take. Overdub Off replaces active hits on the first recorded hit; Undo "
    "take restores them. MIDI learn maps pads and step controls. With Follow DAW on, stop the DAW to use "
    "Step entry; start the DAW to return to Live. The Sequencer button always returns to your beat grid.",

    "1. Start with the empty Init kit. Add hits or choose a preset, then press Play. In a DAW, enable "
    "Follow DAW and use its transport.",

    "Restart plays from step 1. Previous / Next step auditions while stopped and seeks while playing. "
    "Trigger step plays the current position; Trigger drum auditions your selection. Arm Record to "
    "capture drum triggers while the sequencer plays.",

    "2. Click cells to add or remove hits. Drag from an empty step to paint hits, or from a filled step "
    "to erase. One Undo edit restores the whole stroke. Painting turns page Follow off so the page stays "
    "still. Choose 1-8 bars and 8/16/32 steps per bar. More bars extend the loop at the same BPM. A finer "
    "grid keeps hits on their beats; a coarser grid snaps them and keeps the strongest hit at collisions. "
    "Undo edit restores the original grid. Swing follows the selected subdivision. Use the page arrows to "
    "reach later steps; Repeat next copies a page with all its hit details. Click a drum name to select "
    "it; Hit auditions it. Turn on Audition edits to hear a drum when adding a grid hit or enabling it in "
    "Step details. Removal and undo stay silent; edit previews never record extra hits.",

    "3. Open Sound studio to craft the selected drum with oscillators, waveforms, envelopes and filters. "
    "The compact tabs below the beat give quick access.",

    "Presets and Load sounds are always at the top, left of tempo. Load sounds chooses Original, 808-, "
    "909-, Linn-, or DFAM-inspired starting sounds; it replaces sound and FX settings, preserving the "
    "pattern. Voice FX provides six effects per drum. Kit FX at the top or beside the bottom inspector "
    "tabs opens the complete stereo rack: saturation, crush, chorus, phaser, delay, reverb and linked "
    "compression, plus tone cuts, width and tremolo. Delay is controlled in the Kit FX rack. If an older "
    "kit has the previous send enabled, Earlier delay in Kit FX lets you adjust or turn it off. Bypass "
    "kit FX lets you compare rack levels. These are original synthesized models, not factory samples.",

    "Load empty at the top asks for confirmation, then resets sounds, effects and all pattern pages, and "
    "stops recording. Undo edit restores your previous kit. Saved slots and learned mappings are kept. "
    "Fresh instances and standalone launches open on Init. Saved DAW projects still recall their kit.",

    "MIDI learn / Key learn outlines every available target in mint and the selected target in amber. "
    "Click a drum name, Hit, step or control, then send a note, CC or key. Learning never plays or "
    "records its assignment gesture. Switch panels while learning to reach sound and FX controls. Maps "
    "lists assignments and can Restore 12 drum keys. Key badges beside the drums show actual assignments; "
    "a + means more than one key is assigned. Default playing keys A W E S D F G H J K L ; follow the "
    "lane order. Turn Keys On and focus the editor to play. Each voice flashes on actual keyboard, MIDI "
    "and sequencer triggers.",

    "Solo isolates one or more drums without changing mute settings. The MIDI indicator shows incoming "
    "notes/CCs and their channel. Keys: On enables keyboard drum playing; click it again for Keys: Off, "
    "or press Escape, to release performance keys to the DAW. Key learn turns keys on; reopening the "
    "editor starts with keys off. MIDI is independent.",

    "Tempo / BPM: click the large number to type a tempo, drag the slider, use -/+ for one BPM, or tap a "
    "regular beat on Tap. Enter applies and Escape cancels typed changes. Follow DAW shows the real host "
    "BPM and locks editing; without a host clock, your saved internal tempo stays editable.",

    "Metronome: On / Off toggles the built-in click independently of the sequence. With playback stopped, "
    "it runs on its own so you can practise on pads or keys without recording. Starting playback aligns "
    "it to the sequence; stopping the sequence leaves the metronome on until you switch it off. Its "
    "volume is beside the button. It follows the app tempo, or DAW tempo with Follow DAW enabled. The "
    "click is included in the output: switch it off before a final bounce. Count-in: arm Record, then "
    "Play or Restart with the internal clock. One or two bars click before the beat starts, even with "
    "Metronome off. In Follow DAW mode use the DAW count-in.",

    "Record arms overdubbing; play the sequencer, then play drums. Hits snap to the nearest step "
    "(including swing) and preserve MIDI velocity. Disarm to finish; Undo take restores the latest take. "
    "At a loop edge, rounding wraps to step 1.",

    "Humanize adds playback-only variation. Time sets a random delay up to 20 ms (limited at fast "
    "tempos); Velocity varies strength by up to 30 percent above/below the programmed value. The grid, "
    "live MIDI and recording stay unchanged. Turn Humanize off for exact timing and strength. Settings "
    "save with kits and projects.",

    "Right-click or Shift-click a cell to inspect it without toggling. Keyboard: Tab to a cell, Space "
    "toggles, Return inspects.",

    "Use Presets for 48 factory kits, sounds-only or full patterns, and a shared User category for up to "
    "99 named presets. Modulation gives each drum two tempo-sync LFOs with selectable targets. Reset "
    "shape restores its built-in wavetable. Clear pattern removes all hits including hidden pages. "
    "Double-click a knob to reset. Click its value to type. Undo edit / Redo cover grid toggles, drag "
    "fills, clears, wavetable reset, Load empty and Repeat next. Added bars repeat the current phrase and "
    "preserve previously used bars. Shorter patterns keep hidden steps, including silent bars. Resolution "
    "changes keep hits on the same beats; coarser grids snap to the nearest step.",

    "Open Presets to save, replace, load or delete User presets. Enter a name and Save as new; it appears "
    "in User automatically. Replace selected updates the selected User preset. Delete preset frees its "
    "place, and Undo delete restores the last deletion until that place is reused or the project is "
    "reloaded. The shared library saves immediately and is available in standalone, AU and VST3. Current "
    "kits still save with each DAW project. Older saved slots are imported when the library opens.",

    "Standalone audio and MIDI devices are in the Options menu above the instrument."

};
} // namespace

// Gives the whole guide as one string. In the array above, neighbouring literals without a comma
// between them merge into one paragraph, so a comma is what starts a new one. Leaving it out would
// run two paragraphs together without an error, and an extra one would split a paragraph in two.
// For the same reason a line that continues on the next literal ends with a space inside its
// quotes; without it the two words would touch.
juce::String EditorContent::helpText()
{
    juce::StringArray paragraphs;
    // The loop takes its length from the array, so a new paragraph needs no count changed. A
    // juce::String made from a plain char pointer expects ASCII, which is why the guide writes
    // "1-8" with a hyphen; accented letters or long dashes would have to go through
    // juce::String::fromUTF8.
    for (const auto* paragraph : helpParagraphs)
        paragraphs.add (paragraph);
    // Two line breaks leave an empty line between paragraphs. The separator goes only between
    // items, so the text doesn't end in blank lines.
    return paragraphs.joinIntoString ("\n\n");
}

// Builds the box if needed, fits it to the page and opens it. Calling it again keeps the existing
// box and repeats just the fitting and opening.
void EditorContent::showHelp()
{
    // The box is made on first use, so an editor whose help is never opened doesn't pay for the
    // text and its component.
    if (help == nullptr)
    {
        // The page owns the box through this pointer and also passes itself in, so the box must
        // not outlive the page. The text is handed over just this once.
        help = std::make_unique<drumsUI::HelpBox> ("Make your first beat", helpText(), *this);
        // Unlike addAndMakeVisible, this adds the box without showing it, so it can't appear
        // before it has a size.
        addChildComponent (*help);
    }
    // Done at each opening, not just the first, because the page may have been resized since.
    // Local bounds start at 0, 0, which is the coordinate space a child component is placed in.
    help->fitWithin (getLocalBounds());
    // Comes last, when the box has its parent and its bounds.
    help->open();
}
