/*
 * Checks the rules an upload must meet, by calling them directly without a server or a socket.
 * Tables of input and expected result cover which addresses count as local, which length texts are
 * accepted and which Authorization values match the code. The last test drives the table of failed
 * attempts with times it passes in itself, so it never has to wait.
 */
#include "content/transfer/AccessCode.h"
#include "content/transfer/FailedAttempts.h"
#include "content/transfer/TransferRules.h"

#include <gtest/gtest.h>

TEST (TransferRules, onlyPrivateIPv4AddressesAreTheLocalNetwork)
{
    struct Case
    {
        const char* address;
        bool asPeer;  // loopback counts
        bool asHost;  // loopback does not
    };
    // The rows sit on both sides of each border: 172.16 and 172.31 are in, 172.15 and 172.32 are
    // out. IPv6 is refused in every form, even when it wraps a private IPv4 address, and so is
    // text that is not exactly four numbers from 0 to 255, a trailing space included.
    const Case cases[] {
        { "8.8.8.8", false, false },
        { "127.0.0.1", true, false },
        { "127.255.0.9", true, false },
        { "10.0.0.1", true, true },
        { "172.16.0.1", true, true },
        { "172.31.255.255", true, true },
        { "172.15.0.1", false, false },
        { "172.32.0.1", false, false },
        { "192.168.1.20", true, true },
        { "192.169.1.20", false, false },
        { "169.254.3.4", true, true },
        { "169.253.3.4", false, false },
        { "0.0.0.0", false, false },
        { "::1", false, false },
        { "fe80::1", false, false },
        { "::ffff:192.168.1.20", false, false },
        { "192.168.1", false, false },
        { "192.168.1.2.3", false, false },
        { "192.168.1.256", false, false },
        { "192.168.1.-1", false, false },
        { "192.168.1.1 ", false, false },
        { "", false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (transferRules::isPrivateAddress (c.address, true), c.asPeer) << c.address;
        EXPECT_EQ (transferRules::isPrivateAddress (c.address, false), c.asHost) << c.address;
    }
}

TEST (TransferRules, aContentLengthIsPlainDigitsFromOneByteTo100MiB)
{
    // The upper bound is 100 * 1024 * 1024 = 104857600, and one more is refused. Leading zeros are
    // allowed, so the number of digits cannot serve as the limit, and the row of 26 nines must be
    // refused without wrapping round to a small value. The row with a zero byte gives its length
    // of 2, since a view made from the literal alone would end after the "1".
    const std::pair<std::string_view, std::optional<juce::int64>> cases[] {
        { "1", 1 },
        { "104857600", 104857600 },
        { "0000000000000000000104857600", 104857600 },
        { "104857601", std::nullopt },
        { "1000000000", std::nullopt },
        { "99999999999999999999999999", std::nullopt },
        { "0", std::nullopt },
        { "000", std::nullopt },
        { "", std::nullopt },
        { "+1", std::nullopt },
        { "-1", std::nullopt },
        { "1.0", std::nullopt },
        { " 1", std::nullopt },
        { "1e3", std::nullopt },
        { "0x10", std::nullopt },
        // Judged by the bytes: nothing that decodes to digits counts as digits.
        { "\xC0\xB6", std::nullopt },          // an overlong "6"
        { "1\xC0\xB0", std::nullopt },         // "1" and an overlong "0"
        { "\xE0\x80\xB1", std::nullopt },      // a three-byte overlong "1"
        { "\xEF\xBC\x91", std::nullopt },      // a full-width "1"
        { "\xD9\xA1", std::nullopt },          // an Arabic-Indic "1"
        { std::string_view ("1\0", 2), std::nullopt },
        { "1\xFF", std::nullopt },
    };
    // Failures print the bytes in hex, because several of the values are not readable text.
    for (const auto& [value, expected] : cases)
        EXPECT_EQ (transferRules::contentLength (value), expected) << juce::String::toHexString (value.data(), (int) value.size());
}

TEST (TransferRules, theAccessCodeMustBePresentedExactly)
{
    const juce::String code ("0123456789ABCDEF");
    EXPECT_TRUE (accessCode::authorises ("Bearer 0123456789ABCDEF", code));

    // Near misses: a character short or long, the wrong case in the scheme or the code, a second
    // space, no scheme, and a wrong first or last character, which a comparison that stops early
    // or skips an end would let through.
    for (const char* presented : { "", "Bearer ", "Bearer 0123456789ABCDE", "Bearer 0123456789ABCDEF0", "bearer 0123456789ABCDEF",
                                   "Bearer 0123456789abcdef", "Bearer  0123456789ABCDEF", "0123456789ABCDEF",
                                   "Bearer 1123456789ABCDEF", "Bearer 0123456789ABCDEE" })
        EXPECT_FALSE (accessCode::authorises (presented, code)) << presented;

    // With an empty code the expected text would be just "Bearer ", which is what is presented
    // here, so an empty code has to be refused as a case of its own.
    EXPECT_FALSE (accessCode::authorises ("Bearer ", {})) << "a stopped server has no code to match";
}

TEST (TransferRules, failedAttemptsAreCountedPerPeerAndForgottenOnlyBeyondTheBound)
{
    FailedAttempts attempts;
    for (int i = 0; i < FailedAttempts::maxFailures - 1; ++i)
        attempts.failed ("10.0.0.1", 0.0);
    // One failure below the limit still lets the peer in; the next one, at the same time, locks it
    // out.
    EXPECT_FALSE (attempts.lockedOut ("10.0.0.1", 0.0));
    attempts.failed ("10.0.0.1", 0.0);
    EXPECT_TRUE (attempts.lockedOut ("10.0.0.1", 0.0));
    EXPECT_FALSE (attempts.lockedOut ("10.0.0.2", 0.0));

    // A right code in between starts the count afresh.
    for (int i = 0; i < FailedAttempts::maxFailures - 1; ++i)
        attempts.failed ("10.0.0.3", 0.0);
    // Without the reset the failure on the next line would be number maxFailures and lock the peer
    // out; with it the count stands at 1.
    attempts.succeeded ("10.0.0.3");
    attempts.failed ("10.0.0.3", 0.0);
    EXPECT_FALSE (attempts.lockedOut ("10.0.0.3", 0.0));

    // Many other guessers push out the quietest peer, never the table's bound.
    for (size_t i = 0; i < FailedAttempts::maxPeers; ++i)
        attempts.failed ("10.1." + juce::String ((int) i / 250) + "." + juce::String ((int) i % 250), 1.0);
    EXPECT_FALSE (attempts.lockedOut ("10.0.0.1", 1.0));
}
