#include "engine/RadirBlockVoice.h"
#include "engine/SpanLength.h"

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
    master.render (
        mixLeft, mixRight, numSamples, clickLevel,
        [this] (float* left, float* right, int n) { effects.kitBus().processSpan (left, right, n); },
        [this] (float& left, float& right) { addPreview (left, right); }, outLeft, outRight);
}
