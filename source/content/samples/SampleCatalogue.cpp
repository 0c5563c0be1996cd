#include "content/samples/SampleCatalogue.h"

#include "content/files/TextFileReplacement.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

fs::path pathOf (const juce::File& file)
{
    return fs::u8path (file.getFullPathName().toStdString());
}

bool isInteger (const juce::var& value)
{
    return value.isInt() || value.isInt64();
}

/** The relative path with "." steps and empty steps dropped and ".." steps applied; empty when a
    ".." would climb above the start. */
juce::String normalised (const juce::String& relativePath)
{
    juce::StringArray steps;
    for (const auto& step : juce::StringArray::fromTokens (relativePath, "/", ""))
    {
        if (step.isEmpty() || step == ".")
            continue;

        if (step == "..")
        {
            if (steps.isEmpty())
                return {};
            steps.remove (steps.size() - 1);
            continue;
        }

        steps.add (step);
    }

    return steps.joinIntoString ("/");
}

/** Calls visit with every character that lies outside JSON strings, and with each string's
    opening quote; stops with false as soon as visit answers false. */
template <typename Visit>
bool everyCharacterOutsideStrings (const char* text, size_t length, Visit&& visit) noexcept
{
    bool inString = false;

    for (size_t i = 0; i < length; ++i)
    {
        const char c = text[i];

        if (inString)
        {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }

        inString = c == '"';
        if (! visit (c))
            return false;
    }

    return true;
}
} // namespace

SampleCatalogue::Loaded SampleCatalogue::load (const juce::File& file)
{
    Loaded loaded;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return loaded;

    if (in.getTotalLength() > maxBytes)
    {
        loaded.status = Status::tooLarge;
        return loaded;
    }

    // Read with the limit again: the file may have grown since its size was looked at.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1);
    if ((juce::int64) bytes.getSize() > maxBytes)
    {
        loaded.status = Status::tooLarge;
        return loaded;
    }

    auto* text = static_cast<const char*> (bytes.getData());
    auto length = bytes.getSize();
    if (length >= 3 && std::memcmp (text, "\xEF\xBB\xBF", 3) == 0)
    {
        text += 3;
        length -= 3;
    }

    if (std::memchr (text, 0, length) != nullptr || ! juce::CharPointer_UTF8::isValidString (text, (int) length)
        || ! nestingWithin (text, length, maxNesting) || ! numbersWithin (text, length))
        return loaded;

    juce::var root;
    if (juce::JSON::parse (juce::String::fromUTF8 (text, (int) length), root).failed() || ! root.isObject())
        return loaded;

    const auto version = root["version"];
    if (! isInteger (version) || (juce::int64) version != 1 || ! root["samples"].isArray())
        return loaded;

    loaded.status = Status::ok;
    loaded.root = std::move (root);
    return loaded;
}

juce::int64 SampleCatalogue::nameRevision (const juce::var& root)
{
    const auto revision = root["nameRevision"];
    return isInteger (revision) ? (juce::int64) revision : 0;
}

bool SampleCatalogue::nestingWithin (const char* text, size_t length, int maxDepth) noexcept
{
    int depth = 0;
    return everyCharacterOutsideStrings (text, length, [&] (char c)
    {
        if (c == '[' || c == '{')
            return ++depth <= maxDepth;
        if (c == ']' || c == '}')
            --depth;
        return true;
    });
}

bool SampleCatalogue::numbersWithin (const char* text, size_t length) noexcept
{
    // Outside strings, JSON has digits only in numbers: -12.5e+07 is a whole part, a fraction
    // and an exponent. Anything else ends the number.
    enum class Part { none, whole, fraction, exponent };
    auto part = Part::none;
    int digits = 0;

    return everyCharacterOutsideStrings (text, length, [&] (char c)
    {
        if (c >= '0' && c <= '9')
        {
            if (part == Part::none)
            {
                part = Part::whole;
                digits = 0;
            }
            ++digits;
            return ! ((part == Part::whole && digits > maxWholeDigits) || (part == Part::exponent && digits > maxExponentDigits));
        }

        if (part == Part::whole && c == '.')
            part = Part::fraction;
        else if ((part == Part::whole || part == Part::fraction) && (c == 'e' || c == 'E'))
        {
            part = Part::exponent;
            digits = 0;
        }
        else if (! (part == Part::exponent && digits == 0 && (c == '+' || c == '-')))
            part = Part::none;
        return true;
    });
}

bool SampleCatalogue::hasAudioExtension (const juce::String& path)
{
    const auto lower = path.toLowerCase();
    return lower.endsWith (".flac") || lower.endsWith (".wav") || lower.endsWith (".aif") || lower.endsWith (".aiff");
}

namespace
{
/** The path with every link and ".." resolved, empty when it does not exist. */
std::string realPath (const fs::path& path)
{
    std::error_code error;
    const auto resolved = fs::canonical (path, error);
    return error ? std::string() : resolved.u8string();
}

/** Whether a real path is the real folder or lies below it. */
bool within (const std::string& path, const std::string& folder)
{
    return ! folder.empty() && path.compare (0, folder.size(), folder) == 0
           && (path.size() == folder.size() || path[folder.size()] == '/' || folder.back() == '/');
}
} // namespace

SampleCatalogue::FileResolver::FileResolver (const juce::File& catalogueFolder)
    : folder (catalogueFolder), realFolder (realPath (pathOf (catalogueFolder)))
{
}

std::optional<juce::File> SampleCatalogue::FileResolver::resolve (const juce::String& relativePath)
{
    if (relativePath.isEmpty() || relativePath.startsWithChar ('/') || relativePath.startsWithChar ('~')
        || realFolder.empty() || ! hasAudioExtension (relativePath))
        return std::nullopt;

    const auto inside = normalised (relativePath);
    if (inside.isEmpty())
        return std::nullopt;

    const auto file = folder.getChildFile (inside);
    const auto path = pathOf (file);

    // The folders on the way may be links that point anywhere; only where they really lead counts.
    const auto parent = path.parent_path().u8string();
    auto known = realFolders.find (parent);
    if (known == realFolders.end())
        known = realFolders.emplace (parent, realPath (path.parent_path())).first;
    if (! within (known->second, realFolder))
        return std::nullopt;

    // So may the file itself.
    std::error_code error;
    const auto status = fs::symlink_status (path, error);
    if (error)
        return std::nullopt;

    if (fs::is_symlink (status))
    {
        const auto target = realPath (path);
        if (target.empty() || ! within (target, realFolder) || ! fs::is_regular_file (fs::u8path (target), error) || error)
            return std::nullopt;
    }
    else if (! fs::is_regular_file (status))
    {
        return std::nullopt;
    }

    return file;
}

bool SampleCatalogue::write (const juce::File& file, const juce::Array<juce::var>& samples)
{
    auto root = std::make_unique<juce::DynamicObject>();
    root->setProperty ("version", 1);
    root->setProperty ("samples", samples);
    return replaceTextFile (file, juce::JSON::toString (juce::var (root.release()), false));
}
