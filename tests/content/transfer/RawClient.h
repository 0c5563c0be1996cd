#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** A plain TCP client for talking to the upload server byte by byte: requests no browser would
    send, bodies that stop half-way, peers that say nothing. It may connect from any loopback
    address (127.0.0.2 is another peer to the server). Every wait is bounded. */
class RawClient
{
public:
    RawClient (int port, const char* fromAddress = "127.0.0.1");
    ~RawClient();

    bool connected() const { return handle >= 0; }

    /** Sends everything; false when the server has closed or reset the connection. */
    bool send (const void* data, size_t size);
    bool send (const std::string& bytes) { return send (bytes.data(), bytes.size()); }

    /** Tells the server that nothing more comes. */
    void closeWriting();

    struct Received
    {
        std::string bytes;
        bool closed = false; // the server ended the connection (as opposed to the wait running out)
        bool reset = false;  // ... and did so by a reset, not in order
    };

    /** Everything the server sends until it closes the connection, or until the time runs out. */
    Received receiveAll (int timeoutMs = 20000);

    /** One whole answer, by its Content-Length, leaving the connection open; what arrived when the
        connection ended or the time ran out first. */
    std::string receiveAnswer (int timeoutMs = 20000);

private:
    int handle = -1;
};
