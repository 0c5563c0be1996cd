#pragma once

#include "engine/dsp/FastTanh.h"
#include "engine/dsp/LinearRamp.h"
#include "engine/master/MasterDelay.h"
#include "engine/master/MetronomeClick.h"
#include "engine/master/OutputFade.h"

#include <cstdint>

/** What the summed voices pass through on their way out: the master delay, the kit bus (which the
    caller runs), the master gain into a soft clip, the output's fade after a reset, and the click
    on top at its own level. Audio thread only (prepare while no block runs). */
class MasterStage
{
public:
    /** Sizes the delay for the rate (allocates), empties it, silences the click, forgets the last
        output and snaps the gain and the delay to the values given. */
    void prepare (double sampleRate, int declickSamples, float gain, float send, float feedback, double bpm);

    /** The engine reset: the delay's lines count as empty, and the output fades from where it
        was, so that neither a new kit nor a stop or restart clicks. */
    void reset() noexcept
    {
        delay.reset();
        fade.start();
    }

    /** The block's gain, delay send and feedback, and the delay's time at the tempo. */
    void setTargets (float gain, float send, float feedback, double tempo) noexcept
    {
        gainRamp.setTargetValue (gain);
        delay.setTargets (send, feedback, tempo);
    }

    void startClick (std::int64_t beat) noexcept { click.start (beat); }
    void stopClick() noexcept { click.stop(); }

    /** Everything stops at once: no output fade either. */
    void cancelOutputFade() noexcept { fade.cancel(); }

    /** Nothing rings, fades, ramps or echoes, and the last output was silence. */
    bool isSilent() const noexcept
    {
        return ! click.rings() && fade.isSilent() && ! gainRamp.isSmoothing() && delay.isAsleep();
    }

    /** Moves on through a block of silence. */
    void skipSilence (std::uint64_t numSamples) noexcept { delay.skip (numSamples); }

    /** The master delay sleeps on empty lines. */
    bool delayIsAsleep() const noexcept { return delay.isAsleep(); }

    /** The stage over the summed voices, into the output (outRight null for mono); the mix is the
        delay's to overwrite. kitBus (left, right, numSamples) runs the kit bus over the delayed
        mix in place, addPreview (left, right) adds the audition to one sample. */
    template <typename KitBus, typename AddPreview>
    void render (float* mixLeft, float* mixRight, int numSamples, float clickLevel, KitBus&& kitBus,
                 AddPreview&& addPreview, float* outLeft, float* outRight) noexcept
    {
        // Only control starts a click or an output fade: without one at the span's start, the
        // click stays silent and the output passes unfaded, remembered only for a later fade.
        const bool clicks = click.rings();
        const bool fades = fade.isActive();
        const float silentClick = 0.0f * clickLevel;

        // The delay hears only the mix, and the kit bus only the delay's output, so each can run
        // over the whole span ahead of the stages after it.
        delay.processSpan (mixLeft, mixRight, numSamples);
        kitBus (mixLeft, mixRight, numSamples);

        float left = 0.0f, right = 0.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            left = mixLeft[i];
            right = mixRight[i];
            addPreview (left, right);

            const float gain = gainRamp.getNextValue();
            left *= gain;
            right *= gain;
            fastTanhPair (left, right);

            if (fades)
                fade.apply (left, right);

            // The click sits on top of the master stage, at its own level.
            const float clickSample = clicks ? click.next() * clickLevel : silentClick;
            outLeft[i] = left + clickSample;
            if (outRight != nullptr)
                outRight[i] = right + clickSample;
        }

        if (! fades)
            fade.remember (left, right);
    }

private:
    LinearRamp<float> gainRamp;
    MasterDelay delay;
    MetronomeClick click;
    OutputFade fade;
};
