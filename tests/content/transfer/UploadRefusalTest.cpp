/*
 * Sends hand-built HTTP requests, complete, malformed or cut short, to a running transfer server
 * and checks how each is refused. Most tests start the server, build requests from good defaults
 * with one or two things changed, and compare the code, the message and a snapshot taken
 * beforehand, so a refusal that leaves something behind shows up. Limits are tested from both
 * sides: the first value refused and the last one accepted. A 422 for the default body means that
 * the checks on the head have passed, since its 100 bytes are no audio.
 */
#include "TransferFixture.h"

#include "RawClient.h"

#include "content/samples/SampleCatalogue.h"
#include "content/transfer/InboxLock.h"
#include "support/CraftedAudioFiles.h"


namespace
{
// These texts are compared whole with the message of the answer, so a change of wording in the
// server has to be made here too.
const juce::String invalidHeader ("Invalid header.");
const juce::String invalidRequest ("Invalid request.");
const juce::String foreignOrigin ("Open the transfer address directly in your browser.");
const juce::String notFound ("Not found.");
const juce::String wrongCode ("Enter the access code shown in ZURE DRUMS.");
const juce::String tooLarge ("Use files of up to 100 MB.");
const juce::String badName ("Choose a WAV, AIFF or FLAC sample with a regular filename.");
const juce::String badCategory ("Choose a sample category.");
// The status line expected while no upload has got as far as its content. Content, catalogue and
// lock refusals replace it with the filename and the message.
const juce::String readyStatus ("Ready. Uploads appear in the Wi-Fi Imports collection.");

/** An upload request built header by header: the good defaults, with some replaced or, for the
    value "<none>", left out. */
struct Post
{
    // Names are matched exactly, case included. A name that differs from a default only in case is
    // therefore added as a second header instead of replacing the first.
    std::vector<std::pair<std::string, std::string>> headers;
    // The default Content-Length is taken from this body, so a test that swaps the body keeps a
    // truthful length unless it overrides that header as well.
    std::string body = std::string (100, 'x');
};

// One row of a refusal table: the raw bytes to send and the answer they must get.
struct Refusal
{
    // Appears only in failure messages, to tell which row of a table went wrong.
    const char* what;
    // Kept as std::string because some requests hold bytes that are not valid UTF-8.
    std::string request;
    int code;
    juce::String message;
};
} // namespace

// Adds the request builder and the table check. Tests call start() before post(), and use
// expectRefusals() before any request that may change the status line or the count of received
// samples.
struct UploadRefusal : TransferFixture
{
    // Starts from four good headers, applies the changes in order, then joins head and body. The
    // body is sent as it is, whatever Content-Length says: with a length of "0" the 100 bytes
    // still follow.
    std::string post (const Post& changes) const
    {
        std::vector<std::pair<std::string, std::string>> headers {
            { "Authorization", "Bearer " + code().toStdString() },
            { "X-Zure-Filename", "kick.wav" },
            { "X-Zure-Category", "Kick" },
            { "Content-Length", std::to_string (changes.body.size()) },
        };
        for (const auto& [name, value] : changes.headers)
        {
            // Looks through the headers as changed so far, so if a change names the same header
            // twice the later value wins.
            auto found = std::find_if (headers.begin(), headers.end(), [&] (const auto& h) { return h.first == name; });
            if (found == headers.end())
                headers.emplace_back (name, value);
            else
                found->second = value;
        }

        std::string lines;
        for (const auto& [name, value] : headers)
            if (value != "<none>")
                lines += name + ": " + value + "\r\n";
        return head ("POST /upload HTTP/1.1", lines) + changes.body;
    }

    /** Sends every request; each must get its code and message, and leave everything as it was. */
    void expectRefusals (const std::vector<Refusal>& refusals)
    {
        // Taken once for the whole table. If one request writes something, its own row fails and
        // so do the rows after it, so the first failing row is the one to look at.
        const auto before = snapshot();
        for (const auto& refusal : refusals)
        {
            const auto response = exchange (refusal.request);
            EXPECT_EQ (response.code, refusal.code) << refusal.what;
            EXPECT_EQ (response.message, refusal.message) << refusal.what;
            // rfind with position 0 can match only at the very start, which makes it a starts-with
            // test. Every refusal shares the reason phrase, as in "HTTP/1.1 403 Request rejected".
            EXPECT_TRUE (response.head.rfind ("HTTP/1.1 " + std::to_string (refusal.code) + " Request rejected\r\n", 0) == 0)
                << refusal.what << "\n" << response.head;
            EXPECT_EQ (response.header ("Content-Type"), "application/json; charset=utf-8") << refusal.what;
            EXPECT_TRUE (snapshot() == before) << refusal.what << ": a refusal writes nothing";
        }
        // Both values are checked against those of a server that has taken nothing yet, so this
        // helper fails if an earlier request in the same test was stored.
        EXPECT_EQ (server->statusLine(), readyStatus);
        EXPECT_EQ (server->received, 0);
    }
};

