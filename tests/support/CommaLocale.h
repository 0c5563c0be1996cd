#pragma once

#include <juce_core/juce_core.h>

#include <locale>
#include <string>

/** While it lives, the process runs in a locale whose decimal separator is a comma (the C
    library's locale and the C++ global locale alike), as for a user in Germany or France; the
    previous locales come back when it dies.

    An installed comma locale is used when there is one. Otherwise de_DE is compiled from the C
    library's locale sources (Debian's "locales" package) into the temporary folder once and
    loaded from there. When neither works, active() is false and why() says what was missing. */
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();

    bool active() const noexcept { return isActive; }
    const juce::String& why() const noexcept { return reason; }

private:
    bool activate (const std::string& name);

    bool isActive = false;
    juce::String reason;
    std::string previousC;
    std::locale previousCpp;
};
