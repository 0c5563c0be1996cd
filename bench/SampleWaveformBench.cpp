#include "Plugin.h"
#include "panels/SampleWaveform.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
/** One minute of stereo at the given rate: a decaying noise burst, different on each side. */
std::shared_ptr<const DrumSample> minuteOfStereo (double rate)
{
    const int frames = (int) (60.0 * rate);
    juce::AudioBuffer<float> audio (2, frames);
    juce::Random random (7);
    for (int f = 0; f < frames; ++f)
    {
        const float envelope = std::exp (-4.0f * (float) f / (float) frames);
        audio.setSample (0, f, envelope * (random.nextFloat() * 2.0f - 1.0f));
        audio.setSample (1, f, 0.5f * envelope * (random.nextFloat() * 2.0f - 1.0f));
    }
    juce::String error;
    return DrumSample::create (std::move (audio), rate, "minute", error);
}

// One paint of the waveform view at the sample editor's design size (992 x 260) with a minute of
// 48 kHz stereo loaded. The argument is the zoom: 1 shows the whole sample, 16 the deepest view.
// Either way the columns fold the sample's overview, never its frames.
void sampleWaveformPaint (benchmark::State& state)
{
    Radir radir;
    radir.setSample (0, minuteOfStereo (48000.0));
    drumsUI::SampleWaveform view (radir);
    view.setSize (992, 260);
    view.refresh();
    view.setZoom ((double) state.range (0));
    view.viewStart = 0.4;

    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
BENCHMARK (sampleWaveformPaint)->Arg (1)->Arg (16)->Unit (benchmark::kMillisecond);
} // namespace