// Covers what is judged before an upload's own fields. The foreign upload carries the right code
// and still gets the origin message, so it is the origin that refuses it.
TEST_F (UploadRefusal, everyMalformedOrForeignRequestGetsItsCodeAndMessage)
{
    start();
    const auto portText = std::to_string (port);
    // A request for the page that differs from an accepted one only in the given header lines, so
    // the refusal can be put down to them.
    const auto page = [this] (const std::string& lines) { return head ("GET / HTTP/1.1", lines); };

    // The Host rows are written out in full because they must omit or alter the line that head()
    // supplies. "Accept" followed by "ACCEPT" counts as a repeat, so names are compared without
    // regard to case.
    expectRefusals ({
        { "a header line with nothing before its colon", page (": value\r\n"), 400, invalidHeader },
        { "a header line without a colon", page ("Broken\r\n"), 400, invalidHeader },
        { "bytes that are not UTF-8", page ("X-Note: \xff\xfe\r\n"), 400, invalidHeader },
        { "a header sent twice", page ("Accept: a\r\nACCEPT: b\r\n"), 400, invalidRequest },
        { "two tokens", head ("GET /"), 400, invalidRequest },
        { "four tokens", head ("GET / HTTP/1.1 x"), 400, invalidRequest },
        { "two spaces between tokens", head ("GET  / HTTP/1.1"), 400, invalidRequest },
        { "HTTP/1.0", head ("GET / HTTP/1.0"), 400, invalidRequest },
        { "a lower-case version", head ("GET / http/1.1"), 400, invalidRequest },
        { "no Host", "GET / HTTP/1.1\r\n\r\n", 400, invalidRequest },
        { "localhost for a Host", "GET / HTTP/1.1\r\nHost: localhost:" + portText + "\r\n\r\n", 400, invalidRequest },
        { "a Host without the port", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400, invalidRequest },
        { "another port", "GET / HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n", 400, invalidRequest },
        { "a chunked body", post ({ { { "Transfer-Encoding", "chunked" } } }), 400, invalidRequest },
        { "another site's page", page ("Origin: http://example.com\r\n"), 403, foreignOrigin },
        { "the same host over https", page ("Origin: https://127.0.0.1:" + portText + "\r\n"), 403, foreignOrigin },
        { "an upload from another site", post ({ { { "Origin", "http://192.168.1.9:" + portText } } }), 403, foreignOrigin },
        { "another path", head ("GET /upload HTTP/1.1"), 404, notFound },
        { "a query", head ("GET /?x=1 HTTP/1.1"), 404, notFound },
        { "a lower-case method", head ("get / HTTP/1.1"), 404, notFound },
        { "a post to the page", head ("POST / HTTP/1.1"), 404, notFound },
        { "a put", head ("PUT /upload HTTP/1.1"), 404, notFound },
    });
}

