#pragma once

#include "content/transfer/SampleTransfer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace drumsUI
{
/** The upload page over the sample browser: starts and stops the local-network upload server and
    shows the address and access code the other device needs, and the server's status line.

    Only the standalone application makes it (the sample browser decides). The server runs only
    while the page is on screen: leaving it, hiding it or its window, or destroying it stops the
    server. A 2 Hz timer follows the server while it runs; the access code is shown only while it
    runs and never goes anywhere but the page and the clipboard on request. Message thread only. */
class SampleTransferPanel : public juce::Component, public juce::Timer
{
public:
    /** The server files uploads into the sample library's "Wi-Fi Imports"; it starts stopped. */
    explicit SampleTransferPanel (SampleTransfer::Options = {});
    ~SampleTransferPanel() override;

    /** Shows the page with the format hint in its status line. */
    void open();

    /** Shows the server's state: running or off. */
    void refresh();

    /** Stops the server while the page is not on screen; follows a server that stopped itself. */
    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    SampleTransfer transfer;
    juce::Label titleLabel, instructionsLabel, addressCaption, codeCaption, statusLabel;
    juce::TextEditor addressField, codeField;
    juce::TextButton startButton { "Start transfer" }, backButton { "Back to samples" }, copyAddressButton { "Copy address" },
        copyCodeButton { "Copy code" };

    /** The user left with "Back to samples"; true when an upload arrived since the server last started. */
    std::function<void (bool received)> onClose;

private:
    void toggleTransfer();
    void close();
    void showStatus (const juce::String&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleTransferPanel)
};
} // namespace drumsUI
