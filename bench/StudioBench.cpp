#include "Plugin.h"
#include "editor/Editor.h"

#include <benchmark/benchmark.h>

namespace
{
void setPlain (Radir& radir, const juce::String& parameterID, float plainValue)
{
    auto* parameter = radir.parameters.getParameter (parameterID);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// One full repaint of the sound studio at its design size (992 x 654) with its four plots, on a
// voice whose source plot runs a drum model. Argument 0: nothing changed since the last paint;
// 1: every plot's values changed, so each curve is computed afresh, as while a knob turns.
void studioRepaint (benchmark::State& state)
{
    Radir radir;
    std::unique_ptr<juce::AudioProcessorEditor> window (radir.createEditor());
    auto& content = dynamic_cast<Editor&> (*window).content;
    content.select (1, 0, false);
    setPlain (radir, Radir::id (1, "model"), 1.0f);
    setPlain (radir, Radir::id (1, "filterMode"), 1.0f);
    content.setPage (MainPage::soundStudio);
    content.timerCallback();

    auto& studio = content.soundStudio;
    juce::Image image (juce::Image::ARGB, studio.getWidth(), studio.getHeight(), true);
    const bool changing = state.range (0) != 0;
    int tick = 0;

    for (auto _ : state)
    {
        if (changing)
        {
            const float x = (float) (++tick % 100) / 100.0f;
            setPlain (radir, Radir::id (1, "scan"), x);
            setPlain (radir, Radir::id (1, "decay"), 0.1f + x);
            setPlain (radir, Radir::id (1, "cutoff"), 200.0f + 5000.0f * x);
            content.timerCallback();
        }
        juce::Graphics g (image);
        studio.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
    radir.editorBeingDeleted (window.get());
}
BENCHMARK (studioRepaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