// The order is proved by requests that are wrong in two ways: a wrong code with length 0 gets the
// code message, and a bad name with a bad category gets the name message.
TEST_F (UploadRefusal, uploadsAreCheckedForCodeSizeNameAndCategoryInThatOrder)
{
    start();
    const auto lowerCode = "Bearer " + code().toLowerCase().toStdString();
    // 104857600 is 100 x 1024 x 1024, the largest length allowed. Only 100 body bytes follow, so
    // the category refusal has to come from the head, without waiting for the declared body.
    const Post badCategoryAndMaximumLength { { { "X-Zure-Category", "Bass" }, { "Content-Length", "104857600" } } };

    // "+100", "100.0", "1e2" and "0x64" all mean 100, the true body size, to a lenient number
    // parser, so these rows require plain digits. The names are judged after percent-decoding:
    // "%2Ekick.wav" is refused just like ".kick.wav". The name of 197 letters plus ".wav" has 201
    // characters, one too many.
    expectRefusals ({
        { "no code", post ({ { { "Authorization", "<none>" } } }), 403, wrongCode },
        { "a wrong code", post ({ { { "Authorization", "Bearer 0123456789ABCDEF" } } }), 403, wrongCode },
        { "the code in lower case", post ({ { { "Authorization", lowerCode } } }), 403, wrongCode },
        { "the code alone", post ({ { { "Authorization", code().toStdString() } } }), 403, wrongCode },
        { "the code and more", post ({ { { "Authorization", "Bearer " + code().toStdString() + "0" } } }), 403, wrongCode },
        { "a wrong code before a bad size", post ({ { { "Authorization", "Bearer x" }, { "Content-Length", "0" } } }), 403, wrongCode },
        { "no length", post ({ { { "Content-Length", "<none>" } } }), 413, tooLarge },
        { "a length of 0", post ({ { { "Content-Length", "0" } } }), 413, tooLarge },
        { "a signed length", post ({ { { "Content-Length", "+100" } } }), 413, tooLarge },
        { "a negative length", post ({ { { "Content-Length", "-100" } } }), 413, tooLarge },
        { "a decimal length", post ({ { { "Content-Length", "100.0" } } }), 413, tooLarge },
        { "an exponent", post ({ { { "Content-Length", "1e2" } } }), 413, tooLarge },
        { "a hexadecimal length", post ({ { { "Content-Length", "0x64" } } }), 413, tooLarge },
        { "one byte over 100 MiB", post ({ { { "Content-Length", "104857601" } } }), 413, tooLarge },
        { "a length beyond 64 bits", post ({ { { "Content-Length", "99999999999999999999999" } } }), 413, tooLarge },
        { "100 MiB passes the size check", post (badCategoryAndMaximumLength), 400, badCategory },
        { "a bad name before a bad category", post ({ { { "X-Zure-Filename", "x.mp3" }, { "X-Zure-Category", "Bass" } } }), 400, badName },
        { "no name", post ({ { { "X-Zure-Filename", "<none>" } } }), 400, badName },
        { "an empty name", post ({ { { "X-Zure-Filename", "" } } }), 400, badName },
        { "a hidden name", post ({ { { "X-Zure-Filename", ".kick.wav" } } }), 400, badName },
        { "an escaped dot", post ({ { { "X-Zure-Filename", "%2Ekick.wav" } } }), 400, badName },
        { "a slash", post ({ { { "X-Zure-Filename", "drums/kick.wav" } } }), 400, badName },
        { "an escaped climb", post ({ { { "X-Zure-Filename", "..%2F..%2Fkick.wav" } } }), 400, badName },
        { "an escaped climb in lower case", post ({ { { "X-Zure-Filename", "%2e%2e%2fkick.wav" } } }), 400, badName },
        { "a backslash", post ({ { { "X-Zure-Filename", "..%5Ckick.wav" } } }), 400, badName },
        { "a carriage return", post ({ { { "X-Zure-Filename", "kick%0D.wav" } } }), 400, badName },
        { "a line feed", post ({ { { "X-Zure-Filename", "kick%0A.wav" } } }), 400, badName },
        { "a zero byte", post ({ { { "X-Zure-Filename", "kick.exe%00.wav" } } }), 400, badName },
        { "bytes that are not UTF-8", post ({ { { "X-Zure-Filename", "%C0%AF%FF.wav" } } }), 400, badName },
        { "a cut-off UTF-8 sequence", post ({ { { "X-Zure-Filename", "kick.wav%E2%82" } } }), 400, badName },
        { "an mp3", post ({ { { "X-Zure-Filename", "kick.mp3" } } }), 400, badName },
        { "an audio name with another ending", post ({ { { "X-Zure-Filename", "kick.wav.exe" } } }), 400, badName },
        { "201 characters", post ({ { { "X-Zure-Filename", std::string (197, 'k') + ".wav" } } }), 400, badName },
        { "no category", post ({ { { "X-Zure-Category", "<none>" } } }), 400, badCategory },
        { "a lower-case category", post ({ { { "X-Zure-Category", "kick" } } }), 400, badCategory },
        { "another category", post ({ { { "X-Zure-Category", "Bass" } } }), 400, badCategory },
        { "an empty category", post ({ { { "X-Zure-Category", "" } } }), 400, badCategory },
    });

    // The longest name passes.
    const auto longest = std::string (196, 'k') + ".wav";
    // 196 letters plus ".wav" make exactly 200 characters. The name passes and the default body
    // then fails to decode, which changes the status line, so this request must come after
    // expectRefusals().
    EXPECT_EQ (exchange (post ({ { { "X-Zure-Filename", longest } } })).message, "Could not decode this file. Use WAV, AIFF or FLAC.");
}

