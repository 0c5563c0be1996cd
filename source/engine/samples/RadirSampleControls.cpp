#include "Plugin.h"

void Radir::readSampleControls (int voice, const DrumSample* sample) noexcept
{
    // Copied only when one of them changed: a silent block would otherwise visit each of these
    // parameters, scattered through memory, twelve times over.
    float* const controls = sampling.controls (voice);
    if (sampling.controlsMoved (voice, parameterChanges.counts (ParameterChangeCounts::samples)[voice]))
    {
        for (int c = 0; c < numSampleFields; ++c)
            controls[c] = load (sampleValues[voice][c]);
        sampling.enableHighQuality (voice, isOn (hqValues[voice]));
    }

    // A voice without a sample keeps its previous trim, and plays nothing.
    if (sample == nullptr)
        return;

    const auto trim = DrumSample::trimFor (sample->frames(), controls[sampleStart], controls[sampleEnd]);
    auto& plan = sampling.plan (voice);
    plan.trim = trim;
    plan.rateRatio = sample->rate / sampleRate;
    plan.fadeInFrames = juce::jmax (sample->rate * controls[sampleFadeIn], 1.0);
    plan.fadeOutFrames = juce::jmax (sample->rate * controls[sampleFadeOut], 1.0);
    plan.normaliser = isOn (controls[sampleNormalize]) && sample->peak > 1e-9f ? (double) sample->peak : 1.0;
    plan.reverse = isOn (controls[sampleReverse]);
    plan.envelope = isOn (controls[sampleEnvelope]);
    plan.filter = isOn (controls[sampleFilter]);
}
