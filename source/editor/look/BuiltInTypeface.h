#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace drumsUI
{
/** The typeface that every text of the editor is set in. It is compiled into the instrument, so
    the editor reads the same on every desktop, whatever fonts the machine has; its letters keep
    apart at the small sizes the editor uses (the dot of an i stays off its stem).

    The framework resolves a font without a typeface of its own (every juce::Font (height, style)
    of the pages, and those of labels, text boxes, menus and tooltips) through its default look
    and feel, not through the component's. So while any instance of this class lives, it is that
    default, and when it goes it hands the default back to what it was.

    The looks share one instance, made when the first is and kept until the framework shuts down:
    the faces, their glyphs and the framework's caches of them then outlive a closed window, so
    reopening it builds none of them again. */
class BuiltInTypeface : public juce::LookAndFeel_V4
{
public:
    BuiltInTypeface();
    ~BuiltInTypeface() override;

    /** The process's shared instance; message thread only. */
    static BuiltInTypeface& shared();

    /** The built-in regular or bold face for a font of the framework's default sans-serif family;
        the framework's own choice for any other family. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

private:
    juce::Typeface::Ptr regular, bold;
    juce::WeakReference<juce::LookAndFeel> previousDefault;
};
} // namespace drumsUI
