/*
 * Unpacks two embedded faces and serves them for the default sans-serif family by standing in as
 * the framework's default look and feel. shared() builds one instance on first use; the
 * constructor installs it and the destructor hands back the previous default.
 */
#include "editor/look/BuiltInTypeface.h"

#include "ZureTypefaces.h"
#include "editor/look/TypefacePack.h"

namespace drumsUI
{
namespace
{
/** The shared instance, deleted with the framework's other singletons at shutdown. */
struct SharedTypeface : private juce::DeletedAtShutdown
{
    ~SharedTypeface() override { instance = nullptr; }

    BuiltInTypeface typeface;
    static inline SharedTypeface* instance = nullptr;
};
} // namespace

BuiltInTypeface& BuiltInTypeface::shared()
{
    if (SharedTypeface::instance == nullptr)
        SharedTypeface::instance = new SharedTypeface();
    return SharedTypeface::instance->typeface;
}

BuiltInTypeface::BuiltInTypeface()
    : regular (unpackTypeface (ZureTypefaces::B612Regular_typeface, (size_t) ZureTypefaces::B612Regular_typefaceSize)),
      bold (unpackTypeface (ZureTypefaces::B612Bold_typeface, (size_t) ZureTypefaces::B612Bold_typefaceSize)),
      previousDefault (&juce::LookAndFeel::getDefaultLookAndFeel())
{
    juce::LookAndFeel::setDefaultLookAndFeel (this);
    juce::Typeface::clearTypefaceCache();
}

BuiltInTypeface::~BuiltInTypeface()
{
    // Another look may have been made the default since construction; that one is left in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (previousDefault.get());
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr BuiltInTypeface::getTypefaceForFont (const juce::Font& font)
{
    // A null face falls through to the framework's choice, as every other family does.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        if (auto face = font.isBold() ? bold : regular)
            return face;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
} // namespace drumsUI
