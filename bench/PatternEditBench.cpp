#include "Plugin.h"
#include "editor/Editor.h"
#include "processor/ParameterWriter.h"

#include <benchmark/benchmark.h>

namespace
{
/** A processor with an open editor on a full pattern: eight bars of 32 steps, every step of every
    voice a hit with details of its own, so that a grid change moves every field. */
struct FullPattern
{
    FullPattern()
    {
        const ParameterWriter write (radir.parameters);
        write.gestured ("resolution", 2.0f);
        write.gestured ("bars", 8.0f);
        for (int v = 0; v < numVoices; ++v)
            for (int s = 0; s < maxSteps; ++s)
            {
                write.gestured (Radir::stepID (v, s, "on"), 1.0f);
                write.gestured (Radir::stepID (v, s, "vel"), (float) ((s * 7 + v) % 97 + 1) / 100.0f);
                write.gestured (Radir::stepID (v, s, "pitch"), (float) (s % 25 - 12));
                write.gestured (Radir::stepID (v, s, "gate"), 0.1f + (float) (s % 9) / 10.0f);
                write.gestured (Radir::stepID (v, s, "prob"), (float) (s % 4 + 1) / 4.0f);
                write.gestured (Radir::stepID (v, s, "accent"), (float) (s % 3 == 0));
            }
        editor.reset (dynamic_cast<Editor*> (radir.createEditor()));
    }

    ~FullPattern() { radir.editorBeingDeleted (editor.get()); }

    EditorContent& content() { return editor->content; }

    Radir radir;
    std::unique_ptr<Editor> editor;
};

/** Counts the parameter writes a processor reports. */
struct WriteCount : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++writes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int writes = 0;
};

// From 32 to 16 steps per bar: the remap of every voice, the undo step of the changes and the
// refresh that shows the new grid.
void resolutionChange (benchmark::State& state)
{
    FullPattern pattern;
    WriteCount count;
    pattern.radir.addListener (&count);
    pattern.content().changeGridResolution (1);
    pattern.radir.removeListener (&count);
    state.counters["writes"] = count.writes;
    pattern.content().undoManager.undo();

    for (auto _ : state)
    {
        pattern.content().changeGridResolution (1);
        state.PauseTiming();
        pattern.content().undoManager.undo();
        state.ResumeTiming();
    }
}
BENCHMARK (resolutionChange)->Unit (benchmark::kMillisecond);

// Undo and redo of that change as the buttons do them, each writing every changed field back and
// refreshing the grid.
void resolutionUndoRedo (benchmark::State& state)
{
    FullPattern pattern;
    pattern.content().changeGridResolution (1);
    auto& undo = pattern.content().bottomBar.undoButton;
    auto& redo = pattern.content().bottomBar.redoButton;
    const bool undoing = state.range (0) == 0;
    for (auto _ : state)
    {
        (undoing ? undo : redo).onClick();
        state.PauseTiming();
        (undoing ? redo : undo).onClick();
        state.ResumeTiming();
    }
}
BENCHMARK (resolutionUndoRedo)->Arg (0)->Arg (1)->ArgName ("redo")->Unit (benchmark::kMillisecond);
} // namespace
