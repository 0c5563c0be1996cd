#include "editor/look/BuiltInTypeface.h"

#include "ZureTypefaces.h"

namespace drumsUI
{
BuiltInTypeface::BuiltInTypeface()
    : regular (juce::Typeface::createSystemTypefaceFor (ZureTypefaces::B612Regular_otf, (size_t) ZureTypefaces::B612Regular_otfSize)),
      bold (juce::Typeface::createSystemTypefaceFor (ZureTypefaces::B612Bold_otf, (size_t) ZureTypefaces::B612Bold_otfSize)),
      previousDefault (&juce::LookAndFeel::getDefaultLookAndFeel())
{
    juce::LookAndFeel::setDefaultLookAndFeel (this);
    juce::Typeface::clearTypefaceCache();
}

BuiltInTypeface::~BuiltInTypeface()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (previousDefault.get());
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr BuiltInTypeface::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        if (auto face = font.isBold() ? bold : regular)
            return face;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
} // namespace drumsUI