// Separates two kinds of bad value. Bytes that are not valid UTF-8, overlong forms included, spoil
// the whole head with 400, while valid UTF-8 that merely isn't ASCII digits reaches the size check
// and gets 413.
TEST_F (UploadRefusal, headerValuesAreJudgedByTheirBytesBeforeAnyDecoding)
{
    start();
    const auto portText = std::to_string (port);
    const auto codeText = code().toStdString();
    const auto page = [this] (const std::string& lines) { return head ("GET / HTTP/1.1", lines); };
    // The code with its first character spelled overlong: the same text once decoded.
    const auto first = (unsigned char) codeText[0];
    // Spreads one ASCII character over two bytes. For 'A', 0x41, the top bits give 0xC0 | 1 = 0xC1
    // and the low six bits give 0x80 | 1 = 0x81. A lenient decoder would turn the pair back into
    // 'A' and find the right code. The unsigned char keeps the shift free of sign extension.
    const auto overlongCode = "Bearer " + std::string { (char) (0xC0 | (first >> 6)), (char) (0x80 | (first & 0x3F)) } + codeText.substr (1);

    // "\xC0\xB6" is an overlong '6' and "Kic\xC1\xAB" an overlong spelling of "Kick". The Origin
    // literal is split after \xAF because a hex escape would otherwise swallow the digits of
    // "127". In the last row the escapes travel as plain ASCII, so the header itself is valid and
    // only the decoded filename is refused.
    expectRefusals ({
        { "an overlong digit for a length", post ({ { { "Content-Length", "\xC0\xB6" } } }), 400, invalidHeader },
        { "a digit and an overlong digit", post ({ { { "Content-Length", "1\xC0\xB0" } } }), 400, invalidHeader },
        { "a three-byte overlong digit", post ({ { { "Content-Length", "\xE0\x80\xB1\xE0\x80\xB0\xE0\x80\xB0" } } }), 400,
          invalidHeader },
        { "full-width digits", post ({ { { "Content-Length", "\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC\x90" } } }), 413, tooLarge },
        { "Arabic-Indic digits", post ({ { { "Content-Length", "\xD9\xA1\xD9\xA0\xD9\xA0" } } }), 413, tooLarge },
        { "a length ending in a non-breaking space", post ({ { { "Content-Length", "100\xC2\xA0" } } }), 413, tooLarge },
        { "an overlong digit in the Host", "GET / HTTP/1.1\r\nHost: 127.0.0.\xC0\xB1:" + portText + "\r\n\r\n", 400, invalidHeader },
        { "an overlong slash in the Origin", page ("Origin: http:/\xC0\xAF" "127.0.0.1:" + portText + "\r\n"), 400, invalidHeader },
        { "the code spelled overlong", post ({ { { "Authorization", overlongCode } } }), 400, invalidHeader },
        { "a category spelled overlong", post ({ { { "X-Zure-Category", "Kic\xC1\xAB" } } }), 400, invalidHeader },
        { "a surrogate in another header", page ("X-Note: \xED\xA0\x80\r\n"), 400, invalidHeader },
        { "an overlong letter in an escaped name", post ({ { { "X-Zure-Filename", "ki%C1%A3k.wav" } } }), 400, badName },
    });

    // Proper UTF-8 in a header that is only text still passes.
    EXPECT_EQ (exchange (page ("X-Note: Gr\xC3\xBC\xC3\x9F" "e\r\n")).code, 200);
}

// Checks both sides of the space limit: the same free space refuses a body of 101 bytes and lets
// one of 100 through.
TEST_F (UploadRefusal, anUploadThatWouldLeaveTooLittleSpaceIsRefused)
{
    auto chosen = options();
    // Reports 10 MiB plus 100 bytes as free. A 100-byte body leaves exactly 10485760 bytes, which
    // is still enough, and one byte more falls below that.
    chosen.freeSpace = [] (const juce::File&) { return (juce::int64) (10485760 + 100); };
    start (chosen);

    expectRefusals ({ { "one byte too many", post ({ std::vector<std::pair<std::string, std::string>> {}, std::string (101, 'x') }), 507,
                        "Not enough free space for this sample." } });
    // 422 instead of 507 shows that the space check was passed and the body went on to be decoded,
    // where it fails because it isn't audio.
    EXPECT_EQ (exchange (post ({})).code, 422) << "exactly enough space passes";
}

// The limit counts the blank line: 16384 bytes that haven't ended are refused, while a head that
// ends on byte 16384 is accepted.
TEST_F (UploadRefusal, headsThatReachTheLimitWithoutEndingAreRefused)
{
    start();

    expectRefusals ({
        { "16384 bytes without a blank line", std::string (16384, 'G'), 431, "Request header is too large." },
        { "one endless header", head ("GET / HTTP/1.1", "X-Pad: " + std::string (20000, 'p') + "\r\n"), 431,
          "Request header is too large." },
    });

    // A head of exactly 16384 bytes, blank line included, is complete.
    auto padded = head ("GET / HTTP/1.1", "X-Pad: \r\n");
    // Position size - 4 lies just before the closing "\r\n\r\n", so the padding lengthens the last
    // header line and the head still ends properly. The number of letters is whatever is missing
    // from 16384.
    padded.insert (padded.size() - 4, std::string (16384 - padded.size(), 'p'));
    // Guards the arithmetic above: with any other size the 200 below would say nothing about the
    // limit.
    ASSERT_EQ (padded.size(), 16384u);
    EXPECT_EQ (exchange (padded).code, 200);
}

