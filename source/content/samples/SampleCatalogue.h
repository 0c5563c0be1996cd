#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <string>

/** The "Library.json" file that lists the audio files of its folder: reading one safely, checking
    the paths of its records, and writing one. The sample library reads catalogues with it; the
    upload inbox writes its own with it (under its own inter-process lock).

    A catalogue comes from outside: it is read with a size limit, must be valid UTF-8, and its
    nesting and numbers are checked before the framework's JSON parser sees it: that parser
    recurses without a bound and adds up a number's digits without checking for overflow.
*/
class SampleCatalogue
{
public:
    static constexpr const char* fileName = "Library.json";
    static constexpr juce::int64 maxBytes = 8388608;

    /** Arrays and objects inside each other; a catalogue's records sit at depth 3. */
    static constexpr int maxNesting = 16;

    /** The most digits a number may have before its point, and in its exponent. The framework's
        parser sums the whole part in a signed 64-bit integer and the exponent in an int; with more
        digits either could overflow. A catalogue holding a longer number counts as unreadable. */
    static constexpr int maxWholeDigits = 18;
    static constexpr int maxExponentDigits = 9;

    enum class Status { ok, tooLarge, unreadable };

    struct Loaded
    {
        Status status = Status::unreadable;
        juce::var root; // an object with "version" 1 and a "samples" array when status is ok
    };

    /** Reads and checks a catalogue file: at most maxBytes, UTF-8, nesting within maxNesting,
        numbers within maxWholeDigits and maxExponentDigits, JSON whose root is an object with the integer "version" 1 and a "samples" array. */
    static Loaded load (const juce::File& file);

    /** The root's "nameRevision" when it is an integer, else 0. */
    static juce::int64 nameRevision (const juce::var& root);

    /** True when arrays and objects outside strings nest no deeper than maxDepth. */
    static bool nestingWithin (const char* text, size_t length, int maxDepth) noexcept;

    /** True when every number outside strings has at most maxWholeDigits digits before its point
        and at most maxExponentDigits digits in its exponent. */
    static bool numbersWithin (const char* text, size_t length) noexcept;

    /** Turns the "file" values of one catalogue's records into files. A value names a file only
        when it is relative, "/" separated, does not start with "~", ends in .flac, .wav, .aif or
        .aiff (any case), and names an existing regular file that still lies inside the folder
        once ".." steps and symbolic links are resolved. The real path of every folder met is
        remembered, so a catalogue of many files costs one lookup per file. */
    class FileResolver
    {
    public:
        explicit FileResolver (const juce::File& catalogueFolder);

        /** The folder joined with the normalised relative path (links left as they are). */
        std::optional<juce::File> resolve (const juce::String& relativePath);

    private:
        const juce::File folder;
        const std::string realFolder; // empty when the folder does not exist
        std::map<std::string, std::string> realFolders;
    };

    static bool hasAudioExtension (const juce::String& path);

    /** Rewrites the file as the root object {"version": 1, "samples": samples} in the framework's
        multi-line JSON text (CRLF line ends), through a temporary file moved over the target.
        Readers see either the old or the new file. The caller holds whatever lock guards it. */
    static bool write (const juce::File& file, const juce::Array<juce::var>& samples);
};
