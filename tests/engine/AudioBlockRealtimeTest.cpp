/*
 * Counts allocations, frees and locks made inside processBlock while the engine goes through
 * playing, live input, requests, resets, stopping and following a host. guardedBlock prepares the
 * input, runs one block under the guard and adds to totals that are checked once at the end of
 * each test. The peak level is gathered along the way, because zero counts would mean little if
 * the engine had stayed silent.
 */
#include "support/EngineFixture.h"
#include "support/RealtimeGuard.h"

namespace
{
using Midi = std::vector<std::pair<int, juce::MidiMessage>>;

// Pairs of a sample offset within the block and the message that arrives there.
Midi livePlaying()
{
    // Longer than a message holds in place, so that building one would allocate.
    const juce::uint8 sysEx[] = { 0x7e, 0x7f, 0x06, 0x01, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19 };
    return {
        { 3, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100) },
        { 40, juce::MidiMessage::noteOn (10, 38, (juce::uint8) 64) },
        { 41, juce::MidiMessage::noteOn (2, 60, (juce::uint8) 90) },
        { 100, juce::MidiMessage::noteOff (1, 36) },
        { 120, juce::MidiMessage::controllerEvent (1, 7, 90) },
        { 121, juce::MidiMessage::controllerEvent (1, 64, 127) },
        { 122, juce::MidiMessage::pitchWheel (1, 9000) },
        { 123, juce::MidiMessage::createSysExMessage (sysEx, (int) sizeof (sysEx)) },
        { 124, juce::MidiMessage::channelPressureChange (1, 30) },
        { 125, juce::MidiMessage::programChange (1, 5) },
        { 200, juce::MidiMessage::noteOn (1, 42, (juce::uint8) 127) },
        { 9999, juce::MidiMessage::noteOn (1, 46, (juce::uint8) 127) }, // beyond the block
    };
}
} // namespace

/** Runs blocks as a host would, with the guard around processBlock alone: the buffers and the MIDI
    events are prepared outside it. */
class AudioBlockRealtime : public EngineFixture
{
protected:
    void guardedBlock (int numSamples, const Midi& midi = {})
    {
        // The last argument keeps the memory already held when it is large enough. The buffer
        // starts at 4096 samples, the longest block used here.
        buffer.setSize (2, numSamples, false, false, true);
        midiBuffer.clear();
        for (const auto& [at, message] : midi)
            midiBuffer.addEvent (message, at);

        {
            // The inner scope limits the guard to the call. The totals must be read before it
            // closes, and the level is measured after it.
            RealtimeGuard guard;
            radir->processBlock (buffer, midiBuffer);
            allocations += guard.allocations();
            frees += guard.frees();
            locks += guard.locks();
        }
        peak = std::max (peak, buffer.getMagnitude (0, numSamples));
    }

    void runBlocks (int count, int numSamples, bool withMidi)
    {
        // Every third block carries the MIDI events, starting with the first: 34 of 100.
        for (int b = 0; b < count; ++b)
            guardedBlock (numSamples, withMidi && b % 3 == 0 ? livePlaying() : Midi {});
    }

    juce::AudioBuffer<float> buffer { 2, 4096 };
    juce::MidiBuffer midiBuffer;
    std::size_t allocations = 0, frees = 0, locks = 0;
    float peak = 0.0f;
};

