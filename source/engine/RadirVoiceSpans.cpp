#include "engine/RadirBlockVoice.h"
#include "engine/SpanLength.h"
#include "engine/dsp/FastTanh.h"

#include <algorithm>

// Between two samples where control acts, nothing outside a voice changes it: each voice renders
// the whole span in its own loop, adding into the mix in voice order, so that every output sample
// is the same sum in the same order as one voice after another per sample would make it. The
// master stage then runs over the mix.

void Radir::renderSpan (BlockVoice* blockVoices, float* outLeft, float* outRight, int numSamples, float clickLevel) noexcept
{
    for (int from = 0; from < numSamples; from += longestSpan)
    {
        const int n = std::min (longestSpan, numSamples - from);
        float left[longestSpan], right[longestSpan];
        std::fill_n (left, n, 0.0f);
        std::fill_n (right, n, 0.0f);

        for (int v = 0; v < numVoices; ++v)
            renderVoiceSpan (v, blockVoices[v], left, right, n);

        renderMasterSpan (left, right, n, clickLevel, outLeft + from, outRight != nullptr ? outRight + from : nullptr);
    }
}

void Radir::renderMasterSpan (float* mixLeft, float* mixRight, int numSamples, float clickLevel,
                              float* outLeft, float* outRight) noexcept
{
    // Only control starts a click or an output fade: without one at the span's start, the
    // click stays silent and the output passes unfaded, remembered only for a later fade.
    const bool clicks = clickEnvelope > 1e-5;
    const bool fades = outputFadePending || outputFadeRemaining > 0;
    const float silentClick = 0.0f * clickLevel;

    // The delay hears only the mix, and the kit bus only the delay's output, so each can run over
    // the whole span ahead of the stages after it.
    processMasterDelaySpan (mixLeft, mixRight, numSamples);
    kitEffects.processSpan (mixLeft, mixRight, numSamples);

    float left = 0.0f, right = 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        left = mixLeft[i];
        right = mixRight[i];
        addPreview (left, right);

        const float gain = masterGain.getNextValue();
        left *= gain;
        right *= gain;
        fastTanhPair (left, right);

        if (fades)
            applyOutputFade (left, right);

        // The click sits on top of the master stage, at its own level.
        const float click = clicks ? nextClickSample() * clickLevel : silentClick;
        outLeft[i] = left + click;
        if (outRight != nullptr)
            outRight[i] = right + click;
    }

    if (! fades)
    {
        lastOutput[0] = left;
        lastOutput[1] = right;
    }
}
