#include "engine/voices/KitVoiceSynthesis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <tuple>

namespace
{
/** Every voice's sound row and solo as plain values, read through RawValue as the processor reads
    its parameters: an audible synthesised tone on every voice. */
struct SoundRows
{
    std::atomic<float> sounds[numVoices][numSoundFields] {};
    std::atomic<float> solos[numVoices] {};
    RawValue soundValues[numVoices][numSoundFields] {};
    RawValue soloValues[numVoices] {};
    ChangeCount soundChanges[numVoices] {};

    SoundRows()
    {
        for (int v = 0; v < numVoices; ++v)
        {
            for (int f = 0; f < numSoundFields; ++f)
                soundValues[v][f] = { &sounds[v][f], 0.0f };
            soloValues[v] = { &solos[v], 0.0f };

            sounds[v][sfSynth] = 1.0f;
            sounds[v][sfWave] = 1.0f;
            sounds[v][sfDecay] = 0.5f;
            sounds[v][sfLevel] = 1.0f;
            sounds[v][sfCutoff] = 12000.0f;
            sounds[v][sfDrive] = 1.0f;
        }
    }
};
} // namespace

// A host may prepare again at another rate after the kit played: nothing of the played voices,
// their LFOs or the wavetables they saw may carry over into the new stream.
TEST (KitVoices, prepareLeavesNothingOfAPlayedKit)
{
    SoundRows rows;
    KitVoices voices;
    voices.prepare (48000.0);
    voices.readSounds (rows.soundValues, rows.soloValues, rows.soundChanges);
    BlockVoice blocks[numVoices];
    for (int v = 0; v < numVoices; ++v)
    {
        voices.targetControls (v, false, true);
        voices.trigger (v, 0.9f, 5.0f, 0.5f);
        voices.seeTableGeneration (v, 7);
        blocks[v].synth = true;
        blocks[v].wave = 1;
    }

    for (int i = 0; i < 300; ++i)
        for (int v = 0; v < numVoices; ++v)
            voices.synthesisedOutput (v, blocks[v], voices.controls (v).next());

    for (int v = 0; v < numVoices; ++v)
        ASSERT_NE (voices.voice (v).lastOutput, 0.0f) << "voice " << v << " did not sound";

    voices.prepare (44100.0);
    EXPECT_EQ (voices.sampleRate(), 44100.0);
    EXPECT_EQ (voices.declickSamples(), 88);

    // What a played note leaves in a voice, beside the smoothed pitch.
    const auto played = [] (const DrumVoice& d)
    {
        return std::tuple (d.velocity, d.age, d.phase, d.cycles, d.samplePosition, d.lastOutput, d.lowpassState,
                           d.fadeRemaining, d.restart, d.noiseSeed, d.envelopes[0], d.envelopes[1], d.envelopes[2],
                           d.envelopes[3]);
    };
    const DrumVoice fresh;
    for (int v = 0; v < numVoices; ++v)
    {
        EXPECT_EQ (played (voices.voice (v)), played (fresh)) << "voice " << v;
        EXPECT_TRUE (voices.seeTableGeneration (v, 7)) << "voice " << v << " still knew the table it saw";
    }
}
