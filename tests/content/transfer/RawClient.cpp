/*
 * Implements the test client on plain POSIX sockets. The constructor connects, the caller then
 * sends and may close its writing side, and the receive methods poll until a deadline fixed at
 * their start. The handle is the one piece of shared state: -1 means no connection, and otherwise
 * the destructor closes it.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawClient::RawClient (int port, const char* fromAddress)
{
    handle = ::socket (AF_INET, SOCK_STREAM, 0);
    if (handle < 0)
        return;

    // The port stays 0, so the system picks one. Binding before connecting is what makes the
    // server see fromAddress as the peer.
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = ::inet_addr (fromAddress);

    sockaddr_in server {};
    server.sin_family = AF_INET;
    server.sin_port = htons ((uint16_t) port);
    server.sin_addr.s_addr = ::inet_addr ("127.0.0.1");

    if (::bind (handle, (sockaddr*) &local, sizeof (local)) != 0
        || ::connect (handle, (sockaddr*) &server, sizeof (server)) != 0)
    {
        ::close (handle);
        // Makes connected() false and keeps the destructor from closing the handle a second time.
        handle = -1;
    }
}

RawClient::~RawClient()
{
    if (handle >= 0)
        ::close (handle);
}

bool RawClient::send (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        // The kernel may take part of the data, so the loop goes on with the rest. Without
        // MSG_NOSIGNAL, writing to a closed connection could end the test process with SIGPIPE.
        const auto sent = ::send (handle, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= (size_t) sent;
    }
    return true;
}

void RawClient::closeWriting()
{
    ::shutdown (handle, SHUT_WR);
}

RawClient::Received RawClient::receiveAll (int timeoutMs)
{
    Received received;
    const double deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    char buffer[16384];
    for (;;)
    {
        // Computed anew on each pass, so a server that trickles bytes cannot stretch the wait.
        const int left = (int) (deadline - juce::Time::getMillisecondCounterHiRes());
        if (left <= 0)
            return received;

        pollfd descriptor { handle, POLLIN, 0 };
        if (::poll (&descriptor, 1, left) <= 0)
            continue;

        const auto got = ::recv (handle, buffer, sizeof (buffer), 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is an orderly close, a negative result an error. Both count as closed, but just
        // ECONNRESET counts as a reset.
        if (got <= 0)
        {
            received.closed = true;
            received.reset = got < 0 && errno == ECONNRESET;
            return received;
        }
        received.bytes.append (buffer, (size_t) got);
    }
}

std::string RawClient::receiveAnswer (int timeoutMs)
{
    std::string bytes;
    const double deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        const auto end = bytes.find ("\r\n\r\n");
        if (end != std::string::npos)
        {
            // Lower case makes the header name match in any spelling. With the blank line at 100
            // and a length of 20, the answer is whole at 124 bytes. Without the header the length
            // is 0 and the answer ends at the blank line.
            const auto head = juce::String (bytes.substr (0, end)).toLowerCase();
            const auto length = head.fromFirstOccurrenceOf ("content-length:", false, false).getLargeIntValue();
            if ((juce::int64) bytes.size() >= (juce::int64) end + 4 + length)
                return bytes;
        }

        pollfd descriptor { handle, POLLIN, 0 };
        if (::poll (&descriptor, 1, 10) <= 0)
            continue;

        char buffer[4096];
        const auto got = ::recv (handle, buffer, sizeof (buffer), 0);
        if (got <= 0)
            return bytes;
        bytes.append (buffer, (size_t) got);
    }
    return bytes;
}