// Here the right reaction is no answer at all: the connection closes without a byte, and whatever
// had arrived of an upload is gone.
TEST_F (UploadRefusal, silentSlowAndVanishingPeersAreDroppedWithoutAnAnswer)
{
    auto chosen = options();
    // Short time limits for head and body keep the test quick, since several of these peers are
    // dropped only when the time runs out.
    chosen.headMs = 300;
    chosen.bodyMs = 300;
    start (chosen);
    const auto before = snapshot();
    // Real audio, so that the unfinished uploads below fail for being incomplete and not for their
    // content.
    const auto wav = wavBytes::pcm (1, 22050, 2000);

    // Runs one peer's behaviour on a new connection and returns true only if the server closed it
    // without sending anything. An error answer makes it false just as an open connection does.
    const auto dropped = [this] (const std::function<void (RawClient&)>& behave) {
        RawClient client (port);
        EXPECT_TRUE (client.connected());
        behave (client);
        const auto received = client.receiveAll();
        return received.closed && received.bytes.empty();
    };

    EXPECT_TRUE (dropped ([] (RawClient&) {})) << "a peer that says nothing";
    EXPECT_TRUE (dropped ([] (RawClient& c) { c.send (std::string ("GET / HTTP/1.1\r\n")); })) << "a head that stops";
    // Closing only the writing side tells the server that no more will come, while the client can
    // still receive an answer if there is one.
    EXPECT_TRUE (dropped ([] (RawClient& c) {
        c.send (std::string ("GET / HTTP/1.1\r\n"));
        c.closeWriting();
    })) << "a head cut off";
    // The explicit length is needed because a std::string built from the bare literal would stop
    // at the embedded zero byte.
    EXPECT_TRUE (dropped ([] (RawClient& c) { c.send (std::string ("GET /\0 HTTP/1.1\r\n\r\n", 20)); })) << "a zero byte";
    // The head promises the whole file but only 500 bytes follow and the connection stays open, so
    // it is the body's time limit that ends it.
    EXPECT_TRUE (dropped ([this, &wav] (RawClient& c) {
        c.send (uploadHead ("stall.wav", "Kick", (juce::int64) wav.size()) + wav.substr (0, 500));
    })) << "a body that stalls";
    // The length claims one byte more than is sent. The file itself is whole, so storing it would
    // mean that the declared length had been ignored.
    EXPECT_TRUE (dropped ([this, &wav] (RawClient& c) {
        c.send (uploadHead ("short.wav", "Kick", (juce::int64) wav.size() + 1) + wav);
        c.closeWriting();
    })) << "a body shorter than its length";

    // A head sent a byte at a time, too slowly: dropped when its time is up, whatever arrives.
    EXPECT_TRUE (dropped ([] (RawClient& c) {
        // 29 bytes at 30 ms each take about 870 ms against a limit of 300 ms. No single gap comes
        // near 300 ms, so a limit that restarted with each byte would never drop this peer.
        for (char byte : std::string ("GET / HTTP/1.1\r\nX-Slow: yes\r\n"))
        {
            // A failed send is expected once the server has closed the connection, so the loop
            // simply stops and leaves the verdict to dropped().
            if (! c.send (&byte, 1))
                return;
            juce::Thread::sleep (30);
        }
    })) << "a head that trickles";

    EXPECT_TRUE (snapshot() == before) << "no trace of the unfinished uploads";
    EXPECT_EQ (exchange (head ("GET / HTTP/1.1")).code, 200) << "the server goes on serving";
}

// The wrong code is known from the head, long before 3 MiB of body have arrived. The three peers
// differ in when they read, and each must still receive the 403 in full.
TEST_F (UploadRefusal, anEarlyRefusalReachesAPeerStillSendingItsBody)
{
    start();
    // Must stay a multiple of 65536: the second peer sends it in 48 blocks of that size and would
    // read past the end of the string otherwise.
    const auto body = std::string (3 * 1024 * 1024, 'b');
    const Post wrong { { { "Authorization", "Bearer 0000000000000000" } }, body };

    // A peer that sends its whole body before it reads: the answer waits for it.
    {
        RawClient client (port);
        ASSERT_TRUE (client.send (post (wrong)));
        client.closeWriting();
        const auto response = TransferResponse::parse (client.receiveAll().bytes);
        EXPECT_EQ (response.code, 403);
        EXPECT_EQ (response.message, wrongCode);
    }

    // A peer that reads the answer first and only then sends its body: the server takes it in
    // and ends in order, so the peer's writes do not fail on a reset.
    {
        auto request = post (wrong);
        // Cuts the body off again, leaving a head whose Content-Length still announces 3 MiB.
        request.resize (request.size() - body.size());
        RawClient client (port);
        ASSERT_TRUE (client.send (request));
        // Reads just the answer, because the connection has to stay usable for the body that
        // follows.
        const auto response = TransferResponse::parse (client.receiveAnswer());
        EXPECT_EQ (response.code, 403);
        EXPECT_EQ (response.message, wrongCode);

        for (size_t sent = 0; sent < body.size(); sent += 65536)
            ASSERT_TRUE (client.send (body.data() + sent, 65536)) << "after " << sent << " bytes";
        client.closeWriting();
        const auto rest = client.receiveAll();
        // An orderly close with nothing more to read: the refusal was sent once, and the late body
        // didn't bring a second answer.
        EXPECT_TRUE (rest.closed && ! rest.reset && rest.bytes.empty());
    }

    // And curl, which reads the answer while it sends.
    const auto file = sentFile ("big.wav", body);
    const juce::String wrongCodeText ("FFFFFFFFFFFFFFFF");
    const auto refused = curlUpload (file, "big.wav", "Kick", &wrongCodeText);
    EXPECT_EQ (refused.code, 403);
    EXPECT_EQ (refused.message, wrongCode);
}

