#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <string>

/** The head of one HTTP/1.1 request to the upload server, read strictly: one request line of
    exactly three space-separated tokens ending in "HTTP/1.1", header lines of a name, a colon and
    a value, no header twice and no Transfer-Encoding (bodies come with a Content-Length only).

    The head is taken apart as bytes; a value becomes text only when it is asked for as text, and
    the whole head must be UTF-8 in its one valid form, so that no two byte sequences read as the
    same text (an overlong "\xC0\xB1" is no "1"). */
struct RequestHead
{
    enum class Problem
    {
        none,
        invalidHeader, // a header line without a name before its colon, or bytes that are not strict UTF-8
        invalidRequest // a bad request line, a repeated header or a Transfer-Encoding header
    };

    /** The head as received, blank line included. */
    static RequestHead parse (const std::string& bytes);

    /** The value of a header as text, by its lower-case name; empty when it is missing. */
    juce::String header (const juce::String& lowerCaseName) const;

    /** The same value as the bytes that arrived (without the white space around it). */
    std::string headerBytes (const juce::String& lowerCaseName) const;

    bool has (const juce::String& lowerCaseName) const;

    Problem problem = Problem::none;
    juce::String method, path;
    std::map<juce::String, std::string> headers; // lower-case names, trimmed values as received
};
