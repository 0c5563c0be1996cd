/*
 * Runs SampleTransfer through its life: created, started, restarted, refused, idle and stopped.
 * The tests read its status line, addresses and access code, and connect to its port to see
 * whether it really serves. The fixture provides the inbox, the running server, its port and a
 * clock that can be set by hand. Requests follow the fixture's port, so a test that restarts the
 * server itself must update it.
 */
#include "TransferFixture.h"

#include "RawClient.h"

#include "content/transfer/AccessCode.h"
#include "content/transfer/TransferRules.h"

#include "support/Eventually.h"
#include "support/LoadedAsPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
const juce::String readyStatus ("Ready. Uploads appear in the Wi-Fi Imports collection.");

// The length check also rejects an empty code, which containsOnly alone would accept.
bool isAccessCode (const juce::String& code)
{
    return code.length() == 16 && code.containsOnly ("0123456789ABCDEF");
}
} // namespace

TEST_F (TransferFixture, aNewServerIsOffAndOpensNothing)
{
    SampleTransfer transfer (inbox);
    EXPECT_EQ (transfer.statusLine(), "Transfer is off.");
    EXPECT_FALSE (transfer.running);
    EXPECT_EQ (transfer.received, 0);
    EXPECT_TRUE (transfer.accessCode.isEmpty());
    EXPECT_EQ (transfer.getThreadName(), "ZURE sample transfer");
    // Creating the object must not touch the disk; the inbox folder appears with the start.
    EXPECT_FALSE (inbox.exists());
}

TEST_F (TransferFixture, eachStartServesOnANewPortWithANewCodeAndStoppingForgetsTheCode)
{
    start();
    EXPECT_TRUE (inbox.isDirectory());
    EXPECT_TRUE (server->running);
    EXPECT_EQ (server->statusLine(), readyStatus);
    EXPECT_EQ (server->addresses(), "http://127.0.0.1:" + juce::String (port) + "/");
    const auto firstCode = code();
    EXPECT_TRUE (isAccessCode (firstCode)) << firstCode;

    // The old text shows that a successful start clears the message. The server is still running
    // here, so this is also a restart without a stop.
    juce::String error ("stale");
    ASSERT_TRUE (server->start (error, true));
    EXPECT_TRUE (error.isEmpty());
    const auto secondCode = code();
    EXPECT_TRUE (isAccessCode (secondCode));
    EXPECT_NE (secondCode, firstCode);
    // Saved before port is overwritten, since both ports are tried after the stop.
    const int firstPort = port;
    // The text after the last colon still ends in a slash, where getIntValue stops reading.
    port = server->addresses().fromLastOccurrenceOf (":", false, false).getIntValue();

    EXPECT_EQ (exchange (head ("GET / HTTP/1.1")).code, 200);

    server->stop();
    EXPECT_FALSE (server->running);
    EXPECT_TRUE (code().isEmpty());
    EXPECT_EQ (server->statusLine(), readyStatus) << "stopping leaves the status line to the page";
    // The first port had to be freed by the restart, the second by the stop.
    for (int oldPort : { firstPort, port })
        EXPECT_FALSE (RawClient (oldPort).connected()) << "nothing listens after the stop";
}

TEST_F (TransferFixture, codesComeFromTheSystemsRandomSourceAndDoNotRepeat)
{
    juce::StringArray codes;
    for (int i = 0; i < 200; ++i)
    {
        const auto made = accessCode::make();
        ASSERT_TRUE (isAccessCode (made)) << made;
        // A repeated code is not added, so the count of 200 below holds just when all the codes
        // differ.
        codes.addIfNotAlreadyThere (made);
    }
    EXPECT_EQ (codes.size(), 200);
}

TEST_F (TransferFixture, insideAPluginHostTheServerDoesNotStart)
{
    // Has to exist before the start and stay alive through it, so it is a local of the whole test.
    const LoadedAsPlugin plugin;
    EXPECT_FALSE (SampleTransfer::availableInThisProcess());

    SampleTransfer transfer (inbox);
    juce::String error;
    EXPECT_FALSE (transfer.start (error, true));
    EXPECT_EQ (error, "Could not start local transfer. Check local-network access and try again.");
    EXPECT_FALSE (transfer.running);
    EXPECT_TRUE (transfer.accessCode.isEmpty());
    EXPECT_TRUE (transfer.addresses().isEmpty());
    // The refusal comes before the inbox is made, so a plug-in host finds no new folder.
    EXPECT_FALSE (inbox.exists());
}

