/*
 * Tests the page that receives samples over the local network, from the listening server to the
 * browser's list. A typical test opens the page, starts the server on loopback, uploads with an
 * HTTP client, leaves by the back button and looks at what the browser then offers. The page
 * catches up with its transfer object in refresh() and in its timer tick, so tests that change the
 * server without the page call one of these themselves. Counting the process's listening sockets
 * confirms that a server shown as off has no port open.
 */
#include "content/transfer/TransferFixture.h"

#include "content/samples/SampleCatalogue.h"
#include "content/transfer/TransferRules.h"
#include "panels/SampleTransferPanel.h"
#include "support/EditorFixture.h"
#include "support/Eventually.h"
#include "support/ListeningSockets.h"
#include "support/LoadedAsPlugin.h"
#include "support/SampleBrowserFixture.h"
#include "support/TestCatalogues.h"

namespace
{
// The status line of a freshly opened page, which also replaces whatever an earlier transfer left
// there.
const juce::String formatHint ("WAV, AIFF or FLAC / mono or stereo / up to 60 seconds. Your current kit stays unchanged.");
} // namespace

/** The sample browser with its upload page, whose server uses the test's short waits and lock. */
class SampleTransferPage : public TransferFixture, public SampleBrowserFixture
{
protected:
    void SetUp() override
    {
        make (options());
        // Fatal, because the lines below dereference the panel, which does not exist inside a
        // plugin host.
        ASSERT_NE (browser->transferPanel, nullptr);
        auto& page = *browser->transferPanel;
        // The capture copies the existing handler before the assignment replaces it. The close is
        // recorded and then passed on, since without the forwarding call the browser would not
        // learn that the page was left.
        page.onClose = [this, close = page.onClose] (bool received)
        {
            closes.add (received ? "received" : "nothing");
            close (received);
        };
    }

    drumsUI::SampleTransferPanel& page() { return *browser->transferPanel; }

    /** Starts the page's server on the loopback interface alone, as no test may open a port to
        the network, and lets the fixture's uploads reach it. */
    void startOnLoopback()
    {
        juce::String error;
        // Starting the transfer directly bypasses the page's button, so refresh() is needed to
        // bring the texts, the copy buttons and the timer into line with the running server.
        ASSERT_TRUE (page().transfer.start (error, true)) << error;
        page().refresh();
        port = page().transfer.addresses().fromLastOccurrenceOf (":", false, false).getIntValue();
    }

    /** What the page shows: start button, address, code, copy buttons enabled. */
    juce::String state() const
    {
        // A stopped page reads "Start transfer | Transfer is off. |  | - -": the empty code leaves
        // two spaces between the bars, and each dash is a disabled copy button.
        auto& p = *browser->transferPanel;
        return p.startButton.getButtonText() + " | " + p.addressField.getText() + " | " + p.codeField.getText() + " | "
               + (p.copyAddressButton.isEnabled() ? "copy" : "-") + (p.copyCodeButton.isEnabled() ? " copy" : " -");
    }

    juce::StringArray closes;
};

