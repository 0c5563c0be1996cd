/*
 * Runs the whole processor for 400 blocks while a guard counts allocations, frees and locks made
 * during processing and triggering. The voices are first spread over the sound settings by their
 * index, then rewritten every 50 blocks. MIDI notes and direct triggers strike them meanwhile. The
 * counts are summed over all blocks and judged at the end, together with proof that sound came
 * out.
 */
#include "support/RealtimeGuard.h"
#include "support/VoiceFixture.h"

#include <cmath>

// Every source, wave, model, filter mode and LFO target and shape sounds at once, voices are hit,
// choked, retriggered and restarted, and the audio thread still never allocates, frees or locks.
using VoiceRealtime = VoiceFixture;

TEST_F (VoiceRealtime, everySourceAndLfoTargetRunsWithoutAllocationOrLock)
{
    for (int v = 0; v < numVoices; ++v)
    {
        const bool synth = v < 5;
        // The remainders spread the choices over the voices. The two LFO targets lie three apart
        // in a cycle of six, so one voice never has both on the same target: voice 0 gets 1 and 4,
        // voice 4 gets 5 and 2.
        setVoice (v, { { "synth", synth ? 1.0f : 0.0f }, { "wave", (float) (v % 5) }, { "model", (float) (v % 5) },
                       { "filterMode", (float) (v % 4) }, { "resonance", 0.7f }, { "filterEnv", v % 2 ? 0.6f : -0.4f },
                       { "noiseMix", 0.2f }, { "drive", 3.0f }, { "fold", 0.4f }, { "sweep", 0.5f }, { "scan", 0.3f },
                       { "decay", 0.3f }, { "pan", -0.8f + 0.15f * v },
                       { "mod1Target", (float) (1 + v % 6) }, { "mod1Shape", (float) (v % 5) }, { "mod1Depth", 0.6f },
                       { "mod1Sync", (float) (v % 2) }, { "mod1Rate", 7.0f },
                       { "mod2Target", (float) (1 + (v + 3) % 6) }, { "mod2Shape", (float) ((v + 2) % 5) },
                       { "mod2Depth", -0.5f }, { "mod2Sync", 0.0f }, { "mod2Rate", 13.0f } });
        // Voice 0 fills every step, voice 1 every second and voice 2 every third, so hits coincide
        // on some steps and stand alone on others.
        for (int step = 0; step < 16; step += 1 + v % 3)
            setStep (v, step, 1.0f);
    }
    set ("run", 1.0f);
    set ("bpm", 180.0f);
    settle();

    const int blockSize = 256;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Reserved up front; clearing the buffer later keeps this storage.
    midi.ensureSize (4096);

    std::size_t allocations = 0, frees = 0, locks = 0;
    float peak = 0.0f;
    for (int block = 0; block < 400; ++block)
    {
        // Parameter writes and MIDI set-up belong to other threads; only the block itself is watched.
        if (block % 50 == 25)
            for (int v = 0; v < numVoices; ++v)
            {
                // This runs at blocks 25, 75 and so on to 375. There block / 50 counts 0 to 7, so
                // a voice's synth flag flips at each rewrite.
                setVoice (v, { { "wave", (float) ((v + block) % 5) }, { "filterMode", (float) ((v + block) % 4) },
                               { "model", (float) ((v + block) % 5) }, { "mod1Target", (float) (1 + (v + block) % 6) },
                               { "mod2Shape", (float) ((v + block) % 5) }, { "synth", (block / 50 + v) % 2 ? 1.0f : 0.0f } });
            }
        midi.clear();
        // The remainder keeps the offset inside the block: block 300 places its note at sample 44.
        midi.addEvent (juce::MidiMessage::noteOn (1, Radir::notes[block % numVoices], (juce::uint8) 90), block % blockSize);
        midi.addEvent (juce::MidiMessage::noteOn (1, Radir::notes[3], (juce::uint8) 60), (block * 7) % blockSize);

        // Created after the MIDI events are added, so only the calls below are counted.
        RealtimeGuard guard;
        radir->processBlock (buffer, midi);
        radir->trigger (block % numVoices, 0.7f, (float) (block % 25) - 12.0f, 0.5f);
        radir->trigger (4, block % 3 == 0 ? 0.0f : 1.0f, 0.0f, 1.0f);
        radir->trigger (3, 0.0f, 0.0f, 1.0f);
        // The counts are copied before the peak scan and the expectations, which therefore cannot
        // add to them.
        allocations += guard.allocations();
        frees += guard.frees();
        locks += guard.locks();

        for (int i = 0; i < blockSize; ++i)
            peak = std::fmax (peak, std::abs (buffer.getSample (0, i)));
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
    EXPECT_EQ (locks, 0u);
    // Zero counts would prove little if the voices had stayed silent.
    EXPECT_GT (peak, 0.01f);
    for (int v = 0; v < numVoices; ++v)
        EXPECT_GT (radir->hitCounters[(size_t) v].load(), 0) << "voice " << v;
}
