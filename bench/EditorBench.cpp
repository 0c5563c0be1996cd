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

namespace
{
/** An open window's main page over a pattern with a hit in every lane, its own timer stopped. */
struct RefreshBench
{
    RefreshBench()
    {
        for (int v = 0; v < numVoices; ++v)
        {
            auto* on = radir.parameters.getParameter (Radir::id (v, "s" + juce::String (v) + "on"));
            on->setValueNotifyingHost (1.0f);
        }
        page().stopTimer();
        page().timerCallback();
        page().timerCallback();
    }

    ~RefreshBench() { radir.editorBeingDeleted (editor.get()); }

    EditorContent& page() { return dynamic_cast<Editor&> (*editor).content; }

    Radir radir;
    std::unique_ptr<juce::AudioProcessorEditor> editor { radir.createEditor() };
};

// One refresh while the internal transport runs: the playhead moves a step and every lane is
// triggered on every other tick, so each tick moves the playhead and flashes or fades all twelve lanes.
void refreshTickPlaying (benchmark::State& state)
{
    RefreshBench bench;
    auto& radir = bench.radir;
    radir.parameters.getParameter ("run")->setValueNotifyingHost (1.0f);
    radir.playing = true;
    int step = 0;
    for (auto _ : state)
    {
        step = (step + 1) % 16;
        radir.currentStep = step;
        radir.transportStep = step;
        if (step % 2 == 0)
            for (auto& counter : radir.hitCounters)
                counter.fetch_add (1);
        bench.page().timerCallback();
    }
}
BENCHMARK (refreshTickPlaying)->Unit (benchmark::kMicrosecond);

// One refresh when nothing changed since the last one.
void refreshTickIdle (benchmark::State& state)
{
    RefreshBench bench;
    for (auto _ : state)
        bench.page().timerCallback();
}
BENCHMARK (refreshTickIdle)->Unit (benchmark::kMicrosecond);
} // namespace
