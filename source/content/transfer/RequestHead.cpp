#include "content/transfer/RequestHead.h"

RequestHead RequestHead::parse (const std::string& bytes)
{
    RequestHead head;
    if (! juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
    {
        head.problem = Problem::invalidHeader;
        return head;
    }

    const auto lines = juce::StringArray::fromLines (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));

    bool repeated = false;
    for (int i = 1; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        if (line.isEmpty())
            continue;

        const int colon = line.indexOfChar (':');
        if (colon < 1)
        {
            head.problem = Problem::invalidHeader;
            return head;
        }

        const auto name = line.substring (0, colon).toLowerCase();
        repeated = ! head.headers.emplace (name, line.substring (colon + 1).trim()).second || repeated;
    }

    // Split at every single space: two spaces in a row make an empty token, and a wrong count.
    const auto tokens = juce::StringArray::fromTokens (lines[0], " ", "");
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
    const auto found = headers.find (lowerCaseName);
    return found != headers.end() ? found->second : juce::String();
}

bool RequestHead::has (const juce::String& lowerCaseName) const
{
    return headers.count (lowerCaseName) > 0;
}
