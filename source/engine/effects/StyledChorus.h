#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/SineBank.h"
#include "engine/dsp/WideVectors.h"
#include "engine/effects/VoiceEffects.h"

/** The styled stereo chorus that replaces a voice's base chorus stage: four (style 1) or eight
    (style 2) voices per channel read one line each, with a tone filter and a saturated feedback.
    prepare allocates; nothing else does. */
class StyledChorus
{
public:
    /** The chorus's own values; the mix, rate and depth come with the base values of each span. */
    struct Settings
    {
        float tone = 0.0f;        // Hz
        float width = 0.0f;
        float centre = 0.0f;      // seconds
        float feedback = 0.0f;
    };

    StyledChorus() noexcept;

    /** Sizes the lines for the rate and empties them; configure before the first span. */
    void prepare (double newSampleRate);

    /** Takes a new style's voice layout and empties the chorus. */
    void setStyle (int newStyle) noexcept;
    int style() const noexcept { return currentStyle; }

    void configure (const Settings& newSettings) noexcept;

    /** Empties the lines, filters and phases. */
    void clear() noexcept;

    /** The chorus over n samples in place, with base values that hold for all of them. */
    void processPlain (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
#if ZURE_WIDE_VECTORS
    /** The same on the processor's 256-bit vectors, to the same bits. */
    [[gnu::target ("avx2")]] void processWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
#else
    void processWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept { processPlain (left, right, n, base); }
#endif

private:
    template <bool wideVectors>
    void span (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
    void layOutVoices() noexcept;
    int voices() const noexcept { return currentStyle == 1 ? 4 : 8; }

    Settings settings;
    int currentStyle = 0;
    double sampleRate = 48000.0;
    float toneCoefficient = 0.0f;
    DelayLine lines[2];
    float toneState[2] {}, feedbackState[2] {};
    double phase = 0.0, step = 0.0;

    // Per channel, eight first and eight second components of the voices' movement, stepped
    // along with the phase.
    SineBank<32> sines;
};
