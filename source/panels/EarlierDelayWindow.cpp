/*
 * Shows two knobs and an off button for the older delay send in a window of its own. The panel
 * edits the parameters "delay" and "feedback" directly, so the window holds no copy of their
 * values. Closing hides the window and leaves the panel and its controls in place for the next
 * showing.
 */
#include "panels/EarlierDelayWindow.h"

#include "Plugin.h"
#include "editor/look/FocusOutline.h"
#include "editor/look/Palette.h"
#include "processor/ParameterWriter.h"

namespace drumsUI
{
EarlierDelayWindow::Panel::Panel (Radir& radir)
    : drums (radir),
      amount (radir, "Earlier delay amount", "delay", Unit::percent,
              "Ping-pong send saved by an earlier version. Separate from the Kit FX Delay mix."),
      feedback (radir, "Earlier delay feedback", "feedback", Unit::percent, "Repeats for the earlier ping-pong send.")
{
    note.setText ("This kit uses the earlier ping-pong delay.\nAdjust it here, or turn it off and use Kit FX > Delay.",
                  juce::dontSendNotification);
    note.setColour (juce::Label::textColourId, muted);
    note.setFont (juce::Font (14.0f));

    // The send goes to zero; its feedback stays as it is for a kit that turns it back on.
    turnOffButton.onClick = [this] { ParameterWriter (drums.parameters).gestured ("delay", 0.0f); };

    for (auto* child : std::initializer_list<juce::Component*> { &note, &amount, &feedback, &turnOffButton })
        addAndMakeVisible (child);
    setSize (480, 230);
}

void EarlierDelayWindow::Panel::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void EarlierDelayWindow::Panel::resized()
{
    const int w = getWidth();
    // The positions are fixed for a panel 480 wide; the button ends at 216, inside the 230 set in
    // the constructor.
    note.setBounds (16, 10, w - 32, 48);
    amount.setBounds (20, 64, 210, 110);
    feedback.setBounds (250, 64, 210, 110);
    turnOffButton.setBounds (140, 186, 200, 30);
}

EarlierDelayWindow::EarlierDelayWindow (Radir& drums, juce::LookAndFeel& look)
    : juce::DocumentWindow ("Earlier kit delay", background, juce::DocumentWindow::closeButton, true)
{
    setLookAndFeel (&look);
    focusOutline::followTab (*this);
    setUsingNativeTitleBar (true);
    // The window takes ownership of the panel and first fits itself to it; the call below then
    // sets the final 480 by 260.
    setContentOwned (new Panel (drums), true);
    centreWithSize (480, 260);
    setVisible (true);
}

EarlierDelayWindow::~EarlierDelayWindow()
{
    // The look belongs to the caller, so the window lets go of it before its base class is
    // destroyed.
    setLookAndFeel (nullptr);
}

void EarlierDelayWindow::closeButtonPressed()
{
    setVisible (false);
}
} // namespace drumsUI
