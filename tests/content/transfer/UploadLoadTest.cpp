/*
 * Puts the upload server under load and checks that nothing is lost, doubled or held in memory.
 * One test has many clients send at once, one streams a single large body, and one runs two
 * servers on the same inbox. Clients and server share this process, so the memory figures, read
 * from Linux's /proc, include both sides. They are taken as a difference: resident size first,
 * then a reset of the peak, the uploads, and the new peak.
 */
#include "TransferFixture.h"

#include "RawClient.h"
#include "support/UnderSanitizer.h"

#include <juce_cryptography/juce_cryptography.h>

#include <fstream>
#include <set>
#include <thread>

namespace
{
/** A figure of this process from /proc/self/status, in KiB. */
long statusKiB (const char* field)
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    // A line looks like "VmRSS:   1234 kB". The cut drops the field name and one character after
    // it; stol skips the remaining blanks and stops at the unit.
    while (std::getline (status, line))
        if (line.rfind (field, 0) == 0)
            return std::stol (line.substr (std::strlen (field) + 1));
    // Reached when the file cannot be opened or has no such field.
    return -1;
}

/** Starts a new peak of the resident memory; false where the system cannot. */
bool resetPeakMemory()
{
    std::ofstream clear ("/proc/self/clear_refs");
    clear << "5";
    // The text sits in the stream's buffer until it is flushed. Only then does the kernel accept
    // or refuse it, and good() can tell.
    clear.flush();
    return clear.good();
}

juce::String sha256Of (const std::string& bytes)
{
    return juce::SHA256 (bytes.data(), bytes.size()).toHexString();
}

// Uses nothing of the fixture and opens its own connection, so many threads may call it at once.
// An upload that gets no answer comes back with code 0.
TransferResponse send (int port, const std::string& head, const std::string& body)
{
    RawClient client (port);
    client.send (head + body);
    client.closeWriting();
    return TransferResponse::parse (client.receiveAll (60000).bytes);
}
} // namespace

TEST_F (TransferFixture, fiftyPeersSendingFiveHundredSamplesAllLandListedOnceWithMemoryBounded)
{
    start();
    constexpr int peers = 50;
    constexpr int uploadsPerPeer = 10;

    // Built before the first memory reading, so that the samples are not counted as growth.
    std::vector<std::string> samples;
    // Channels alternate between 1 and 2, frames run from 400 to 406, and the seed makes each
    // content unique. Equal contents would be stored once and spoil the counts below.
    for (int i = 0; i < peers * uploadsPerPeer; ++i)
        samples.push_back (wavBytes::pcm (1 + i % 2, 22050, 400 + i % 7, i));

    const long residentBefore = statusKiB ("VmRSS:");
    const bool peakReset = resetPeakMemory();

    // One slot per upload. Each thread writes only its own, peer 3 and take 4 using slot 34, so no
    // lock is needed, and the slots are read after the joins.
    std::vector<int> answers (samples.size(), 0);
    std::vector<std::thread> threads;
    for (int peer = 0; peer < peers; ++peer)
        threads.emplace_back ([&, peer] {
            for (int n = 0; n < uploadsPerPeer; ++n)
            {
                const size_t i = (size_t) (peer * uploadsPerPeer + n);
                const auto name = "peer " + juce::String (peer) + " take " + juce::String (n) + ".wav";
                answers[i] = send (port, uploadHead (name, "Percussion", (juce::int64) samples[i].size()), samples[i]).code;
            }
        });
    for (auto& thread : threads)
        thread.join();

    // Read before the checks below, whose hashing and loading would raise the peak further.
    const long peakGrowthKiB = statusKiB ("VmHWM:") - residentBefore;

    EXPECT_EQ (std::count (answers.begin(), answers.end(), 200), (long) samples.size());
    EXPECT_EQ (server->received, (int) samples.size());

    // Every sample listed once, under the hash of what was sent, its stored file equal to it.
    std::map<juce::String, const std::string*> sent;
    for (const auto& bytes : samples)
        sent[sha256Of (bytes)] = &bytes;

    std::set<juce::String> listed;
    for (const auto& record : records())
    {
        const auto hash = record["sha256"].toString();
        // insert reports false for a hash that is already in the set, which reveals a sample
        // listed twice.
        EXPECT_TRUE (listed.insert (hash).second) << "listed twice: " << hash;
        // Has to stop the test: looking up an unknown hash below would add a null pointer to the
        // map and then follow it.
        ASSERT_TRUE (sent.count (hash)) << hash;

        juce::MemoryBlock stored;
        ASSERT_TRUE (inbox.getChildFile (record["file"].toString()).loadFileAsData (stored));
        EXPECT_TRUE (stored == juce::MemoryBlock (sent[hash]->data(), sent[hash]->size())) << record["file"].toString();
    }
    // No hash is repeated and each one was sent, so equal sizes mean that every sample is listed.
    EXPECT_EQ (listed.size(), samples.size());

    // The one extra file is the catalogue: 500 samples make 501 files.
    EXPECT_EQ (inbox.getNumberOfChildFiles (juce::File::findFiles), (int) samples.size() + 1) << "no temporary file is left";

    // Sanitizers add memory of their own, and without a reset the peak may date from an earlier
    // test. The figures are still printed in both cases.
    if (peakReset && ! underSanitizer)
    {
        EXPECT_LT (peakGrowthKiB, 48 * 1024) << "peak resident growth while serving, KiB";
    }
    std::cout << "[ figures  ] " << samples.size() << " uploads from " << peers << " peers; peak resident growth "
              << peakGrowthKiB << " KiB" << std::endl;
}

