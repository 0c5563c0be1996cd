#pragma once

#include "content/transfer/FailedAttempts.h"
#include "content/transfer/InboxLock.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <optional>

class TransferConnection;
struct TransferReply;

/** The local-network sample upload server: a small HTTP/1.1 server on its own thread that serves
    the upload page at "/" and takes uploads at "/upload" into the "Wi-Fi Imports" inbox of the
    sample library. It checks every request strictly (peer address, Host and Origin, the access
    code, sizes, names, categories, free space), decodes and checks the audio, and lists each new
    sample in the inbox's catalogue. One connection at a time.

    Only the standalone application runs it: inside a plug-in host it opens no socket. The owner
    starts and stops it on the message thread; the server thread writes its status line under
    `lock` and its two counters as atomics, which the owner polls. It never calls the message
    thread. It stops by itself after a long time without an accepted upload.
*/
class SampleTransfer : private juce::Thread
{
public:
    /** Waits and limits, in milliseconds of `clock`. The tests shorten them and drive the clock. */
    struct Options
    {
        int headMs = 5000;          // for a request head
        int bodyMs = 120000;        // for a request body
        int sendMs = 3000;          // for an answer
        int drainMs = 2000;         // for what a peer still sends after its answer
        int waitStepMs = 100;       // the longest single wait, so that a stop is noticed
        int lockWaitMs = 2000;      // for the inbox lock
        double idleMs = 900000.0;   // serving stops this long after the start or the last upload

        /** Milliseconds; the system's high-resolution counter when empty. */
        std::function<double()> clock;

        /** Bytes free on the volume of a folder; the system's figure when empty. */
        std::function<juce::int64 (const juce::File&)> freeSpace;

        /** The inbox lock's name: the user's inbox shares it with every process on the machine. */
        juce::String lockName = InboxLock::name;
    };

    static constexpr int maxHeadBytes = 16384;
    static constexpr int bodyChunkBytes = 16384;
    static constexpr juce::int64 maxDrainBytes = 4 * 1024 * 1024;

    /** Serves nothing until started. */
    explicit SampleTransfer (juce::File inbox);
    SampleTransfer (juce::File inbox, Options options);
    ~SampleTransfer() override;

    /** Message thread. Stops a running server, then listens on a free port of every interface, or
        of the loopback interface alone when localOnly, with a new access code. False with the
        sentence in error when it cannot; the server then stays stopped. */
    bool start (juce::String& error, bool localOnly);

    /** Message thread. Asks the thread to end and waits for it, closes the listener and forgets the
        access code; the status and the count of received uploads stay. */
    void stop();

    /** The page addresses to open on the other device, one per line: every network address, or
        the loopback one when there is no other. */
    juce::String addresses() const;

    /** False inside a plug-in host, where the server must not listen; true in the standalone
        application and in programs that are no plug-in at all (the tests and tools). */
    static bool availableInThisProcess();

    /** A copy of the status line, taken under the lock. */
    juce::String statusLine() const;

    /** Guards `status`, which only the server writes; readers copy it under this lock. */
    juce::CriticalSection lock;
    juce::String status; // "Transfer is off." until the first start

    /** The code uploads must present; empty while stopped. Written only while the thread is not
        running. */
    juce::String accessCode;

    std::atomic<int> received { 0 }; // uploads accepted since the last start
    std::atomic<bool> running { false };

    using juce::Thread::getThreadName;

private:
    void run() override;

    void serve (juce::StreamingSocket& socket);
    std::optional<TransferReply> answer (TransferConnection& connection, const juce::String& peer);
    std::optional<TransferReply> receive (TransferConnection& connection, const juce::String& name,
                                          const juce::String& category, juce::int64 length);
    void respond (TransferConnection& connection, const TransferReply& reply);
    juce::String import (const juce::File& upload, const juce::String& name, const juce::String& category);
    void report (const juce::String& text);

    double now() const;
    void removeLeftovers() const;

    const juce::File inbox;
    const Options options;

    juce::StreamingSocket listener;
    juce::StringArray hosts; // address:port texts the Host header may name; loopback first
    int port = 0;
    double lastActivityMs = 0.0; // server thread, and start while it is stopped
    FailedAttempts attempts;     // server thread, and start while it is stopped
};
