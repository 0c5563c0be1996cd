/*
 * Turns a status code and a text into the complete bytes of an HTTP response, ready for one send.
 */
#include "content/transfer/TransferReply.h"

#include "content/transfer/UploadPage.h"

TransferReply TransferReply::page()
{
    return { 200, uploadPage(), true };
}

TransferReply TransferReply::message (int code, const juce::String& text)
{
    return { code, text, false };
}

juce::MemoryBlock TransferReply::bytes() const
{
    // A message becomes a quoted and escaped JSON string, which the page's script reads with
    // response.json(); the HTML goes out as it is.
    const auto body = isPage ? text : juce::JSON::toString (juce::var (text));
    // Content-Length counts UTF-8 bytes, not characters: "é" is one character but two bytes, and a
    // short count would cut the body.
    const auto bodyBytes = body.getNumBytesAsUTF8();

    juce::String head;
    head << "HTTP/1.1 " << code << " " << (code == 200 ? "OK" : "Request rejected") << "\r\n"
         << "Connection: close\r\n"
         << "Cache-Control: no-store\r\n"
         << "X-Content-Type-Options: nosniff\r\n"
         << "Referrer-Policy: no-referrer\r\n"
         << "Content-Security-Policy: default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
            "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'\r\n"
         << "Content-Type: " << (isPage ? "text/html; charset=utf-8" : "application/json; charset=utf-8") << "\r\n"
         << "Content-Length: " << juce::String ((juce::int64) bodyBytes) << "\r\n"
         << "\r\n";

    juce::MemoryBlock bytes (head.toRawUTF8(), head.getNumBytesAsUTF8());
    bytes.append (body.toRawUTF8(), bodyBytes);
    return bytes;
}
