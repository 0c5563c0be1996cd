/*
 * Checks the ring that carries pad and piano key events, first alone and then inside the
 * processor. Writing packs an event into a 64-bit slot stamped with the current epoch, and
 * draining delivers the note-ons of that epoch in order while consuming everything queued.
 * Forgetting raises the epoch, which makes older events stale without touching their slots. An
 * overflow has the same effect on what is queued.
 */
#include "support/EngineFixture.h"

#include "engine/sequencer/ZurePianoEvents.h"

namespace
{
struct Played
{
    int note;
    float velocity;

    bool operator== (const Played& other) const { return note == other.note && velocity == other.velocity; }
};

std::vector<Played> drain (ZurePianoEvents& ring)
{
    std::vector<Played> played;
    ring.drain ([&] (int note, float velocity) { played.push_back ({ note, velocity }); });
    return played;
}
} // namespace

TEST (NoteEventRing, storesNoteVelocityKindAndEpochInOneWord)
{
    ZurePianoEvents ring;
    ring.write (38, 100.0f / 127.0f, true);
    ring.forget();
    ring.write (127, 1.0f, false);

    EXPECT_EQ (ring.writeIndex.load(), 2u);
    // Note in bits 0 to 6, velocity from bit 7, note-on flag in bit 14, epoch from bit 16: 38 +
    // 12800 + 16384 + 65536 = 94758. The second event has no flag and carries epoch 2, because
    // forget() came between the two.
    EXPECT_EQ (ring.events[0], 38u | 100u << 7 | 1u << 14 | (uint64_t) 1 << 16);
    EXPECT_EQ (ring.events[1], 127u | 127u << 7 | (uint64_t) 2 << 16);
}

// The velocity is multiplied by 127, rounded and limited to 1 to 127. 0.05 gives 6.35 and is
// stored as 6; 0 and -1 become 1, so a note-on never has velocity 0.
TEST (NoteEventRing, velocityIsStoredAsOneTo127)
{
    struct Case
    {
        float velocity;
        int stored;
    };
    const Case cases[] = {
        { 0.0f, 1 }, { 1.0f / 127.0f, 1 }, { 1.49f / 127.0f, 1 }, { 2.0f / 127.0f, 2 }, { 0.5f, 64 }, // 63.5: ties to even
        { 0.05f, 6 }, { 100.0f / 127.0f, 100 }, { 1.0f, 127 }, { 1.5f, 127 }, { -1.0f, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.velocity);
        ZurePianoEvents ring;
        ring.write (36, c.velocity, true);
        const auto played = drain (ring);
        ASSERT_EQ (played.size(), 1u);
        EXPECT_EQ (played[0].velocity, (float) c.stored / 127.0f);
    }
}

// Note-offs take up a slot and advance the read index but are not handed to the callback. Note 128
// would not fit into seven bits, so that write leaves the index alone: five calls, four events.
TEST (NoteEventRing, drainsNoteOnsInOrderAndConsumesTheRest)
{
    ZurePianoEvents ring;
    ring.write (36, 1.0f, true);
    ring.write (36, 0.0f, false);
    ring.write (60, 0.5f, true);
    ring.write (128, 1.0f, true); // beyond MIDI: not written
    ring.write (0, 1.0f, true);

    EXPECT_EQ (ring.writeIndex.load(), 4u);
    EXPECT_EQ (drain (ring), (std::vector<Played> { { 36, 1.0f }, { 60, 64.0f / 127.0f }, { 0, 1.0f } }));
    EXPECT_EQ (ring.readIndex.load(), 4u);
    EXPECT_TRUE (drain (ring).empty());
}

TEST (NoteEventRing, forgettingDropsWhatIsQueuedButNotWhatComesAfter)
{
    ZurePianoEvents ring;
    ring.write (36, 1.0f, true);
    ring.write (38, 1.0f, true);
    ring.forget();
    ring.write (42, 1.0f, true);
    EXPECT_EQ (drain (ring), (std::vector<Played> { { 42, 1.0f } }));
}

// One slot always stays free, since equal indices mean an empty ring. 255 events fit; the next
// write is not stored and also drops those already queued.
TEST (NoteEventRing, aFullRingForgetsEverythingAndThenWorksOn)
{
    ZurePianoEvents ring;
    for (int i = 0; i < 255; ++i)
        ring.write (i % 128, 1.0f, true);
    EXPECT_EQ (ring.writeIndex.load(), 255u);

    ring.write (36, 1.0f, true); // the 256th
    EXPECT_EQ (ring.writeIndex.load(), 255u);
    EXPECT_TRUE (drain (ring).empty());

    // Wrapping round the end of the slots.
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 200; ++i)
            ring.write (i % 128, 1.0f, true);
        // Draining in every round is needed, because two rounds of 200 would overflow the ring.
        EXPECT_EQ (drain (ring).size(), 200u);
    }
}

