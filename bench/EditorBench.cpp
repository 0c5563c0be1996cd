#include "Plugin.h"
#include "editor/Editor.h"

#include <benchmark/benchmark.h>

namespace
{
/** Paints the whole window into an image of its size, as a first or full repaint does. */
void paintWhole (juce::Component& window)
{
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    juce::Graphics g (image);
    window.paintEntireComponent (g, true);
    benchmark::DoNotOptimize (image.getPixelAt (0, 0));
}

// From the host's view request to the first painted picture, at the first-opening size.
void editorOpen (benchmark::State& state)
{
    Radir radir;
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (radir.createEditor());
        paintWhole (*editor);
        radir.editorBeingDeleted (editor.get());
    }
}
BENCHMARK (editorOpen)->Unit (benchmark::kMillisecond);

// One full repaint of an open window at 100 % (1040 x 876) and 125 % (1300 x 1086).
void editorRepaint (benchmark::State& state)
{
    Radir radir;
    std::unique_ptr<juce::AudioProcessorEditor> editor (radir.createEditor());
    editor->setSize ((int) state.range (0), (int) state.range (1));
    paintWhole (*editor);
    for (auto _ : state)
        paintWhole (*editor);
    radir.editorBeingDeleted (editor.get());
}
BENCHMARK (editorRepaint)->Args ({ 1040, 876 })->Args ({ 1300, 1086 })->Unit (benchmark::kMillisecond);
} // namespace
