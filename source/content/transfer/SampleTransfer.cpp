/*
 * Runs the upload server's life cycle and takes each request from socket to answer. start() fills
 * the state that the thread reads and then launches run(), which accepts one connection after
 * another and hands each to serve(). answer() goes through the head's checks in order and calls
 * receive() only when all have passed; receive() writes the body to a temporary file and has it
 * imported. An empty optional on this path means that the connection ends without an answer. The
 * owner and the thread share the status line under the lock, while the host list and access code
 * must not change while the thread runs.
 */
#include "content/transfer/SampleTransfer.h"

#include "content/transfer/AccessCode.h"
#include "content/transfer/InboxImport.h"
#include "content/transfer/RequestHead.h"
#include "content/transfer/TransferConnection.h"
#include "content/transfer/TransferReply.h"
#include "content/transfer/TransferRules.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <fcntl.h>

namespace
{
const char* const offStatus = "Transfer is off.";
const char* const readyStatus = "Ready. Uploads appear in the Wi-Fi Imports collection.";
const char* const idleStatus = "Transfer stopped after 15 minutes without an upload.";

const char* const noInboxError = "Could not open the sample inbox.";
const char* const noListenerError = "Could not start local transfer. Check local-network access and try again.";
const char* const noNetworkError = "Connect to a local Wi-Fi or Ethernet network, then start transfer again.";

const char* const headTooLarge = "Request header is too large.";
const char* const invalidHeader = "Invalid header.";
const char* const invalidRequest = "Invalid request.";
const char* const foreignOrigin = "Open the transfer address directly in your browser.";
const char* const notFound = "Not found.";
const char* const wrongCode = "Enter the access code shown in ZURE DRUMS.";
const char* const tooLarge = "Use files of up to 100 MB.";
const char* const badFileName = "Choose a WAV, AIFF or FLAC sample with a regular filename.";
const char* const badCategory = "Choose a sample category.";
const char* const noSpace = "Not enough free space for this sample.";
const char* const notCreated = "Could not create the sample file.";
const char* const notSaved = "Could not save the upload.";

/** Incoming files this old belong to no upload any more: a body has two minutes to arrive and its
    check takes seconds. Younger ones may be another instance's upload in progress. */
const juce::RelativeTime leftoverAge = juce::RelativeTime::minutes (10);

TransferReply refuse (int code, const char* text)
{
    return TransferReply::message (code, text);
}

/** The listener never blocks the thread: an accept with nothing waiting just returns. */
void makeNonBlocking (juce::StreamingSocket& socket)
{
    const int handle = socket.getRawSocketHandle();
    const int flags = ::fcntl (handle, F_GETFL, 0);
    // The flag is added to those already set, and nothing is changed when they could not be read.
    if (flags != -1)
        ::fcntl (handle, F_SETFL, flags | O_NONBLOCK);
}
} // namespace

SampleTransfer::SampleTransfer (juce::File folder) : SampleTransfer (std::move (folder), Options())
{
}

SampleTransfer::SampleTransfer (juce::File folder, Options chosen)
    : juce::Thread ("ZURE sample transfer"), status (offStatus), inbox (std::move (folder)), options (std::move (chosen))
{
}

SampleTransfer::~SampleTransfer()
{
    stop();
}

bool SampleTransfer::availableInThisProcess()
{
    const auto form = juce::PluginHostType::getPluginLoadedAs();
    return form == juce::AudioProcessor::wrapperType_Standalone || form == juce::AudioProcessor::wrapperType_Undefined;
}

double SampleTransfer::now() const
{
    return options.clock != nullptr ? options.clock() : juce::Time::getMillisecondCounterHiRes();
}

bool SampleTransfer::start (juce::String& error, bool localOnly)
{
    // The thread must have ended before the fields below are rewritten, since it reads most of
    // them without a lock.
    stop();

    // Failures leave through here, so that no listener or host list of a half-made start remains.
    const auto fail = [this, &error] (const char* message) {
        listener.close();
        hosts.clear();
        error = message;
        return false;
    };

    if (! availableInThisProcess())
        return fail (noListenerError);

    if (! inbox.createDirectory())
        return fail (noInboxError);

    removeLeftovers();

    // Port 0 lets the system pick a free port, which is then read back from the listener.
    if (! listener.createListener (0, localOnly ? "127.0.0.1" : "0.0.0.0"))
        return fail (noListenerError);
    makeNonBlocking (listener);

    port = listener.getBoundPort();
    hosts.clearQuick();
    // Loopback goes first, and addresses() depends on that order.
    hosts.add ("127.0.0.1:" + juce::String (port));
    if (! localOnly)
        for (const auto& address : juce::IPAddress::getAllAddresses (false))
            if (transferRules::isPrivateAddress (address.toString(), false))
                hosts.addIfNotAlreadyThere (address.toString() + ":" + juce::String (port));

    // One entry means that only loopback was found, which another device cannot reach.
    if (! localOnly && hosts.size() == 1)
        return fail (noNetworkError);

    const auto code = accessCode::make();
    if (code.isEmpty())
        return fail (noListenerError);

    accessCode = code;
    // Lock-outs do not carry over to the new code.
    attempts.clear();
    received = 0;
    lastActivityMs = now();
    // Set before the thread starts, because run() clears it on its way out; set afterwards, it
    // could overwrite that and show an ended server as running.
    running = true;
    // Kept because the ready text replaces it before it is known whether the thread starts.
    const auto previousStatus = statusLine();
    report (readyStatus);

    if (! startThread())
    {
        stop();
        report (previousStatus);
        return fail (noListenerError);
    }

    error.clear();
    return true;
}