TEST (NoteEventRing, slotsKeepTheWholeEpochAndTheIndicesWrapAroundTheEnd)
{
    // The epoch sits above bit 16 of a 64-bit slot: even the largest neither spills into the note
    // bits nor is cut short, and forgetting at the top wraps it to 0 without replaying old events.
    const uint32_t epochs[] = { 1u, 0xffffu, 0x10000u, 0x7fffffffu, 0xfffffffeu, 0xffffffffu };
    for (const auto epoch : epochs)
    {
        SCOPED_TRACE (epoch);
        ZurePianoEvents ring;
        ring.epoch = epoch;
        // With both indices on the last slot the ring is empty, the first write fills that slot
        // and the second lands in slot 0.
        ring.writeIndex = ZurePianoEvents::size - 1;
        ring.readIndex = ZurePianoEvents::size - 1;

        ring.write (127, 1.0f, true);
        ring.write (36, 0.5f, true);
        EXPECT_EQ (ring.writeIndex.load(), 1u);
        EXPECT_EQ (ring.events[ZurePianoEvents::size - 1], 127u + 127u * 128u + 16384u + (uint64_t) epoch * 65536u);
        EXPECT_EQ (ring.events[0], 36u + 64u * 128u + 16384u + (uint64_t) epoch * 65536u);
        EXPECT_EQ (drain (ring), (std::vector<Played> { { 127, 1.0f }, { 36, 64.0f / 127.0f } }));
        EXPECT_EQ (ring.readIndex.load(), 1u);

        ring.write (38, 1.0f, true);
        ring.forget();
        ring.write (42, 1.0f, true);
        EXPECT_EQ (ring.epoch.load(), epoch + 1u);
        // Slot 1 holds note 38 with the old epoch and slot 2 holds note 42. For 0xffffffff the sum
        // wraps to 0, and the cast keeps the expected value within 32 bits as well.
        EXPECT_EQ (ring.events[2] >> 16, (uint64_t) (uint32_t) (epoch + 1u));
        EXPECT_EQ (drain (ring), (std::vector<Played> { { 42, 1.0f } }));
    }
}

//==============================================================================
/** The ring as the processor drains it: pads and piano keys played at the start of the next block. */
class NoteEventDrain : public EngineFixture
{
protected:
    // Summed over all voices, so a hit on the wrong voice shows up too.
    int totalHits() const
    {
        int total = 0;
        for (const auto& counter : radir->hitCounters)
            total += counter.load();
        return total;
    }
};

TEST_F (NoteEventDrain, aPadPressPlaysItsVoiceOnceAtThePadVelocity)
{
    // A pad press is a note-on followed by a note-off. The velocity 0.6 × 127 = 76.2 is stored as
    // 76.
    radir->pianoEvents.write (Radir::notes[0], 0.6f, true);
    radir->pianoEvents.write (Radir::notes[0], 1.0f / 127.0f, false);
    render (16, 16);
    EXPECT_EQ (radir->hitCounters[0].load(), 1);
    EXPECT_EQ (totalHits(), 1);
    EXPECT_EQ (radir->kitVoices().voice (0).velocity, 76.0f / 127.0f);

    render (16, 16);
    EXPECT_EQ (totalHits(), 1);
}

TEST_F (NoteEventDrain, everyVoiceAnswersItsDefaultNoteAndOtherNotesAreSilent)
{
    // All 128 notes fit into the ring at once, so none is lost to an overflow.
    for (int note = 0; note < 128; ++note)
        radir->pianoEvents.write (note, 1.0f, true);
    render (16, 16);
    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ (radir->hitCounters[(size_t) v].load(), 1) << v;
    EXPECT_EQ (totalHits(), numVoices);

    radir->pianoEvents.write (60, 1.0f, true);
    render (16, 16);
    EXPECT_EQ (totalHits(), numVoices);
}

TEST_F (NoteEventDrain, twoPadPressesInOneBlockSoundTogetherAtItsStart)
{
    soloShortVoice (0);
    // Voice 1 needs a level again after the solo, or the common onset would say nothing about it.
    set (Radir::id (1, "level"), 0.75f);
    prepare();
    render (100, 100);

    radir->pianoEvents.write (Radir::notes[0], 1.0f, true);
    radir->pianoEvents.write (Radir::notes[0], 1.0f / 127.0f, false);
    radir->pianoEvents.write (Radir::notes[1], 1.0f, true);
    radir->pianoEvents.write (Radir::notes[1], 1.0f / 127.0f, false);

    const auto together = render (512, 512);
    EXPECT_EQ (together.onsets(), (std::vector<int> { 1 }));
    EXPECT_EQ (radir->hitCounters[0].load(), 1);
    EXPECT_EQ (radir->hitCounters[1].load(), 1);
    EXPECT_EQ (radir->kitVoices().voice (0).age, radir->kitVoices().voice (1).age) << "started at the same sample";
}

TEST_F (NoteEventDrain, forgottenAndOverflowingEventsAreNotPlayed)
{
    radir->pianoEvents.write (Radir::notes[0], 1.0f, true);
    radir->pianoEvents.write (Radir::notes[1], 1.0f, true);
    radir->pianoEvents.forget(); // the pad panel was hidden
    render (16, 16);
    EXPECT_EQ (totalHits(), 0);

    // The last of the 256 writes overflows, so the expected count is 0 and not 255.
    for (int i = 0; i < 256; ++i)
        radir->pianoEvents.write (Radir::notes[i % numVoices], 1.0f, true);
    render (16, 16);
    EXPECT_EQ (totalHits(), 0);

    // An overflow must not leave the ring blocked: the next press sounds.
    radir->pianoEvents.write (Radir::notes[2], 1.0f, true);
    render (16, 16);
    EXPECT_EQ (totalHits(), 1);
}
