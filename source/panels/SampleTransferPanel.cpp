/*
 * Runs an upload server from a page and mirrors its state. The start button toggles the server,
 * and refresh() copies the running flag into the button caption, both fields, the copy buttons and
 * the timer. While the server runs, the timer polls it to keep the status line current and to
 * notice a server that ended by itself or a page no longer showing. Apart from the destructor,
 * whatever starts or stops the server here calls refresh() afterwards, because the caption also
 * records which state was last displayed.
 */
#include "panels/SampleTransferPanel.h"

#include "content/samples/SampleLibrary.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
namespace
{
const char* const instructions =
    "1. Connect both devices to the same Wi-Fi network.\n"
    "2. Start transfer, then open this address in a browser and enter the access code.\n"
    "3. Drop your samples in. Return here to preview and load them from Wi-Fi Imports.\n"
    "\n"
    "Keep this screen open while transferring. Transfer stops when you leave it, or after 15 minutes without an upload.";
const char* const formatHint = "WAV, AIFF or FLAC / mono or stereo / up to 60 seconds. Your current kit stays unchanged.";
const char* const stoppedByUser = "Transfer stopped. Received samples are ready in Wi-Fi Imports.";
// Also the marker timerCallback() compares with the button text, so the button must show exactly
// this constant while the server runs.
const char* const stopCaption = "Stop transfer";
} // namespace

SampleTransferPanel::SampleTransferPanel (SampleTransfer::Options options)
    : transfer (SampleLibrary::inbox(), std::move (options))
{
    setComponentID ("sample-transfer-panel");
    setOpaque (true);

    titleLabel.setText ("Wi-Fi sample transfer", juce::dontSendNotification);
    titleLabel.setFont (juce::Font (25.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, ink);
    instructionsLabel.setText (instructions, juce::dontSendNotification);
    instructionsLabel.setFont (juce::Font (17.0f));
    instructionsLabel.setJustificationType (juce::Justification::topLeft);
    addressCaption.setText ("Browser address", juce::dontSendNotification);
    codeCaption.setText ("Access code / changes each session", juce::dontSendNotification);
    statusLabel.setJustificationType (juce::Justification::topLeft);
    for (auto* label : { &instructionsLabel, &addressCaption, &codeCaption, &statusLabel })
        label->setColour (juce::Label::textColourId, muted);

    // Several lines, since addresses() may hold more than one address separated by line breaks.
    addressField.setMultiLine (true, true);
    for (auto* field : { &addressField, &codeField })
    {
        field->setReadOnly (true);
        field->setFont (juce::Font (20.0f));
        field->setColour (juce::TextEditor::backgroundColourId, surface);
        field->setColour (juce::TextEditor::textColourId, ink);
    }
    addressField.setComponentID ("sample-transfer-address");
    codeField.setComponentID ("sample-transfer-code");
    startButton.setComponentID ("sample-transfer-start");
    backButton.setComponentID ("sample-transfer-back");

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &titleLabel, &instructionsLabel, &addressCaption, &codeCaption, &addressField, &codeField, &startButton,
             &backButton, &copyAddressButton, &copyCodeButton, &statusLabel })
        addAndMakeVisible (child);

    startButton.onClick = [this] { toggleTransfer(); };
    backButton.onClick = [this] { close(); };
    // Copies the first line only: "a\nb" gives "a", and a single address without a line break is
    // copied whole.
    copyAddressButton.onClick = [this]
    { juce::SystemClipboard::copyTextToClipboard (transfer.addresses().upToFirstOccurrenceOf ("\n", false, false)); };
    copyCodeButton.onClick = [this] { juce::SystemClipboard::copyTextToClipboard (transfer.accessCode); };

    // Writes the off state into the widgets before the page is first shown.
    refresh();
}

SampleTransferPanel::~SampleTransferPanel()
{
    // Polling ends first, so no tick can follow the server's stop.
    stopTimer();
    transfer.stop();
}

void SampleTransferPanel::open()
{
    // refresh() leaves the status line alone, so the hint stays until a tick or the start button
    // replaces it.
    showStatus (formatHint);
    refresh();
    setVisible (true);
    toFront (false);
}

void SampleTransferPanel::refresh()
{
    // Read once, so that all widgets and the timer follow the same answer.
    const bool running = transfer.running;
    startButton.setButtonText (running ? stopCaption : "Start transfer");
    addressField.setText (running ? transfer.addresses() : juce::String ("Transfer is off."), juce::dontSendNotification);
    codeField.setText (running ? transfer.accessCode : juce::String(), juce::dontSendNotification);
    copyAddressButton.setEnabled (running);
    copyCodeButton.setEnabled (running);

    // Only a running server has anything to follow: a stopped page wakes nobody.
    if (! running)
        stopTimer();
    else if (! isTimerRunning())
        startTimerHz (2);
}

void SampleTransferPanel::timerCallback()
{
    const bool running = transfer.running;
    if (running && ! isShowing())
    {
        // A hidden page, browser or window, or a minimised window, takes nobody's uploads.
        transfer.stop();
        refresh();
        // The page is gone when its parent shows again. This path does not call onClose; only
        // close() does.
        setVisible (false);
        return;
    }

    // When the server ended by itself, running is false but the caption still says stop. That one
    // tick shows the final status line, then refresh() resets the caption and ends the timer.
    const bool shownAsRunning = startButton.getButtonText() == stopCaption;
    if (running || shownAsRunning)
        showStatus (transfer.statusLine());
    if (! running && shownAsRunning)
        refresh();
}

void SampleTransferPanel::toggleTransfer()
{
    if (transfer.running)
    {
        transfer.stop();
        showStatus (stoppedByUser);
    }
    else
    {
        juce::String error;
        // A failed start shows the text left in error; refresh() below then reads the real state
        // instead of assuming success.
        showStatus (transfer.start (error, false) ? transfer.statusLine() : error);
    }
    refresh();
}

void SampleTransferPanel::close()
{
    // Read before stop(), so the answer does not depend on what stopping does to the count.
    const bool received = transfer.received > 0;
    transfer.stop();
    refresh();
    setVisible (false);
    if (onClose)
        onClose (received);
}

void SampleTransferPanel::showStatus (const juce::String& text)
{
    statusLabel.setText (text, juce::dontSendNotification);
}

void SampleTransferPanel::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void SampleTransferPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    titleLabel.setBounds (0, 0, w - 180, 40);
    backButton.setBounds (w - 170, 0, 170, 36);
    instructionsLabel.setBounds (0, 58, w, 154);
    startButton.setBounds (0, 224, 184, 42);
    addressCaption.setBounds (0, 288, w, 24);
    addressField.setBounds (0, 320, w - 170, 76);
    copyAddressButton.setBounds (w - 156, 320, 156, 38);
    codeCaption.setBounds (0, 412, w, 24);
    codeField.setBounds (0, 444, w - 170, 42);
    copyCodeButton.setBounds (w - 156, 444, 156, 38);
    // The status line takes the remaining height but at least 60 pixels: a height of 600 gives 90,
    // while 550 gives 60 and runs past the bottom edge.
    statusLabel.setBounds (0, 510, w, h < 571 ? 60 : h - 510);
}
} // namespace drumsUI
