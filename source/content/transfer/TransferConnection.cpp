/*
 * Gives the upload server socket calls that wait in short steps. read and send loop on
 * waitUntilReady, which gives up on a stop request or a passed deadline, and then make one
 * non-blocking recv or send. readHead and finish are built on read and so share its limits. finish
 * comes last on a connection, because nothing can be sent once it has shut the writing side.
 */
#include "content/transfer/TransferConnection.h"

#include <cerrno>
#include <cmath>
#include <poll.h>
#include <sys/socket.h>

namespace
{
constexpr size_t sendChunkBytes = 8192;
constexpr int drainChunkBytes = 16384;

bool isTransient (int error) noexcept
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}
} // namespace

// A step below 1 becomes 1: poll returns at once on 0 and waits without end on a negative timeout.
TransferConnection::TransferConnection (juce::StreamingSocket& s, Clock c, StopCheck stop, int step)
    : socket (s), clock (std::move (c)), shouldStop (std::move (stop)), waitStepMs (juce::jmax (1, step))
{
}

int TransferConnection::waitUntilReady (bool forReading, double deadline)
{
    if (shouldStop())
        return -1;

    const double left = deadline - clock();
    // The negated test also ends the wait when the difference is NaN, which left <= 0.0 would let
    // through.
    if (! (left > 0.0))
        return -1;

    // A hang-up or an error counts as ready: the next recv or send tells which it was.
    pollfd descriptor { socket.getRawSocketHandle(), (short) (forReading ? POLLIN : POLLOUT), 0 };
    // Rounded up, so 0.4 ms left waits 1 ms; cut down to 0 it would spin until the deadline.
    const int result = ::poll (&descriptor, 1, juce::jmin (waitStepMs, (int) std::ceil (left)));
    if (result < 0)
        return errno == EINTR ? 0 : -1;
    return result > 0 ? 1 : 0;
}

TransferConnection::Head TransferConnection::readHead (std::string& head, size_t maxBytes, double deadline)
{
    head.clear();
    while (head.size() < maxBytes)
    {
        char byte = 0;
        if (read (&byte, 1, deadline) != 1 || byte == 0)
            return Head::dropped;

        head.push_back (byte);
        if (head.size() >= 4 && head.compare (head.size() - 4, 4, "\r\n\r\n") == 0)
            return Head::complete;
    }
    return Head::tooLarge;
}

int TransferConnection::read (char* buffer, int maxBytes, double deadline)
{
    for (;;)
    {
        const int ready = waitUntilReady (true, deadline);
        if (ready < 0)
            return 0;
        if (ready == 0)
            continue;

        const auto got = ::recv (socket.getRawSocketHandle(), buffer, (size_t) maxBytes, MSG_DONTWAIT);
        if (got > 0)
            return (int) got;
        // A result of 0 means the peer closed. EAGAIN can follow a successful poll, so it goes
        // back to waiting.
        if (got == 0 || ! isTransient (errno))
            return 0;
    }
}

bool TransferConnection::send (const void* data, size_t size, double deadline)
{
    const auto* bytes = static_cast<const char*> (data);
    size_t sent = 0;
    while (sent < size)
    {
        const int ready = waitUntilReady (false, deadline);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;

        // The kernel may take less than was offered, so sent grows by what it took and the rest
        // goes out next round.
        const auto wrote = ::send (socket.getRawSocketHandle(), bytes + sent, juce::jmin (sendChunkBytes, size - sent),
                                   MSG_DONTWAIT | MSG_NOSIGNAL);
        if (wrote > 0)
            sent += (size_t) wrote;
        else if (wrote == 0 || ! isTransient (errno))
            return false;
    }
    return true;
}

void TransferConnection::finish (juce::int64 maxBytes, double deadline)
{
    ::shutdown (socket.getRawSocketHandle(), SHUT_WR);

    char discarded[drainChunkBytes];
    for (juce::int64 drained = 0; drained < maxBytes;)
    {
        // The last read is cut to what remains: with maxBytes 20000, 16384 bytes are asked for
        // first, then at most 3616 if those all came.
        const int got = read (discarded, (int) juce::jmin<juce::int64> (drainChunkBytes, maxBytes - drained), deadline);
        if (got <= 0)
            return;
        drained += got;
    }
}