TEST_F (SampleTransferPage, isOffUntilStartedShowsTheAddressAndCodeWhileRunningAndForgetsTheCodeWhenStopped)
{
    EXPECT_TRUE (page().statusLabel.getText().isEmpty()) << "empty until the page first opens";
    input.click (browser->transferButton);
    EXPECT_TRUE (page().isVisible());
    EXPECT_EQ (stops, 1) << "the browser's audition stops";
    EXPECT_EQ (page().statusLabel.getText(), formatHint);
    EXPECT_EQ (state(), "Start transfer | Transfer is off. |  | - -");
    // Opening the page alone must not open a port; that waits for a start.
    EXPECT_EQ (listeningSocketsOfThisProcess(), 0);

    startOnLoopback();
    const auto address = "http://127.0.0.1:" + juce::String (port) + "/";
    // Read while the server runs, because the page shows no code once it has stopped.
    const auto code = page().transfer.accessCode;
    EXPECT_EQ (code.length(), 16);
    EXPECT_EQ (state(), "Stop transfer | " + address + " | " + code + " | copy copy");
    EXPECT_EQ (listeningSocketsOfThisProcess(), 1) << "the operating system sees the server listen";

    input.click (page().copyAddressButton);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), address);
    input.click (page().copyCodeButton);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), code);

    // A tick during a transfer swaps the format hint for the server's own status and leaves the
    // page open.
    page().timerCallback();
    EXPECT_EQ (page().statusLabel.getText(), page().transfer.statusLine());
    EXPECT_TRUE (page().isVisible());

    // The start button doubles as the stop button while the server runs.
    input.click (page().startButton);
    EXPECT_FALSE (page().transfer.running);
    EXPECT_EQ (page().statusLabel.getText(), "Transfer stopped. Received samples are ready in Wi-Fi Imports.");
    EXPECT_EQ (state(), "Start transfer | Transfer is off. |  | - -");
    EXPECT_EQ (listeningSocketsOfThisProcess(), 0);

    page().open();
    EXPECT_EQ (page().statusLabel.getText(), formatHint) << "opening resets the status line";
}

TEST_F (SampleTransferPage, aStartWithoutALocalNetworkSaysSoAndStaysOff)
{
    // The outcome depends on the machine, so its IPv4 addresses are examined first to decide which
    // of the two results to expect.
    bool network = false;
    for (const auto& address : juce::IPAddress::getAllAddresses (false))
        network = network || transferRules::isPrivateAddress (address.toString(), false);

    input.click (browser->transferButton);
    // Uses the real button, since a loopback start would succeed even without a local network.
    input.click (page().startButton);
    if (network)
    {
        EXPECT_TRUE (page().transfer.running) << "this machine has a local network";
        EXPECT_TRUE (state().startsWith ("Stop transfer"));
        // Stops the server again before leaving, so that it does not stay reachable for the rest
        // of the test.
        input.click (page().startButton);
        return;
    }
    EXPECT_FALSE (page().transfer.running);
    EXPECT_EQ (page().statusLabel.getText(), "Connect to a local Wi-Fi or Ethernet network, then start transfer again.");
    EXPECT_EQ (state(), "Start transfer | Transfer is off. |  | - -");
    EXPECT_EQ (listeningSocketsOfThisProcess(), 0);
}

TEST_F (SampleTransferPage, theServerStopsWhenThePageStopsShowingWithoutClosing)
{
    // Hiding the browser stops at once.
    input.click (browser->transferButton);
    startOnLoopback();
    // The stopped state is read straight afterwards, with no timer tick in between. Hiding is not
    // leaving, so onClose is not called and the list of closes stays empty.
    browser->setVisible (false);
    EXPECT_FALSE (page().transfer.running);
    EXPECT_FALSE (page().isVisible());
    EXPECT_EQ (state(), "Start transfer | Transfer is off. |  | - -");
    EXPECT_TRUE (closes.isEmpty());

    // A page that stopped showing otherwise (here a minimised window) stops at the next tick.
    browser->setVisible (true);
    // The page was hidden along with the browser, so it has to be opened again.
    input.click (browser->transferButton);
    startOnLoopback();
    shown->peer().setMinimised (true);
    // The window system may carry out the minimising later, hence the wait. Nothing has hidden the
    // component itself, so the tick has to notice that it is no longer showing.
    ASSERT_TRUE (eventually ([this] { return ! page().isShowing(); }));
    page().timerCallback();
    EXPECT_FALSE (page().transfer.running);
    EXPECT_FALSE (page().isVisible());
    EXPECT_EQ (state(), "Start transfer | Transfer is off. |  | - -");
    EXPECT_TRUE (closes.isEmpty());
    EXPECT_EQ (listeningSocketsOfThisProcess(), 0);
}

