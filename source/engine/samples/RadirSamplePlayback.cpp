/*
 * Carries the sample voices through an audio block. The shared sets are acquired first, since
 * prepareBlockSamples dereferences what the stores hold, and released once the block is done.
 * Preparation settles each voice's sample, controls and high-quality cache, trading wishes and
 * results with the quality worker. renderSample then produces one stereo frame per call from that
 * plan, advancing the voice's position and envelopes as it goes.
 */
#include "engine/RadirBlockVoice.h"
#include "engine/dsp/Crossfade.h"
#include "engine/voices/KitVoiceSynthesis.h"

#include <cmath>

void Radir::acquireSoundSets() noexcept
{
    acquireVoiceSets();
    qualityWorker.acquire();
}

// Also gives back the preview's packet, which acquirePreviewPacket takes separately from
// acquireSoundSets.
void Radir::releaseSoundSources() noexcept
{
    qualityWorker.release();
    releaseVoiceSets();
    preview.release();
}

void Radir::prepareBlockSamples (BlockVoice* blockVoices) noexcept
{
    const auto& sampleSet = *sampleStore.held();
    const auto& tables = *tableStore.held();

    for (int v = 0; v < numVoices; ++v)
    {
        auto& voice = drumVoices.voice (v);
        auto& block = blockVoices[v];
        block.sample = sampleSet.entries[(size_t) v].get();

        // Asked on both sides of readSampleControls, which refreshes the controls, so that a mode
        // switch shows up as a difference.
        const bool wasEnabled = inSampleMode (v);
        readSampleControls (v, block.sample);
        const bool isEnabled = inSampleMode (v);

        // A new sample, or a switch between synthesis and sample, silences the voice.
        if (sampling.seeGeneration (v, sampleSet.generations[v]) || wasEnabled != isEnabled)
        {
            voice.fadeOut();
            voice.lowpassState = 0.0f;
            voice.filterState[0] = voice.filterState[1] = 0.0;
            sampling.clearRightFilter (v);
        }

        block.table = tables.entries[(size_t) v].get();
        if (drumVoices.seeTableGeneration (v, tables.generations[v]))
            voice.restart = true;
    }

    exchangeHighQuality (blockVoices);
}

void Radir::exchangeHighQuality (const BlockVoice* blockVoices) noexcept
{
    bool anyMissing = false;

    for (int v = 0; v < numVoices; ++v)
    {
        const auto voice = (size_t) v;
        const DrumSample* sample = blockVoices[v].sample;
        pickHighQualityCache (v, sample);

        // The worker prepares a cache whether or not the voice plays its sample right now, and
        // keeps it while the voice still fades out of it.
        qualityWorker.playing[voice].exchange (sample);
        qualityWorker.trims[voice].exchange (sampling.plan (v).trim.word());
        qualityWorker.wanted[voice].exchange (sampling.wantsHighQuality (v, sample) ? 1 : 0);

        anyMissing = anyMissing || sampling.missesHighQuality (v, sample);
    }

    // Offline, a hit must not sound different for a faster or slower worker: the block waits
    // until the worker has built what the voices want, so every bounce plays the caches alike.
    if (anyMissing && isNonRealtime())
    {
        // The set held since the block start predates this pass, so it is acquired anew and every
        // voice picks again.
        qualityWorker.waitForPass();
        qualityWorker.acquire();
        for (int v = 0; v < numVoices; ++v)
            pickHighQualityCache (v, blockVoices[v].sample);
    }

    // Comes last so that it reports the caches picked after a possible wait.
    for (int v = 0; v < numVoices; ++v)
        hqReady[(size_t) v].exchange (sampling.highQualityInUse (v) != nullptr);
}

void Radir::pickHighQualityCache (int v, const DrumSample* sample) noexcept
{
    // The last argument tells whether the voice is silent, which renderSample marks with a
    // velocity of zero.
    sampling.pickHighQualityCache (v, (*qualityWorker.held())[(size_t) v].get(), sample, drumVoices.voice (v).velocity == 0.0f);
}