// Failures are counted for each peer address. The clock is moved by hand, so both edges of the
// lockout can be tested without waiting.
TEST_F (UploadRefusal, aPeerThatGuessesTooOftenIsRefusedEvenWithTheRightCodeUntilItsTimeIsUp)
{
    // Set before start(), so that the server's times follow clockMs from the beginning.
    manualClock = true;
    start();
    // Returns 422 if the code was accepted, since the default body then fails as audio, and 403 if
    // the peer was turned away.
    const auto good = [this] (const char* from) { return exchange (post ({}), from).code; };
    const auto guess = [this] (const char* from) {
        return exchange (post ({ { { "Authorization", "Bearer 0123456789ABCDEF" } } }), from).message;
    };

    EXPECT_EQ (good ("127.0.0.1"), 422) << "the right code passes (the body is no audio)";
    for (int i = 0; i < FailedAttempts::maxFailures; ++i)
        ASSERT_EQ (guess ("127.0.0.1"), wrongCode);

    // Carries the right code, yet must look exactly like a wrong guess, so a guessing peer can't
    // tell from the answer that it has hit on the code.
    const auto locked = exchange (post ({}));
    EXPECT_EQ (locked.code, 403);
    EXPECT_EQ (locked.message, wrongCode) << "the same answer as for a wrong code";
    EXPECT_EQ (good ("127.0.0.2"), 422) << "other peers are not affected";

    // One millisecond early is still locked, and exactly lockoutMs is free again. The tries made
    // during the lockout, this one included, must not prolong it.
    clockMs = FailedAttempts::lockoutMs - 1.0;
    EXPECT_EQ (good ("127.0.0.1"), 403);
    clockMs = FailedAttempts::lockoutMs;
    EXPECT_EQ (good ("127.0.0.1"), 422);

    // A new start forgets every count.
    for (int i = 0; i < FailedAttempts::maxFailures; ++i)
        guess ("127.0.0.2");
    EXPECT_EQ (good ("127.0.0.2"), 403);
    juce::String error;
    ASSERT_TRUE (server->start (error, true));
    // The port is read again after the restart, since later requests go to it. The text after the
    // last colon is used, and getIntValue stops at the first character that isn't a digit.
    port = server->addresses().fromLastOccurrenceOf (":", false, false).getIntValue();
    EXPECT_EQ (good ("127.0.0.2"), 422);
}

