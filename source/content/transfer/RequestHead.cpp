/*
 * Splits a request head into method, path and a map of headers, or marks it with a problem. The
 * bytes are checked as UTF-8 first, then the header lines are read, and the request line is judged
 * last, so a malformed header line is reported ahead of a bad request line. The lookups afterwards
 * only read the map.
 */
#include "content/transfer/RequestHead.h"

#include "content/formats/StrictUtf8.h"

#include <string_view>
#include <vector>

namespace
{
/** The lines of the head, split at every line break (CR LF, LF or CR). */
std::vector<std::string_view> linesOf (std::string_view bytes)
{
    // The views point into the caller's bytes and are valid only as long as those are.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back (bytes.substr (start, i - start));
        // CR LF counts as one break; otherwise it would add an empty line.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back (bytes.substr (start));
    return lines;
}

bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimmed (std::string_view value)
{
    while (! value.empty() && isSpace (value.front()))
        value.remove_prefix (1);
    while (! value.empty() && isSpace (value.back()))
        value.remove_suffix (1);
    return value;
}

juce::String textOf (std::string_view bytes)
{
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}
} // namespace

RequestHead RequestHead::parse (const std::string& bytes)
{
    RequestHead head;
    if (! isStrictUtf8 (bytes.data(), bytes.size()))
    {
        head.problem = Problem::invalidHeader;
        return head;
    }

    const auto lines = linesOf (bytes);

    bool repeated = false;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const auto line = lines[i];
        if (line.empty())
            continue;

        const auto colon = line.find (':');
        // A colon in first place leaves no name, as in ": value".
        if (colon == std::string_view::npos || colon < 1)
        {
            head.problem = Problem::invalidHeader;
            return head;
        }

        // The name is not trimmed: "Host : x" is kept as "host " and is not found as "host".
        const auto name = textOf (line.substr (0, colon)).toLowerCase();
        // emplace stands first so that it runs even after a repeat was seen. It keeps the first
        // value and reports false for a second one.
        repeated = ! head.headers.emplace (name, std::string (trimmed (line.substr (colon + 1)))).second || repeated;
    }

    // Split at every single space: two spaces in a row make an empty token, and a wrong count.
    const auto tokens = juce::StringArray::fromTokens (lines.empty() ? juce::String() : textOf (lines[0]), " ", "");
    // "GET  / HTTP/1.1" with two spaces gives four tokens and is refused. The headers already read
    // stay in the result.
    if (repeated || tokens.size() != 3 || tokens[2] != "HTTP/1.1" || head.has ("transfer-encoding"))
    {
        head.problem = Problem::invalidRequest;
        return head;
    }

    head.method = tokens[0];
    head.path = tokens[1];
    return head;
}

juce::String RequestHead::header (const juce::String& lowerCaseName) const
{
    return textOf (headerBytes (lowerCaseName));
}

std::string RequestHead::headerBytes (const juce::String& lowerCaseName) const
{
    const auto found = headers.find (lowerCaseName);
    return found != headers.end() ? found->second : std::string();
}

bool RequestHead::has (const juce::String& lowerCaseName) const
{
    return headers.count (lowerCaseName) > 0;
}