void Radir::renderSample (int v, const DrumSample* sample, const double* c, float& left, float& right) noexcept
{
    auto& voice = drumVoices.voice (v);
    auto& rightState = sampling.right (v);
    auto& plan = sampling.plan (v);

    float l = 0.0f, r = 0.0f;

    if (sample == nullptr)
        voice.velocity = 0.0f;

    if (voice.velocity != 0.0f)
    {
        const double speed = plan.speed ((double) voice.pitch + c[vcTune]);

        // samplePosition counts source frames from where playback began, in either direction, so
        // one comparison with the length ends both.
        if (voice.samplePosition >= plan.length()
            || (plan.envelope && voice.envelopes[DrumVoice::amplitudeEnvelope] < DrumVoice::endOfNote))
        {
            voice.fadeOut();
        }
        else
        {
            // With a region from 200 to 1000, samplePosition 10 reads frame 210 forward and frame
            // 989 in reverse.
            const double position = plan.reverse ? plan.end() - 1.0 - voice.samplePosition
                                                 : plan.start() + voice.samplePosition;

            sampling.moveHighQualityMix (v, drumVoices.declickSamples());
            const auto frame = sampling.readFrame (v, *sample, position, speed, plan.readSpeed (speed));

            const double fadeInFactor = juce::jmin (voice.samplePosition / plan.fadeInFrames, 1.0);
            // In a region of 1000 frames with a fade of 100, position 949 gives 0.5 and position
            // 999 gives 0. A fractional position beyond 999 turns the factor negative, hence the
            // lower bound of 0 on the gain. Both fade lengths are at least 1, so neither division
            // meets a zero.
            const double fadeOutFactor = juce::jmin ((plan.length() - voice.samplePosition - 1.0) / plan.fadeOutFrames, 1.0);
            double gain = juce::jmax (fadeInFactor * fadeOutFactor, 0.0) / plan.normaliser;
            if (plan.envelope)
                gain *= voice.attackGain (c[vcAttack]) * voice.envelopes[DrumVoice::amplitudeEnvelope];

            float x = frame.left, y = frame.right;
            if (plan.filter)
            {
                const int mode = choiceIndex (drumVoices.snapshot (v)[sfFilterMode], 3);
                const double filterEnvelope = voice.envelopes[DrumVoice::filterEnvelope];
                // Each channel has its own filter state, as their signals differ; the cache is
                // shared, since mode, controls and envelope are the same for both.
                x = drumVoices.filter (mode, x, c, filterEnvelope, { voice.lowpassState, voice.filterState, voice.filterCache });
                y = drumVoices.filter (mode, y, c, filterEnvelope, { rightState.lowpassState, rightState.filterState, voice.filterCache });
            }

            // tanh bends the signal even at a drive of 1 (0.5 becomes about 0.46), so the stage is
            // skipped there.
            if (c[vcDrive] > 1.000001)
            {
                x = libraryTanh ((float) c[vcDrive] * x);
                y = libraryTanh ((float) c[vcDrive] * y);
            }

            // Applied after the drive, so fades, envelope and velocity change the loudness but not
            // the amount of distortion.
            const auto a = (float) (gain * voice.velocity * c[vcLevel] * 0.4);
            l = x * a;
            r = y * a;

            voice.age += 1.0 / sampleRate;
            // Advanced only after the frame is computed, so the first one uses position 0 and
            // undecayed envelopes. The step is in source frames, the envelope factors are per
            // output sample.
            voice.samplePosition += speed;
            voice.envelopes[DrumVoice::amplitudeEnvelope] *= c[vcAmplitudeDecay];
            voice.envelopes[DrumVoice::filterEnvelope] *= c[vcFilterDecay];
        }
    }

    // Reached by silent and just-ended voices too, with l and r at zero, so the declick and the
    // voice's effects keep running after the sample stops.
    drumVoices.declick (v, l, &r, &rightState);

    processVoiceEffects (v, l, r);
    mixVoiceOutput (c, l, r, left, right);
}