// The message shows how far a file got: not recognised as audio, outside the limits on length,
// rate or channels, broken while decoding, or decoded to unusable values.
TEST_F (UploadRefusal, hostileFilesAreRefusedByTheirContentAndLeaveNoTrace)
{
    start();
    const auto before = snapshot();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();
    const juce::String limits ("Use mono/stereo samples up to 60 seconds, at 8-192 kHz.");
    const juce::String invalidValues ("This sample contains invalid audio values.");
    const juce::String undecodable ("Could not decode this file. Use WAV, AIFF or FLAC.");
    const juce::String decodingFailed ("Audio decoding failed.");
    // Copies by size, not up to a zero byte, since audio data is full of zeros.
    auto bytesOf = [] (const juce::MemoryBlock& block) { return std::string (static_cast<const char*> (block.getData()), block.getSize()); };

    // At 8000 Hz a minute is 480000 frames, so 60 * 8000 + 1 is the smallest excess. 32.001 stands
    // just above the largest value allowed, and the single frame just below the shortest length
    // allowed. The accepted neighbours are uploaded after the loop.
    const std::vector<std::tuple<const char*, std::string, juce::String>> cases {
        { "a NaN", wavBytes::floats ({ 0.1f, nan, 0.2f }), invalidValues },
        { "an infinity", wavBytes::floats ({ 0.1f, -infinity }), invalidValues },
        { "a value over 32", wavBytes::floats ({ 0.1f, 32.001f }), invalidValues },
        { "61 seconds", wavBytes::pcm (1, 8000, 61 * 8000), limits },
        { "one frame over 60 seconds", wavBytes::pcm (1, 8000, 60 * 8000 + 1), limits },
        { "three channels", wavBytes::pcm (3, 22050, 100), limits },
        { "a rate below 8 kHz", wavBytes::pcm (1, 7999, 100), limits },
        { "a rate over 192 kHz", wavBytes::pcm (1, 192001, 100), limits },
        { "one frame", wavBytes::pcm (1, 22050, 1), limits },
        { "garbage", std::string (5000, '\x5a'), undecodable },
        { "a WAV header alone, cut off", wavBytes::pcm (1, 22050, 1000).substr (0, 30), undecodable },
        { "frames wider than the reader's buffer", bytesOf (craftedAudio::aiff (2, 30000, 1000, 76)), decodingFailed },
        { "a header that claims a minute in 120 bytes", bytesOf (craftedAudio::wav (2, 16, 2'880'000, 76)), decodingFailed },
        { "cut off in the middle of its data", wavBytes::pcm (1, 22050, 1000).substr (0, 1000), decodingFailed },
    };

    for (const auto& [what, bytes, message] : cases)
    {
        const auto response = curlUpload (sentFile ("hostile.wav", bytes), "hostile.wav", "Kick");
        EXPECT_EQ (response.code, 422) << what;
        EXPECT_EQ (response.message, message) << what;
        // Unlike a refusal made from the head, one made from the content is shown to the user
        // together with the filename.
        EXPECT_EQ (server->statusLine(), "hostile.wav: " + message) << what;
        EXPECT_TRUE (snapshot() == before) << what << ": the temporary file is gone and nothing was listed";
    }

    // The limits themselves pass.
    EXPECT_EQ (curlUpload (sentFile ("value32.wav", wavBytes::floats ({ -32.0f, 32.0f })), "edge.wav", "FX").code, 200);
    // Exactly 480000 frames at the lowest rate allowed, one frame fewer than the case refused
    // above.
    EXPECT_EQ (curlUpload (sentFile ("minute.wav", wavBytes::pcm (1, 8000, 60 * 8000)), "minute.wav", "FX").code, 200);
    EXPECT_EQ (curlUpload (sentFile ("two.wav", wavBytes::pcm (2, 8000, 2)), "two.wav", "FX").code, 200);
    // Counts only stored samples: the three accepted here and none of the refused files.
    EXPECT_EQ (server->received, 3);
}

// Odd names may be shown to the user but never become paths: the stored file gets a name of the
// server's choosing.
TEST_F (UploadRefusal, hostileNamesThatPassAreStoredOnlyUnderNewNamesInsideTheInbox)
{
    start();
    // "%E2%80%AE" is the character U+202E, which reverses the direction of the text after it.
    // "%25" must be decoded once only, giving "a b%c.wav". Just "..kick.wav" is refused, for its
    // leading dot.
    const juce::StringArray names { "a%09tab.wav", "..kick.wav", "kick..wav", "%E2%80%AEvaw.kick.wav", "<script>.wav", "a%20b%25c.wav" };

    int seed = 0;
    for (const auto& name : names)
    {
        // Each name comes with its own seed, so that every accepted upload counts as a sample of
        // its own.
        const auto wav = wavBytes::pcm (1, 22050, 500, ++seed);
        const auto response = exchange (post ({ { { "X-Zure-Filename", name.toStdString() } }, wav }));
        if (name.startsWith ("."))
        {
            EXPECT_EQ (response.code, 400) << name;
            continue;
        }
        EXPECT_EQ (response.code, 200) << name;
        EXPECT_EQ (response.message, "Ready in Wi-Fi Imports: " + juce::URL::removeEscapeChars (name)) << name;
    }

    // Everything written is directly inside the inbox, under a new name, and listed.
    juce::StringArray written;
    // Searches the whole test folder, not just the inbox, and skips the files the test itself
    // prepared for sending. A file written elsewhere would appear with a path leading out of the
    // inbox and fail the match below.
    for (const auto& entry : juce::RangedDirectoryIterator (folder.root, true, "*", juce::File::findFiles))
        if (! entry.getFile().isAChildOf (folder.file ("sent")))
            written.add (entry.getFile().getRelativePathFrom (inbox));
    // Of the six names one is refused, which leaves five samples. With Library.json that makes six
    // files.
    const int accepted = names.size() - 1;
    EXPECT_EQ (written.size(), accepted + 1) << written.joinIntoString (", ");
    for (const auto& path : written)
        EXPECT_TRUE (path == "Library.json" || path.matchesWildcard ("????????????????????????????????.wav", false)) << path;
    EXPECT_EQ (records().size(), accepted);
}