void SampleTransfer::stop()
{
    // The thread's waits look at this flag, so it ends between steps. The listener and the code
    // are given up only after the wait for the thread, since it uses both.
    signalThreadShouldExit();
    stopThread (5000);
    listener.close();
    running = false;
    accessCode.clear();
}

juce::String SampleTransfer::addresses() const
{
    juce::StringArray lines;
    // Loopback is left out as soon as there is another address: three hosts give two lines, one
    // host gives that one, and none gives an empty text.
    for (int i = hosts.size() > 1 ? 1 : 0; i < hosts.size(); ++i)
        lines.add ("http://" + hosts[i] + "/");
    return lines.joinIntoString ("\n");
}

juce::String SampleTransfer::statusLine() const
{
    const juce::ScopedLock hold (lock);
    return status;
}

void SampleTransfer::report (const juce::String& text)
{
    const juce::ScopedLock hold (lock);
    status = text;
}

void SampleTransfer::removeLeftovers() const
{
    // Judged by the modification time, which moves on while a body is still being written.
    const auto oldest = juce::Time::getCurrentTime() - leftoverAge;
    for (const auto& entry : juce::RangedDirectoryIterator (inbox, false, juce::String (transferRules::incomingPrefix) + "*",
                                                            juce::File::findFiles))
        if (entry.getModificationTime() < oldest)
            entry.getFile().deleteFile();
}

void SampleTransfer::run()
{
    while (! threadShouldExit())
    {
        // Only a completed import moves lastActivityMs on. Page visits and refused uploads do not,
        // so with the default 900000 ms they cannot keep the server open.
        if (now() - lastActivityMs > options.idleMs)
        {
            report (idleStatus);
            break;
        }

        // 1 means that a connection is waiting, 0 that the step passed without one, and a negative
        // value an error. The short step brings the loop back to its exit and idle checks.
        const int ready = listener.waitUntilReady (true, options.waitStepMs);
        if (ready < 0)
            wait (options.waitStepMs); // not ready for a moment; no busy loop meanwhile
        if (ready != 1)
            continue;

        // The peer may have gone since the wait, and then there is no connection to serve. The
        // pointer closes the socket after each request, so a connection carries only one.
        if (std::unique_ptr<juce::StreamingSocket> connection { listener.waitForNextConnection() })
            serve (*connection);
    }

    // Also reached after the idle time without a call to stop(), so the access code stays set
    // until the owner calls it.
    listener.close();
    running = false;
}

void SampleTransfer::serve (juce::StreamingSocket& socket)
{
    // The accepted address is always IPv4 text: the listener takes no IPv6 connections.
    const auto peer = socket.getHostName();
    // Other peers are dropped before a byte of theirs is read, and get no answer.
    if (! transferRules::isPrivateAddress (peer, true))
        return;

    TransferConnection connection (socket, [this] { return now(); }, [this] { return threadShouldExit(); },
                                   options.waitStepMs);
    if (const auto reply = answer (connection, peer))
        respond (connection, *reply);
}