TEST_F (AudioBlockRealtime, processBlockNeitherAllocatesNorFreesNorLocks)
{
    // Reserved up front; clear() empties the buffer later but keeps this room.
    midiBuffer.ensureSize (4096);
    for (int step = 0; step < 32; ++step)
    {
        // Voice 0 plays on every fourth step, 8 of the 32, while voice 3 plays on all of them.
        setStep (0, step, step % 4 == 0 ? 1.0f : 0.0f);
        setStep (3, step, 1.0f, 0.6f);
        setStepField (3, step, "prob", 0.6f);
        setStepField (1, step, "accent", 1.0f);
    }
    setStep (1, 4, 1.0f);
    setStep (1, 12, 1.0f);
    set ("bpm", 240.0f);
    set ("swing", 0.4f);
    set ("humanize", 1.0f);
    set ("metronome", 1.0f);
    set ("delay", 0.3f);
    set ("record", 1.0f);
    set ("countIn", 1.0f);
    prepare();

    // Count-in, then playing with live MIDI and pads.
    set ("run", 1.0f);
    // A single block, so that the count-in is seen at its full four beats before it runs down.
    guardedBlock (512);
    EXPECT_EQ (radir->countInBeats.load(), 4);
    // At 240 BPM four beats last one second. At 48 kHz that is 48000 samples, and 100 blocks of
    // 512 make 51200, enough to finish the count-in.
    runBlocks (100, 512, true);
    EXPECT_EQ (radir->countInBeats.load(), 0);

    // Written between blocks, outside the guard: only the engine's reading of these events is
    // measured. The index wraps round the voices.
    for (int i = 0; i < 20; ++i)
    {
        radir->pianoEvents.write (Radir::notes[i % numVoices], 0.7f, true);
        radir->pianoEvents.write (Radir::notes[i % numVoices], 0.0f, false);
    }
    radir->auditionTriggers[5] = 1;
    radir->editAudition = 3 * 256 + 2;
    radir->hearStep = 7;
    radir->triggerStepRequest = true;
    radir->stepCommand = 1;
    radir->stepEntryChanged = true;
    runBlocks (10, 512, true);

    // Pattern changes while playing, resets and all sound off.
    set ("bars", 2.0f);
    runBlocks (20, 256, false);
    set ("resolution", 2.0f);
    // Blocks of a single sample here and of 4096 below cover both ends of the sizes the buffer is
    // made for.
    runBlocks (20, 1, false);
    radir->kitReset = true;
    runBlocks (10, 4096, false);
    radir->transportReset = true;
    ++radir->patternGeneration;
    runBlocks (10, 512, false);
    guardedBlock (512, { { 10, juce::MidiMessage::allSoundOff (1) }, { 20, juce::MidiMessage::allNotesOff (1) } });

    // Stopped: the practice click, step commands and an empty block.
    set ("run", 0.0f);
    runBlocks (20, 512, true);
    radir->stepCommand = -1;
    radir->hearStep = 3;
    // A host may ask for a block without samples; the pending requests are in place when it does.
    guardedBlock (0);
    runBlocks (5, 512, false);

    // Following a host that plays, jumps and stops.
    set ("sync", 1.0f);
    radir->setPlayHead (&playHead);
    playHead.ppq = 0.0;
    playHead.bpm = 133.0;
    playHead.isPlaying = true;
    for (int b = 0; b < 30; ++b)
    {
        // Moves the host by one block's worth of beats: at 48 kHz, 512 * 133 / (48000 * 60) is
        // about 0.024. The 21st block jumps to beat 64 instead.
        playHead.ppq = b == 20 ? 64.0 : *playHead.ppq + 512 * 133.0 / (sampleRate * 60.0);
        guardedBlock (512, b % 4 == 0 ? livePlaying() : Midi {});
    }
    playHead.isPlaying = false;
    runBlocks (5, 512, true);

    EXPECT_GT (peak, 0.01f);
    // Shows that the two voices were really struck during the guarded blocks.
    EXPECT_GT (radir->hitCounters[0].load() + radir->hitCounters[3].load(), 20);
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
    EXPECT_EQ (locks, 0u);
}

TEST_F (AudioBlockRealtime, theEverythingOnKitNeitherAllocatesNorFreesNorLocks)
{
    // Takes a prefix, so the same settings serve each voice and the whole kit.
    const auto everythingOn = [this] (const juce::String& prefix)
    {
        for (const char* mix : { "fxCrush", "fxChorus", "fxPhaser", "fxDelay", "fxReverb", "fxCompressor" })
            set (prefix + mix, 0.5f);
        for (const char* style : { "fxChorusStyle", "fxDelayStyle", "fxReverbStyle" })
            set (prefix + style, 2.0f);
    };
    for (int v = 0; v < numVoices; ++v)
    {
        for (int step = 0; step < 16; ++step)
            setStep (v, step, 1.0f);
        // An empty field name leaves just the voice's prefix.
        everythingOn (Radir::id (v, {}));
        for (const char* lfo : { "mod1", "mod2" })
        {
            // The fourth character tells the two names apart, so "mod1" gets target 1 and "mod2"
            // target 2.
            set (Radir::id (v, juce::String (lfo) + "Target"), lfo[3] == '1' ? 1.0f : 2.0f);
            set (Radir::id (v, juce::String (lfo) + "Depth"), 0.3f);
        }
    }
    everythingOn ("kit_");
    set ("kit_tremolo", 0.4f);
    set ("delay", 0.3f);
    prepare();

    // Playing, then stopped with every tail ringing out.
    set ("run", 1.0f);
    runBlocks (100, 512, false);
    set ("run", 0.0f);
    // The guard stays on after the stop, since effects still have sound to work off then.
    runBlocks (100, 512, false);

    EXPECT_GT (peak, 0.01f);
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
    EXPECT_EQ (locks, 0u);
}