// A catalogue that can't be read or extended must stop the upload without being repaired, replaced
// or emptied.
TEST_F (UploadRefusal, catalogueProblemsRefuseTheUploadAndKeepEverything)
{
    start();
    const auto catalogue = inbox.getChildFile ("Library.json");
    const auto wav = wavBytes::pcm (1, 22050, 500, 7);
    // Always the same good name and audio, so only the state of the catalogue decides the outcome.
    const auto upload = [&] { return exchange (post ({ { { "X-Zure-Filename", "new.wav" } }, wav })); };

    // The snapshot is taken after the test has damaged the catalogue, so "unchanged" means that
    // the damaged file itself is kept byte for byte.
    const auto expectRefused = [&] (const char* what, const juce::String& message) {
        const auto before = snapshot();
        const auto response = upload();
        EXPECT_EQ (response.code, 422) << what;
        EXPECT_EQ (response.message, message) << what;
        EXPECT_EQ (server->statusLine(), "new.wav: " + message) << what;
        EXPECT_TRUE (snapshot() == before) << what;
    };

    ASSERT_TRUE (catalogue.replaceWithText ("{\"version\": 1, \"samples\": [ }"));
    expectRefused ("broken JSON", "The import catalogue could not be read. Existing files were kept.");
    ASSERT_TRUE (catalogue.replaceWithText ("{\"version\": 2, \"samples\": []}"));
    expectRefused ("another version", "The import catalogue could not be read. Existing files were kept.");
    // The syntax is correct here and the version is right. The oversized number alone has to make
    // the catalogue unreadable.
    ASSERT_TRUE (catalogue.replaceWithText ("{\"version\": 1, \"samples\": [], \"x\": " + juce::String::repeatedString ("9", 60) + "}"));
    expectRefused ("a 60-digit number", "The import catalogue could not be read. Existing files were kept.");

    {
        juce::FileOutputStream out (catalogue);
        ASSERT_TRUE (out.openedOk());
        // A FileOutputStream on an existing file starts at its end, so without going back to 0 and
        // truncating, the new text would be appended. The closing brace of this block ends the
        // stream before the upload reads the file.
        out.setPosition (0);
        out.truncate();
        out << "{\"version\": 1, \"samples\": [], \"pad\": \"" << juce::String::repeatedString ("p", 8388608) << "\"}";
    }
    expectRefused ("a catalogue over 8 MiB", "The import catalogue is full.");

    // 2,000 records with the texts "0" to "1999" for digests. They differ from one another, and
    // none can equal the real digest of the uploaded file.
    juce::Array<juce::var> full;
    for (int i = 0; i < 2000; ++i)
    {
        auto record = std::make_unique<juce::DynamicObject>();
        record->setProperty ("sha256", juce::String (i));
        // The var takes over the released object and keeps it alive by reference counting.
        full.add (juce::var (record.release()));
    }
    ASSERT_TRUE (SampleCatalogue::write (catalogue, full));
    expectRefused ("2,000 samples", "Wi-Fi Imports has reached 2,000 samples.");

    // With 1,999 records left the same upload succeeds and brings the count back to exactly 2,000,
    // so the limit itself may be reached.
    full.remove (0);
    ASSERT_TRUE (SampleCatalogue::write (catalogue, full));
    EXPECT_EQ (upload().code, 200) << "room for one more";
    EXPECT_EQ (records().size(), 2000);
}

// The same upload is sent twice, first with the inbox lock held elsewhere and then with it free,
// so the lock alone explains the refusal.
TEST_F (UploadRefusal, anUploadWaitsForAnotherWriterOfTheInboxOnlyForItsTime)
{
    auto chosen = options();
    // Keeps the wait for the held lock down to a tenth of a second.
    chosen.lockWaitMs = 100;
    start (chosen);
    const auto before = snapshot();
    const auto wav = wavBytes::pcm (1, 22050, 500, 8);

    EXPECT_EQ (SampleTransfer::Options().lockName, "RadiZevedWiFiImports") << "the user's inbox takes the machine's lock";
    {
        // Uses the name the fixture gave its server, as a lock under any other name would hold
        // nothing up. It is released at the end of this block, before the second upload.
        InboxLock held (inboxLockName());
        ASSERT_TRUE (held.enter (10000));
        const auto response = exchange (post ({ { { "X-Zure-Filename", "new.wav" } }, wav }));
        EXPECT_EQ (response.code, 422);
        EXPECT_EQ (response.message, "The sample inbox is busy. Please retry.");
        EXPECT_EQ (server->statusLine(), "new.wav: The sample inbox is busy. Please retry.");
        EXPECT_TRUE (snapshot() == before);
    }

    EXPECT_EQ (exchange (post ({ { { "X-Zure-Filename", "new.wav" } }, wav })).code, 200);
}