TEST_F (TransferFixture, aLargeBodyGoesStraightToDiskAndIsNotHeldInMemory)
{
    start();
    constexpr juce::int64 bodyBytes = 64 * 1024 * 1024;
    // The same byte throughout is no audio format, so the upload has to be read to its end and
    // then fail to decode. The body is made of 1024 such chunks.
    const std::string chunk (64 * 1024, '\x33');

    const long residentBefore = statusKiB ("VmRSS:");
    if (! resetPeakMemory())
        GTEST_SKIP() << "the peak resident memory cannot be reset here";

    RawClient client (port);
    // The head goes out alone and the body follows in chunks. Building the 64 MiB here first would
    // raise the very peak that is measured.
    ASSERT_TRUE (client.send (uploadHead ("large.wav", "FX", bodyBytes)));
    for (juce::int64 sent = 0; sent < bodyBytes; sent += (juce::int64) chunk.size())
        ASSERT_TRUE (client.send (chunk));
    client.closeWriting();
    const auto response = TransferResponse::parse (client.receiveAll (60000).bytes);

    EXPECT_EQ (response.code, 422);
    EXPECT_EQ (response.message, "Could not decode this file. Use WAV, AIFF or FLAC.");
    const long peakGrowthKiB = statusKiB ("VmHWM:") - residentBefore;
    // The bound of 16 MiB is a quarter of the body, so holding the whole body even once would
    // break it.
    EXPECT_LT (peakGrowthKiB, 16 * 1024) << "a 64 MiB body must not be held in memory";
    // Zero also covers the catalogue: a refused upload leaves neither a temporary file nor a
    // record behind.
    EXPECT_EQ (inbox.getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (TransferFixture, twoServersOnOneInboxTakeTurnsWithTheCatalogue)
{
    start();
    // options() gives both servers the same lock name, which is what makes them take turns.
    SampleTransfer other (inbox, options());
    juce::String error;
    ASSERT_TRUE (other.start (error, true)) << error;
    const int otherPort = other.addresses().fromLastOccurrenceOf (":", false, false).getIntValue();

    constexpr int eachSends = 20;
    const auto sendAll = [this] (int toPort, const juce::String& code, int first) {
        for (int i = first; i < first + eachSends; ++i)
        {
            const auto wav = wavBytes::pcm (1, 22050, 300, i);
            // Written out by hand because uploadHead() uses the port and code of the fixture's own
            // server.
            const auto head = "POST /upload HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string (toPort)
                            + "\r\nAuthorization: Bearer " + code.toStdString()
                            + "\r\nX-Zure-Filename: s" + std::to_string (i) + ".wav\r\nX-Zure-Category: Tom\r\nContent-Length: "
                            + std::to_string (wav.size()) + "\r\n\r\n";
            EXPECT_EQ (send (toPort, head, wav).code, 200);
        }
    };

    std::thread first ([&] { sendAll (port, code(), 0); });
    // Starting at 1000 keeps the seeds apart, 0 to 19 against 1000 to 1019, so neither server
    // receives a sample the other has stored.
    std::thread second ([&] { sendAll (otherPort, other.accessCode, 1000); });
    first.join();
    second.join();

    // If one server wrote the catalogue from a copy read before the other's change, a record would
    // be lost and there would be fewer than 40.
    EXPECT_EQ (records().size(), 2 * eachSends);
    EXPECT_EQ (server->received + other.received, 2 * eachSends);
}
