/*
 * Turns a window size into a page scale and passes the window's buttons and keys on to the main
 * page. The constructor, the size buttons and the host all end up in resized, which lays out the
 * header, scales the page below it and stores the size in the processor. Sizes the window picks
 * itself go through fitSize first, which measures the display and leaves the arithmetic to
 * fitToArea. While the confirmation box is open, the confirming flag keeps keys from the page; the
 * box's answer either just closes it or goes on to reset the kit.
 */
#include "editor/Editor.h"

#include "Plugin.h"
#include "editor/PageImageCache.h"
#include "editor/look/FocusOutline.h"
#include "editor/look/Palette.h"

#include <cmath>

Editor::Editor (Radir& radir)
    : juce::AudioProcessorEditor (radir), drums (radir), content (radir)
{
    // Read before anything can size the window, because resized overwrites both values.
    const int storedWidth = drums.editorWidth.load();
    const int storedHeight = drums.editorHeight.load();

    setLookAndFeel (&look);
    setWantsKeyboardFocus (true);
    drumsUI::focusOutline::followTab (*this);
    setName ("ZURE DRUMS resizable editor");
    content.setComponentID ("editor-content");
    // The page takes ownership of this raw pointer and deletes it.
    content.setCachedComponentImage (new PageImageCache (content));
    addAndMakeVisible (content);

    configureHeader();

    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);

    // Both sides must reach the minimum, or the pair is dropped as a whole: a stored 900 x 500
    // opens at 832 x 708, not at 900 wide.
    const bool hasStoredSize = storedWidth >= minimumWidth && storedHeight >= minimumHeight;
    const auto wanted = hasStoredSize ? juce::Point<int> (storedWidth, storedHeight) : juce::Point<int> (832, 708);
    const auto size = fitSize (wanted);
    setSize (size.x, size.y);
}

Editor::~Editor()
{
    drums.editorLeaving();
    // The pad panel is declared before the look and the page, so left to member order it would
    // outlive both; it has to go here.
    pads.reset();
    confirmation.reset();
    // Without its children the window alone lets go of its look; handed down the page, the change
    // would rebuild every slider's text box once more just before they all go. The page's areas
    // leave the page first, so that each control hears of its leaving once, not again with the page.
    content.removeAllChildren();
    removeAllChildren();
    // The look is a member and dies before the component base does, so the base must not keep a
    // pointer to it.
    setLookAndFeel (nullptr);
}

void Editor::configure (juce::Button& button, const juce::String& buttonID, const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setComponentID (buttonID);
    button.setTitle (button.getButtonText());
    button.setTooltip (tooltip);
    // Neither Tab nor a click moves the focus to a header button, so computer-key playing on the
    // page goes on after a click up here.
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
}

void Editor::configureHeader()
{
    configure (padsButton, "open-drum-pads",
               "Open a movable twelve-pad performance panel with live recording, MIDI learn and step entry.");
    configure (compactButton, "window-compact", "Use an 80% interface. All panels and controls remain visible.");
    configure (standardButton, "window-standard", "Use a 100% interface, limited to the available screen space.");
    configure (largeButton, "window-large", "Use a 120% interface, limited to the available screen space.");
    configure (fitButton, "window-fit", "Fit the whole instrument on this screen, allowing space for the DAW header.");
    configure (loadEmptyButton, "init-patch",
               "Start fresh: asks before resetting all pattern pages, sounds, samples, custom shapes, effects, "
               "modulation and tempo. Undo edit restores the previous kit. Saved presets and learned mappings are kept.");
    configure (dragMidiButton, "drag-midi",
               "Drag the full active pattern onto a DAW instrument track. Includes velocity, accent, swing and one "
               "fixed Humanize/Chance pass; respects mute/solo. Sound, FX and per-step pitch are not embedded. "
               "Click to save a .mid file instead.");
    configure (midiOnlyButton, "midi-only",
               "Play the dropped MIDI clip: stops the internal sequencer, Follow DAW, recording and metronome. "
               "Incoming MIDI still plays the current kit. Press Play or Follow DAW to use the sequencer again.");

    loadEmptyButton.setColour (juce::TextButton::textColourOffId, drumsUI::mint);

    // Builds a click handler for one wanted size. Width and height are copied in, since they are
    // gone by the time of the click, and fitSize runs at the click, so the display and window
    // position of that moment count.
    const auto sizeTo = [this] (int width, int height)
    {
        return [this, width, height]
        {
            const auto size = fitSize ({ width, height });
            setSize (size.x, size.y);
        };
    };
    // Each height is the header plus the scaled design height: 840 x 0.8 + 36 = 708, 840 + 36 =
    // 876, 840 x 1.2 + 36 = 1044. Fit screen asks for 125 percent, 840 x 1.25 + 36 = 1086, and
    // relies on fitSize to shrink it.
    compactButton.onClick = sizeTo (832, 708);
    standardButton.onClick = sizeTo (1040, 876);
    largeButton.onClick = sizeTo (1248, 1044);
    fitButton.onClick = sizeTo (1300, 1086);

    padsButton.onClick = [this] { toggleDrumPads(); };
    content.onToggleDrumPads = padsButton.onClick;
    loadEmptyButton.onClick = [this] { confirmLoadEmpty(); };
    dragMidiButton.onClick = [this] { exportMidi (false); };
    dragMidiButton.onDragStart = [this] { exportMidi (true); };
    midiOnlyButton.onClick = [this] { content.useMidiOnly(); };

    zoomLabel.setFont (juce::Font (12.0f));
    zoomLabel.setColour (juce::Label::textColourId, drumsUI::muted);
    zoomLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (zoomLabel);
}

