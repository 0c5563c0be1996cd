#pragma once

#include <juce_core/juce_core.h>

/** One answer of the upload server: a status code with a message, sent as a JSON string, or the
    upload page. Every answer closes the connection and forbids caching, sniffing, framing and any
    resource from elsewhere. */
struct TransferReply
{
    int code = 200;
    juce::String text; // the message, or the page's HTML
    bool isPage = false;

    static TransferReply page();
    static TransferReply message (int code, const juce::String& text);

    /** The head and the body as sent. */
    juce::MemoryBlock bytes() const;
};
