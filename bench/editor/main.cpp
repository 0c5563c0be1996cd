// zure_editor_cases: the editor's costs that bench/callgrind-editor counts with callgrind. Each
// counted case runs in a function of its own (measuredOpening, measuredRepaint), which the script
// collects and dumps, and the program names each case on a line of its own, in the order of the
// dumps: first six openings of the editor in this fresh process (create, paint once, delete), then
// one full repaint of an open window at 80 %, 100 % and 125 %, each after a warm-up paint, with
// nothing changed and after everything in the window asked to be painted again.

#include "Plugin.h"

#include <iostream>

namespace
{
/** Paints the whole window into an image of its size, as a first or full repaint does. */
juce::Colour paintWhole (juce::Component& window)
{
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    juce::Graphics g (image);
    window.paintEntireComponent (g, true);
    return image.getPixelAt (0, 0);
}
} // namespace

// Outside the anonymous namespace and never inlined, so that callgrind finds them by name.
namespace editorCases
{
[[gnu::noinline]] juce::Colour measuredOpening (Radir& radir)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (radir.createEditor());
    const auto pixel = paintWhole (*editor);
    radir.editorBeingDeleted (editor.get());
    return pixel;
}

[[gnu::noinline]] juce::Colour measuredRepaint (juce::Component& window)
{
    return paintWhole (window);
}
} // namespace editorCases

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Radir radir;

    for (int opening = 1; opening <= 6; ++opening)
    {
        editorCases::measuredOpening (radir);
        std::cout << "opening " << opening << std::endl;
    }

    struct Size { int percent, width, height; };
    for (const auto size : { Size { 80, 832, 708 }, Size { 100, 1040, 876 }, Size { 125, 1300, 1086 } })
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (radir.createEditor());
        editor->setSize (size.width, size.height);
        paintWhole (*editor);
        editorCases::measuredRepaint (*editor);
        std::cout << "repaint " << size.percent << " " << size.width << " " << size.height << " unchanged" << std::endl;

        // Everything in the window asks to be painted again, as after a change of page.
        for (auto* child : editor->getChildren())
            child->repaint();
        editorCases::measuredRepaint (*editor);
        std::cout << "repaint " << size.percent << " " << size.width << " " << size.height << " redrawn" << std::endl;
        radir.editorBeingDeleted (editor.get());
    }
    return 0;
}
