#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

/** One accepted connection of the upload server, read and written with deadlines. No call waits
    longer than one wait step at a time, so a stop request is noticed promptly; writes never raise
    SIGPIPE when the peer has gone. Deadlines are times of the given clock, in milliseconds. */
class TransferConnection
{
public:
    using Clock = std::function<double()>;
    using StopCheck = std::function<bool()>;

    TransferConnection (juce::StreamingSocket& socket, Clock clock, StopCheck shouldStop, int waitStepMs);

    enum class Head
    {
        complete, // ends with the blank line
        tooLarge, // maxBytes without the blank line
        dropped   // time out, closed, error, a zero byte or a stop request
    };

    /** Reads a request head one byte at a time, so that nothing of the body is taken with it. */
    Head readHead (std::string& head, size_t maxBytes, double deadline);

    /** Reads what has arrived, up to maxBytes, waiting for it until the deadline; the count, or 0
        when the time ran out, the peer closed, the socket failed or a stop was requested. */
    int read (char* buffer, int maxBytes, double deadline);

    /** Sends all the bytes in chunks of at most 8 KiB before the deadline; false when it could not. */
    bool send (const void* data, size_t size, double deadline);

    /** Ends the exchange after an answer: closes the writing side, so the peer sees the answer end,
        then reads and discards what the peer still sends, up to maxBytes or the deadline. A peer
        still sending a body that was refused early would otherwise meet a reset, which can destroy
        the answer before it is read. */
    void finish (juce::int64 maxBytes, double deadline);

private:
    /** 1 when ready, 0 when the step passed without, -1 on failure, time out or stop. */
    int waitUntilReady (bool forReading, double deadline);

    juce::StreamingSocket& socket;
    const Clock clock;
    const StopCheck shouldStop;
    const int waitStepMs;
};