TEST_F (TransferFixture, anInboxThatCannotBeMadeIsReported)
{
    // A plain file stands where the parent folder would be, so creating the inbox fails whatever
    // rights the test runs with.
    const auto blocker = folder.file ("not a folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    SampleTransfer transfer (blocker.getChildFile ("Wi-Fi Imports"));
    juce::String error;
    EXPECT_FALSE (transfer.start (error, true));
    EXPECT_EQ (error, "Could not open the sample inbox.");
    EXPECT_FALSE (transfer.running);
}

TEST_F (TransferFixture, onTheNetworkTheAddressesNameOnlyPrivateNetworkAddresses)
{
    SampleTransfer transfer (inbox, options());
    juce::String error;
    // On a machine without a usable network the start must fail with this message, and the rest
    // does not apply. The test therefore has a valid outcome in both surroundings.
    if (! transfer.start (error, false))
    {
        EXPECT_EQ (error, "Connect to a local Wi-Fi or Ethernet network, then start transfer again.");
        return;
    }

    int listening = 0;
    for (const auto& line : juce::StringArray::fromLines (transfer.addresses()))
    {
        ASSERT_TRUE (line.startsWith ("http://") && line.endsWith ("/")) << line;
        // The scheme has a colon of its own, so the part before the slashes is cut off before
        // looking for the one that precedes the port.
        const auto address = line.fromFirstOccurrenceOf ("//", false, false).upToFirstOccurrenceOf (":", false, false);
        EXPECT_TRUE (transferRules::isPrivateAddress (address, false)) << line;
        listening = line.fromLastOccurrenceOf (":", false, false).getIntValue();
    }

    // The listener takes IPv4 only: an IPv6 peer cannot even connect.
    const int handle = ::socket (AF_INET6, SOCK_STREAM, 0);
    ASSERT_GE (handle, 0);
    sockaddr_in6 target {};
    target.sin6_family = AF_INET6;
    target.sin6_port = htons ((uint16_t) listening);
    target.sin6_addr = in6addr_loopback;
    EXPECT_NE (::connect (handle, (sockaddr*) &target, sizeof (target)), 0);
    ::close (handle);
}

TEST_F (TransferFixture, leftoversOfAnEarlierRunAreRemovedButAnotherInstancesUploadIsNot)
{
    inbox.createDirectory();
    const auto old = inbox.getChildFile (".incoming-0123.wav");
    const auto current = inbox.getChildFile (".incoming-4567.flac");
    const auto kept = inbox.getChildFile ("kept.wav");
    for (const auto& file : { old, current, kept })
        ASSERT_TRUE (file.replaceWithText ("x"));
    // Removal needs both the name prefix and the age. One file has both, current has the prefix
    // but is new, and kept is as old but lacks the prefix. The times are set after writing, which
    // would renew them.
    old.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));
    kept.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));

    start();
    EXPECT_FALSE (old.exists());
    EXPECT_TRUE (current.exists()) << "an upload in progress in another instance is not disturbed";
    EXPECT_TRUE (kept.exists());
}

TEST_F (TransferFixture, serverStopsByItselfWhenNoUploadArrivesButOnlyAnAcceptedUploadPostponesIt)
{
    // Set before the start, so the server's idle time is measured on the test's clock from the
    // beginning.
    manualClock = true;
    auto chosen = options();
    chosen.idleMs = 60000.0;
    start (chosen);

    // Page loads and refusals do not count as activity.
    clockMs = 59000.0;
    EXPECT_EQ (exchange (head ("GET / HTTP/1.1")).code, 200);
    EXPECT_EQ (exchange (head ("GET /nothing HTTP/1.1")).code, 404);

    // An accepted upload does.
    EXPECT_EQ (curlUpload (sampleFile ("a.wav"), "a.wav", "Kick").code, 200);
    // The upload at 59000 moved the limit to 119000, so the server must still run here.
    clockMs = 61000.0;
    EXPECT_EQ (exchange (head ("GET / HTTP/1.1")).code, 200);
    EXPECT_EQ (exchange (head ("GET / HTTP/1.1")).code, 200) << "served after a look at the new time";
    EXPECT_TRUE (server->running);

    const auto codeBefore = code();
    // This is 60001 ms after the upload but 58001 ms after the page loads at 61000. Had those
    // loads counted as activity, the server would still be running.
    clockMs = 59000.0 + 60001.0;
    // The server notices the new time on its own thread, so the test has to wait for it.
    ASSERT_TRUE (eventually ([this] { return ! server->running; }));
    EXPECT_EQ (server->statusLine(), "Transfer stopped after 15 minutes without an upload.");
    EXPECT_EQ (code(), codeBefore) << "the code stays until the next stop or start";
    EXPECT_EQ (server->received, 1);
    // The port is closed already, before stop is called.
    EXPECT_FALSE (RawClient (port).connected());

    server->stop();
    EXPECT_TRUE (code().isEmpty());
}
