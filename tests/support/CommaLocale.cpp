/*
 * Switches the whole process to a comma-decimal locale, trying installed ones by name before
 * compiling one with localedef. Each attempt goes through activate(), which sets the C++ and the C
 * locale together and puts both back if the separator is not a comma. The state saved at
 * construction serves those failed attempts and the destructor alike. Locale and environment
 * belong to the process, so other threads see the change too.
 */
#include "support/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr const char* generated = "de_DE.UTF-8";

/** The folder that holds the compiled de_DE, made on the first call of any test process. */
juce::File compiledLocales (juce::String& reason)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zure-comma-locale");
    const auto target = folder.getChildFile (generated);
    // The compiled folder is moved into place whole, so this file stands for a finished compile.
    if (target.getChildFile ("LC_NUMERIC").existsAsFile())
        return folder;

    // Several test shards may get here at once: each compiles into a folder of its own and the
    // first to finish moves it into place.
    folder.createDirectory();
    const auto own = folder.getChildFile ("building-" + juce::String ((int) getpid()));
    // A process that had the same id earlier may have left a half-built folder behind.
    own.deleteRecursively();
    juce::ChildProcess localedef;
    const juce::StringArray command { "localedef", "-i", "de_DE", "-f", "UTF-8", own.getFullPathName() };
    // Success is judged by the file that localedef leaves, not by its exit code.
    if (! localedef.start (command) || ! localedef.waitForProcessToFinish (60000) || ! own.getChildFile ("LC_NUMERIC").existsAsFile())
    {
        reason = "no comma-decimal locale is installed, and localedef could not compile de_DE (install Debian's "
                 "\"locales\" package): "
                 + localedef.readAllProcessOutput().trim();
        own.deleteRecursively();
        return {};
    }
    // A failed move is no error yet: another process may have put its copy there first, so the
    // result depends on what the target holds now.
    if (! own.moveFileTo (target))
        own.deleteRecursively();
    return target.getChildFile ("LC_NUMERIC").existsAsFile() ? folder : juce::File();
}
} // namespace

// With a null name setlocale only queries; the answer is copied because later calls may overwrite
// its buffer.
CommaLocale::CommaLocale() : previousC (std::setlocale (LC_ALL, nullptr)), previousCpp (std::locale())
{
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8" })
        if (activate (name))
            return;

    const auto folder = compiledLocales (reason);
    if (folder == juce::File())
        return;

    const char* before = std::getenv ("LOCPATH");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string previousPath = before != nullptr ? before : "";
    setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
    if (! activate (generated))
        reason = "the compiled de_DE locale in " + folder.getFullPathName() + " could not be loaded";
    if (before != nullptr)
        setenv ("LOCPATH", previousPath.c_str(), 1);
    else
        unsetenv ("LOCPATH");
}

CommaLocale::~CommaLocale()
{
    if (! isActive)
        return;
    // Setting a named C++ locale also sets the C one, so the C locale is restored last, to exactly
    // its saved string.
    std::locale::global (previousCpp);
    std::setlocale (LC_ALL, previousC.c_str());
}

bool CommaLocale::activate (const std::string& name)
{
    try
    {
        // An unknown name throws while the locale is being built, before anything global has
        // changed.
        std::locale::global (std::locale (name));
    }
    catch (const std::runtime_error&)
    {
        return false;
    }

    std::setlocale (LC_ALL, name.c_str());
    if (std::strcmp (std::localeconv()->decimal_point, ",") == 0)
        return isActive = true;

    std::locale::global (previousCpp);
    std::setlocale (LC_ALL, previousC.c_str());
    return false;
}