juce::Point<int> Editor::fitToArea (juce::Point<int> wanted, juce::Rectangle<int> area,
                                    std::optional<juce::Point<int>> p, float transformFactor)
{
    // Without a position only fixed margins are kept: a 1440 x 860 area leaves 1392 x 730. With
    // the corner at (100, 100) in that area, the space to its right and below is tighter, giving
    // 1316 x 712.
    juce::Point<int> room (area.getWidth() - 48, area.getHeight() - 130);
    if (p.has_value())
        room = { juce::jmin (room.x, area.getRight() - p->x - 24), juce::jmin (room.y, area.getBottom() - p->y - 48) };

    // The room is in screen units, so dividing by the factor gives the editor's own units. The
    // minimum wins over the screen: 1392 at factor 2 gives 696, raised to 720.
    const int availableWidth = juce::jmax ((int) ((float) room.x / transformFactor), minimumWidth);
    const int availableHeight = juce::jmax ((int) ((float) room.y / transformFactor), minimumHeight);

    // The header keeps its height at every scale, so only the part below it enters the ratio. For
    // 1040 x 876 in a room of 1392 x 730 the height decides: 694 / 840 = 0.826, giving 859 x 730.
    // The cap of 1 means a wanted size is never enlarged to fill the screen.
    const float r = juce::jmin ((float) (availableHeight - headerHeight) / (float) (wanted.y - headerHeight),
                                (float) availableWidth / (float) wanted.x,
                                1.0f);

    // The shrunk width can still fall below the minimum when height was the tighter side: 832 x
    // 708 at an available height of 560 has ratio 0.78 and width 649, which becomes 720.
    const int width = juce::jlimit (minimumWidth, maximumWidth, (int) std::nearbyint ((float) wanted.x * r));
    const int content = (int) std::nearbyint (r * (float) (wanted.y - headerHeight));
    const int height = content < minimumHeight - headerHeight ? minimumHeight
                                                              : juce::jmin (content, maximumHeight - headerHeight) + headerHeight;
    return { width, height };
}

juce::Point<int> Editor::fitSize (juce::Point<int> wanted) const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return wanted;

    const auto transform = getTransform();
    const float determinant = transform.mat00 * transform.mat11 - transform.mat01 * transform.mat10;
    // The root of the determinant is the transform's uniform scale, also under rotation: a scale
    // of 2 has determinant 4. The lower bound of 0.5 keeps a degenerate transform from dividing by
    // zero in fitToArea.
    const float factor = juce::jmax (std::sqrt (std::abs (determinant)), 0.5f);

    std::optional<juce::Point<int>> topLeft;
    // Before the window is on screen, as in the constructor, its position means nothing, so only
    // the fixed margins apply.
    if (getPeer() != nullptr && isShowing())
        topLeft = getScreenPosition();

    return fitToArea (wanted, display->userArea, topLeft, factor);
}

void Editor::paint (juce::Graphics& g)
{
    // The page paints the same background over the pixels it covers whole.
    juce::RectangleList<int> uncovered (getLocalBounds());
    uncovered.subtract (PageImageCache::wholePixels (content));
    g.setColour (drumsUI::background);
    g.fillRectList (uncovered);
    g.setColour (drumsUI::line);
    g.fillRect (0, headerHeight - 1, getWidth(), 1);
}

bool Editor::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves the key unhandled, and the page neither plays nor learns from it
    // while the question is open.
    if (confirming)
        return false;
    return content.performKey (key);
}

bool Editor::keyStateChanged (bool isKeyDown)
{
    if (! isKeyDown && ! confirming)
        content.releaseKeysNoLongerDown();
    return false;
}

void Editor::focusOfChildComponentChanged (FocusChangeType)
{
    // Focus moving between children keeps held keys. Once it leaves the window altogether, key
    // releases no longer arrive here, so held notes would hang.
    if (! hasKeyboardFocus (true))
        content.releaseAllKeys();
}