TEST_F (SampleTransferPage, leavingTellsWhetherAnythingArrivedAndTheBrowserThenShowsTheImports)
{
    // Two samples, of which the search for "deep" matches one, give the browser a filter whose
    // survival can be checked.
    pack ("Pack", "Acoustic", { { "Kick Deep", "Kick" }, { "Snare Tight", "Snare" } });
    browser->open (0);
    type ("deep");

    input.click (browser->transferButton);
    startOnLoopback();
    input.click (page().backButton);
    EXPECT_EQ (closes.joinIntoString (", "), "nothing");
    EXPECT_FALSE (page().transfer.running);
    EXPECT_FALSE (page().isVisible());
    EXPECT_EQ (browser->searchBox.getText(), "deep") << "nothing arrived: the filters stay";

    // A real HTTP client uploads over the loopback interface.
    input.click (browser->transferButton);
    startOnLoopback();
    // The server has been started anew, so its code is read again and not carried over from the
    // earlier run.
    const auto code = page().transfer.accessCode;
    const auto response = curlUpload (sampleFile ("sent.wav", 3), "Phone Clap.wav", "Clap", &code);
    ASSERT_EQ (response.code, 200) << response.body;
    input.click (page().backButton);
    EXPECT_EQ (closes.joinIntoString (", "), "nothing, received");

    // The filters are cleared after an upload, because the old search for "deep" would hide Phone
    // Clap. The collection switches to the inbox and the new sample is selected.
    EXPECT_EQ (browser->searchBox.getText(), "");
    EXPECT_EQ (browser->categoryPicker.getText(), "All drums");
    EXPECT_EQ (browser->collectionPicker.getText(), SampleLibrary::inboxName);
    EXPECT_EQ (browser->viewPicker.getText(), "All sounds");
    EXPECT_EQ (listed().joinIntoString (", "), "Phone Clap");
    EXPECT_EQ (selectedName(), "Phone Clap");
}

TEST_F (SampleTransferPage, anUploadIntoAFullLibraryIsListedAndBackToSamplesOffersNothingButTheInbox)
{
    // Fills the library to its limit. The message asserted below confirms that the cap was reached
    // before the upload adds one more.
    testCatalogues::crowd (SampleLibrary::directory().getChildFile ("Factory"), SampleLibrary::maxEntries, "\"nameRevision\": 1");
    browser->open (2);
    ASSERT_EQ (browser->library.message, SampleLibrary::cappedMessage);

    input.click (browser->transferButton);
    startOnLoopback();
    // Not const, because the server is started a second time below and the code is read again
    // then.
    auto code = page().transfer.accessCode;
    const auto response = curlUpload (sampleFile ("sent.wav", 5), "Phone Clap.wav", "Clap", &code);
    ASSERT_EQ (response.code, 200) << response.body;
    EXPECT_EQ (response.message, "Ready in Wi-Fi Imports: Phone Clap.wav");
    input.click (page().backButton);

    // The upload must be listed even though the library was already full without it.
    EXPECT_EQ (listed().joinIntoString (", "), "Phone Clap");
    EXPECT_EQ (selectedName(), "Phone Clap");
    input.click (browser->loadButton);
    const auto catalogue = SampleLibrary::inbox().getChildFile (SampleCatalogue::fileName);
    // The catalogue supplies the name under which the upload was stored. The recorded loads carry
    // no extension, so it is cut off here before comparing.
    const auto stored = SampleCatalogue::load (catalogue).root["samples"][0]["file"].toString();
    EXPECT_EQ (loaded.joinIntoString (", "), stored.upToLastOccurrenceOf (".", false, false)) << "the upload, nothing else";

    // An inbox that lists nothing by the time the user comes back: nothing is offered in its place.
    input.click (browser->transferButton);
    startOnLoopback();
    code = page().transfer.accessCode;
    ASSERT_EQ (curlUpload (sampleFile ("other.wav", 6), "Phone Snare.wav", "Snare", &code).code, 200);
    // Removing the catalogue empties the inbox's list after an upload that succeeded. The browser
    // must then stay on the empty inbox with loading disabled, and not fall back to the crowded
    // factory collection.
    ASSERT_TRUE (catalogue.deleteFile());
    input.click (page().backButton);
    EXPECT_EQ (browser->collectionPicker.getText(), SampleLibrary::inboxName);
    EXPECT_EQ (listed().joinIntoString (", "), "");
    EXPECT_EQ (selectedName(), "");
    EXPECT_FALSE (browser->loadButton.isEnabled());
    EXPECT_TRUE (browser->emptyLabel.isVisible());
}

