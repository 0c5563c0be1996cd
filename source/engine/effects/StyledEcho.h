#pragma once

#include "engine/dsp/DelayBank.h"
#include "engine/dsp/Diffuser.h"
#include "engine/dsp/SineBank.h"
#include "engine/dsp/TapCrossfade.h"
#include "engine/effects/VoiceEffects.h"

/** The styled stereo echo that replaces a voice's base delay stage: one line per channel with a
    slow wobble, tone and low-cut filters, ducking under the input and, in style 2, diffusion;
    style 1 shortens the right echo to three quarters. prepare allocates; nothing else does. */
class StyledEcho
{
public:
    /** The echo's own values; the mix, time and feedback come with the base values of each span. */
    struct Settings
    {
        float tone = 0.0f;        // Hz
        float lowCut = 0.0f;      // Hz
        float duck = 0.0f;
        float diffusion = 0.0f;
        float motion = 0.0f;
        bool pingPong = false;
    };

    StyledEcho() noexcept;

    /** Sizes the lines for the rate and empties them; a time change crossfades over fadeLength
        samples. Configure before the first span. */
    void prepare (double newSampleRate, int fadeLength);

    /** Empties the echo and takes the new style. */
    void setStyle (int newStyle) noexcept;
    int style() const noexcept { return currentStyle; }

    void configure (const Settings& newSettings) noexcept;

    /** Empties the lines, diffusers, filters, phase, follower and time crossfade. */
    void clear() noexcept;

    /** The echo over n samples in place, with base values that hold for all of them. */
    void process (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;

private:
    Settings settings;
    int currentStyle = 0;
    double sampleRate = 48000.0;
    float toneCoefficient = 0.0f, lowCutCoefficient = 0.0f;
    float attack = 0.0f, release = 0.0f;
    DelayBank<2> lines; // each channel's line, written together and read side by side
    TapCrossfade fade;
    Diffuser diffusers[2][3];
    float toneState[2] {}, lowCutState[2] {};
    double phase = 0.0;
    float envelope = 0.0f;
    SineBank<2> sines; // the two channels' wobbles
};