void Editor::layOutHeader (int width)
{
    const auto place = [] (juce::Component& c, int x, int w) { c.setBounds (x, 6, w, 24); };
    // The full row ends at 808 and needs the wide header. The narrow one ends at 538, which fits
    // the minimum width of 720.
    const bool wide = width >= wideHeaderWidth;

    compactButton.setVisible (wide);
    standardButton.setVisible (wide);
    largeButton.setVisible (wide);
    zoomLabel.setVisible (width >= zoomLabelWidth);

    if (wide)
    {
        place (compactButton, 12, 82);
        place (standardButton, 100, 90);
        place (largeButton, 196, 72);
        place (fitButton, 274, 94);
        place (loadEmptyButton, 380, 86);
        place (dragMidiButton, 474, 116);
        place (midiOnlyButton, 598, 94);
        place (padsButton, 704, 104);
        place (zoomLabel, 816, juce::jmax (0, width - 828));
    }
    else
    {
        place (padsButton, 12, 104);
        place (loadEmptyButton, 124, 86);
        place (dragMidiButton, 218, 116);
        place (midiOnlyButton, 342, 94);
        place (fitButton, 444, 94);
    }
}

void Editor::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    if (confirmation != nullptr)
        confirmation->setCentrePosition (getLocalBounds().getCentre());

    layOutHeader (w);

    if (pads != nullptr)
        pads->fitInsideParent();

    // Without room below the header the scale would be zero or negative, and the divisions below
    // would fail. Such a size is not stored either.
    if (w <= 0 || h <= headerHeight)
        return;

    // The tighter side sets the scale and the page gets the spare room of the other: 1300 x 876
    // gives min (1.25, 1.0) = 1, so the page becomes 1300 x 840. The jmax also makes up for a
    // pixel lost when the division is truncated.
    scale = juce::jmin ((float) w / (float) designWidth, (float) (h - headerHeight) / (float) designHeight);
    content.setBounds (0, 0, juce::jmax (designWidth, (int) ((float) w / scale)),
                       juce::jmax (designHeight, (int) ((float) (h - headerHeight) / scale)));
    // Scaling comes before the shift, so that the header offset stays 36 pixels at every scale.
    content.setTransform (juce::AffineTransform::scale (scale).translated (0.0f, (float) headerHeight));
    zoomLabel.setText (juce::String (juce::roundToInt (scale * 100.0f)) + "%  /  Drag corner to resize",
                       juce::dontSendNotification);
    drums.editorWidth.exchange (w);
    drums.editorHeight.exchange (h);
}

void Editor::toggleDrumPads()
{
    if (pads != nullptr && pads->isVisible())
    {
        pads->hide();
        return;
    }

    content.setLearnMode (0);
    if (content.pianoWindow != nullptr)
        content.pianoWindow->release();

    if (pads == nullptr)
    {
        pads = std::make_unique<DrumPads> (drums);
        addChildComponent (*pads);
        // Done only on creation: hiding keeps the panel object, and later openings do not centre
        // it again from here.
        pads->setCentrePosition (getLocalBounds().getCentre());
    }
    pads->show();
}

void Editor::confirmLoadEmpty()
{
    if (confirming)
        return;
    confirming = true;

    // This assignment also destroys the box of the previous question, which closeConfirmation only
    // hides.
    confirmation = std::make_unique<juce::AlertWindow> (
        "Load an empty kit?",
        "Are you sure? This resets all pattern pages, sounds, loaded samples, custom wavetable shapes, effects, "
        "modulation and tempo, and stops playback and recording.\n\n"
        "Saved User presets and learned mappings are kept. Undo edit can restore your previous kit.",
        juce::MessageBoxIconType::NoIcon, this);
    // The loop below recognises this button by its text, so the label and the comparison there
    // must change together.
    confirmation->addButton ("Load empty", 1);
    confirmation->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The box's own buttons end its modal state through an asynchronous callback; answering
    // them directly keeps the outcome in the click.
    for (auto* child : confirmation->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->onClick = [this, load = button->getButtonText() == "Load empty"]
            {
                closeConfirmation();
                if (load)
                    content.initialiseKitFromUI();
            };

    addAndMakeVisible (*confirmation);
    confirmation->setCentrePosition (getLocalBounds().getCentre());
    // No callback and no deletion on dismissal, since the unique_ptr owns the box.
    confirmation->enterModalState (true, nullptr, false);
}

void Editor::closeConfirmation()
{
    // Runs inside a click of one of the box's own buttons, so the box is hidden but kept:
    // destroying it here would delete the button and its running handler.
    confirming = false;
    confirmation->exitModalState (0);
    confirmation->setVisible (false);
}