std::optional<TransferReply> SampleTransfer::answer (TransferConnection& connection, const juce::String& peer)
{
    std::string bytes;
    // One deadline covers the whole head, however many pieces it arrives in.
    switch (connection.readHead (bytes, (size_t) maxHeadBytes, now() + options.headMs))
    {
        case TransferConnection::Head::dropped: return std::nullopt;
        case TransferConnection::Head::tooLarge: return refuse (431, headTooLarge);
        case TransferConnection::Head::complete: break;
    }

    const auto head = RequestHead::parse (bytes);
    if (head.problem == RequestHead::Problem::invalidHeader)
        return refuse (400, invalidHeader);

    const auto host = head.header ("host");
    // The Host must equal a listed address and port exactly. A missing one reads as empty text,
    // which is not in the list.
    if (head.problem == RequestHead::Problem::invalidRequest || ! hosts.contains (host))
        return refuse (400, invalidRequest);

    // Origin may be absent, but when sent it must name the same address and port as Host.
    if (head.has ("origin") && head.header ("origin") != "http://" + host)
        return refuse (403, foreignOrigin);

    // The page is given out before the code is asked for; only uploads need it.
    if (head.method == "GET" && head.path == "/")
        return TransferReply::page();

    if (head.method != "POST" || head.path != "/upload")
        return refuse (404, notFound);

    // A peer that has guessed too often is refused with the same answer, whatever it sends now.
    if (attempts.lockedOut (peer, now()))
        return refuse (403, wrongCode);
    // Requests refused during a lock-out never get here, so they are not counted and do not
    // prolong it.
    if (! accessCode::authorises (head.header ("authorization"), accessCode))
    {
        attempts.failed (peer, now());
        return refuse (403, wrongCode);
    }
    // The right code wipes the peer's earlier failures, even if this upload is refused further
    // down.
    attempts.succeeded (peer);

    // Read from the raw bytes rather than from text. A length that yields no value is answered
    // with 413.
    const auto length = transferRules::contentLength (head.headerBytes ("content-length"));
    if (! length.has_value())
        return refuse (413, tooLarge);

    const auto name = transferRules::uploadFileName (head.header ("x-zure-filename"));
    if (! name.has_value())
        return refuse (400, badFileName);

    const auto category = head.header ("x-zure-category");
    if (! transferRules::categories().contains (category))
        return refuse (400, badCategory);

    // Asked before the body is read, so an upload that would not fit writes nothing to the disk.
    const auto free = options.freeSpace != nullptr ? options.freeSpace (inbox) : inbox.getBytesFreeOnVolume();
    if (free < *length + transferRules::spareBytes)
        return refuse (507, noSpace);

    return receive (connection, *name, category, *length);
}

std::optional<TransferReply> SampleTransfer::receive (TransferConnection& connection, const juce::String& name,
                                                      const juce::String& category, juce::int64 length)
{
    // The prefix is the one removeLeftovers() searches for, so a file left by a crash is found at
    // a later start. It lies in the inbox itself, and the import moves it within that folder.
    const auto temporary = inbox.getChildFile (transferRules::incomingPrefix + juce::Uuid().toString()
                                               + transferRules::audioExtension (name));

    // The received bytes never outlive the request under their temporary name; an import moves them.
    const juce::ScopeGuard remove { [&temporary] { temporary.deleteFile(); } };

    {
        // The block closes the stream before the import opens and moves the file.
        juce::FileOutputStream out (temporary, bodyChunkBytes);
        if (! out.openedOk())
            return refuse (500, notCreated);

        juce::HeapBlock<char> chunk (bodyChunkBytes);
        // Fixed once for the whole body, so a slow trickle of bytes does not extend it.
        const double deadline = now() + options.bodyMs;
        for (juce::int64 left = length; left > 0;)
        {
            // Never asks for more than is left: 40000 bytes take at least three reads, of 16384,
            // 16384 and 7232. Shorter reads just mean more rounds.
            const int got = connection.read (chunk, (int) juce::jmin<juce::int64> (bodyChunkBytes, left), deadline);
            // The body did not arrive in full, so there is no answer, and the guard deletes the
            // part on disk.
            if (got <= 0)
                return std::nullopt;
            if (! out.write (chunk, (size_t) got))
                return refuse (500, notSaved);
            left -= got;
        }

        // Buffered bytes may fail only when they are flushed, so the status is read after it.
        out.flush();
        if (out.getStatus().failed())
            return refuse (500, notSaved);
    }

    const auto error = import (temporary, name, category);
    if (error.isNotEmpty())
    {
        // The owner sees the reason in the status line, and the peer gets it in the answer.
        report (name + ": " + error);
        return TransferReply::message (422, error);
    }

    // Duplicates count here too, since the import reports them as a success.
    const int count = ++received;
    lastActivityMs = now();
    report ("Received " + name + " / " + juce::String (count) + " completed");
    return TransferReply::message (200, "Ready in Wi-Fi Imports: " + name);
}

juce::String SampleTransfer::import (const juce::File& upload, const juce::String& name, const juce::String& category)
{
    // The stop check reads the thread's exit flag, so a stop also ends a long decode.
    return InboxImport (inbox, options.lockName, options.lockWaitMs, [this] { return threadShouldExit(); }).import (upload, name, category);
}

void SampleTransfer::respond (TransferConnection& connection, const TransferReply& reply)
{
    const auto bytes = reply.bytes();
    // An upload refused by its head may still be sending its body, so finish gets its own limits
    // of 4194304 bytes and drainMs. It is skipped when the answer could not be sent.
    if (connection.send (bytes.getData(), bytes.getSize(), now() + options.sendMs))
        connection.finish (maxDrainBytes, now() + options.drainMs);
}