TEST_F (SampleTransferPage, aServerThatStoppedByItselfIsShownOffAndItsUploadsStillCount)
{
    // Switched on before the server starts, so that its idle time is measured on the clock the
    // test moves.
    manualClock = true;
    input.click (browser->transferButton);
    startOnLoopback();
    const auto code = page().transfer.accessCode;
    ASSERT_EQ (curlUpload (sampleFile ("sent.wav", 4), "Tick.wav", "Closed Hat", &code).code, 200);

    // Fifteen minutes are 900000 ms, and the extra millisecond takes the clock past that limit.
    clockMs = clockMs + 900001.0;
    // The server ends by its own doing, so the test waits for it. The page is brought up to date
    // by the tick that follows.
    ASSERT_TRUE (eventually ([this] { return ! page().transfer.running; }));
    page().timerCallback();
    EXPECT_EQ (page().statusLabel.getText(), "Transfer stopped after 15 minutes without an upload.");
    EXPECT_EQ (state(), "Start transfer | Transfer is off. |  | - -");

    // What was received is remembered beyond the server's own stop, so leaving still reports it
    // and shows the imports.
    input.click (page().backButton);
    EXPECT_EQ (closes.joinIntoString (", "), "received");
    EXPECT_EQ (listed().joinIntoString (", "), "Tick");
}

/** The whole editor as a VST3 host shows it, on the sample browser. */
class SampleBrowserInAPluginHost : public EditorFixture
{
protected:
    // Constructed before the test body runs, so the editor opened there already finds itself in a
    // plugin host, and kept until the test is over.
    const LoadedAsPlugin plugin;
};

TEST_F (SampleBrowserInAPluginHost, hasNoUploadPageNoButtonAndNoListeningSocket)
{
    open (true);
    editor->content.setPage (MainPage::sampleEditor);
    auto& sampleEditor = editor->content.sampleEditor;
    input.click (*findAs<juce::Button> (sampleEditor, "open-sample-library"));
    auto& browser = sampleEditor.browser;
    ASSERT_TRUE (browser.isShowing());

    // The panel is not merely hidden but absent, so there is no server object that could be
    // started from here.
    EXPECT_EQ (browser.transferPanel, nullptr);
    EXPECT_FALSE (browser.transferButton.isVisible());
    EXPECT_EQ (findById (browser, "sample-transfer-panel"), nullptr);
    // Without the upload button, the title takes the browser's width less a fixed 280.
    EXPECT_EQ (browser.titleLabel.getWidth(), browser.getWidth() - 280);
    EXPECT_EQ (listeningSocketsOfThisProcess(), 0);
}

TEST_F (SampleTransferPage, followsTheServerOnATimerOnlyWhileItRuns)
{
    input.click (browser->transferButton);
    EXPECT_FALSE (page().isTimerRunning()) << "a stopped page wakes nobody";

    startOnLoopback();
    // The refresh() inside startOnLoopback() is what sets the timer going.
    EXPECT_TRUE (page().isTimerRunning());
    input.click (page().startButton);
    EXPECT_FALSE (page().isTimerRunning()) << "stopped by the user";

    // A server that stopped itself: the timer brings the page back to off, then rests.
    startOnLoopback();
    // Stops the transfer without using the button, so the page still shows it as running. The tick
    // then puts the page back to off and ends the timer that called it.
    page().transfer.stop();
    page().timerCallback();
    EXPECT_EQ (state(), "Start transfer | Transfer is off. |  | - -");
    EXPECT_FALSE (page().isTimerRunning());
}
