/*
 * Checks the clip that patternMidi::build makes from a processor's step pattern: its bytes, notes,
 * routing, name and errors. The tests set parameters through a probe, write learned mappings
 * straight into the processor's midiMap, build the clip, and read it back through an SMF reader or
 * the midicsv tool. Tables of cases share one processor, so each pass goes through reset() before
 * it arranges its own hits and mappings. All expected positions are in ticks at 9600 per quarter,
 * so a 4/4 bar is 38,400 ticks and a sixteenth is 2400.
 */
#include "Plugin.h"
#include "editor/beats/PatternMidi.h"
#include "support/EmptyPattern.h"
#include "support/ParameterProbe.h"
#include "support/SmfReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using smf::Note;

namespace
{
const juce::Identifier kitName { "kitName" };
// Voice numbers, used both for the parameter ids and as indices into Radir::notes.
constexpr int kick1 = 0, snare1 = 1, clap = 2, closedHat = 3, kick2 = 10;

/** The tests' own xorshift32 draw sequence, from the generator's published start values. */
struct Draws
{
    // Both seed and state. It must not start at zero, since xorshift maps zero to zero and every
    // draw would then be the same.
    juce::uint32 x;
    float next()
    {
        // Each shift works on the result of the one before, so the three lines must keep their
        // order to give the same sequence.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Scales by 2^-32. The state is never zero, so a draw is always above 0, and it reaches
        // 1.0 at most, when the largest states round up as floats. With the test "draw > chance
        // skips the hit", chance 0 therefore never plays and chance 1 always does.
        return (float) x * 2.3283064365386962890625e-10f;
    }
};
} // namespace

/** A processor with an empty two-bar pattern of sixteenths, no swing and no humanize. */
class PatternMidiExport : public ::testing::Test
{
protected:
    // Runs before each test and again from reset(). The "resolution" values used here are 0 for 8
    // steps per bar, 1 for 16 and 2 for 32, so this pattern has 32 steps of 2400 ticks.
    void SetUp() override
    {
        switchOffEveryStep (probe);
        probe.set ("bars", 2.0f);
        probe.set ("resolution", 1.0f);
        probe.set ("swing", 0.0f);
        probe.set ("humanize", 0.0f);
        for (int v = 0; v < numVoices; ++v)
        {
            probe.set (Radir::id (v, "mute"), 0.0f);
            probe.set (Radir::id (v, "solo"), 0.0f);
        }
        radir->parameters.state.setProperty (kitName, "INIT", nullptr);
    }

    /** Back to the empty pattern, without learned notes. */
    void reset()
    {
        // SetUp alone writes parameters and the kit name but not midiMap, so mappings from an
        // earlier case would stay without this call. SetUp comes second so that its values are the
        // ones that stand.
        radir->initialisePerformance();
        SetUp();
    }

    // Writes all the step fields these tests use, so nothing is left over from an earlier hit. It
    // also means that a test wanting an accent, a pitch or another chance must set it after this
    // call, or it is overwritten.
    void hit (int voice, int step, float velocity = 0.8f, float gate = 1.0f)
    {
        probe.set (Radir::stepID (voice, step, "on"), 1.0f);
        probe.set (Radir::stepID (voice, step, "vel"), velocity);
        probe.set (Radir::stepID (voice, step, "gate"), gate);
        probe.set (Radir::stepID (voice, step, "prob"), 1.0f);
        probe.set (Radir::stepID (voice, step, "accent"), 0.0f);
        probe.set (Radir::stepID (voice, step, "pitch"), 0.0f);
    }

    /** Maps a note of a channel (1..16) to a learn target, as learning does. */
    void learnNote (int channel, int note, int target) { radir->midiMap[(size_t) ((channel - 1) * 256 + 128 + note)].store (target); }
    // Hit targets are numbered after the learnable parameters, so voice 0 has the index just past
    // the last of them. Small targets such as 3, 5 or 7 in the cases below stand for something
    // other than a voice hit.
    int hitTarget (int voice) const { return (int) radir->learnParameters.size() + voice; }

    /** The exported clip read back with the tests' own reader. */
    std::vector<Note> exportedNotes()
    {
        const auto clip = patternMidi::build (*radir);
        EXPECT_EQ (clip.error, "");
        const auto file = smf::read (clip.data);
        EXPECT_EQ (file.error, "");
        EXPECT_EQ (file.format, 0);
        // A plain check with a return, because the ASSERT macros only work in functions that
        // return void. Going on would index a missing track.
        if (file.trackEvents.size() != 1)
        {
            ADD_FAILURE() << "one track";
            return {};
        }
        const auto notes = smf::notesOf (file.trackEvents[0]);
        // The count the clip reports has to match the notes really in its data.
        EXPECT_EQ ((int) notes.size(), clip.noteCount);
        return notes;
    }

    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    // Declared after radir because its initialiser uses radir->parameters, and members are
    // initialised in the order of their declaration.
    ParameterProbe probe { radir->parameters };
};

TEST_F (PatternMidiExport, oneKickGivesTheExpectedFileByteForByte)
{
    hit (kick1, 0);
    const auto clip = patternMidi::build (*radir);
    ASSERT_EQ (clip.error, "");

    // The track length of 44 is 21 bytes of title event, 8 of time signature, 4 of note-on, 5 of
    // note-off and 6 of end of track. Delta times are variable-length, seven bits per byte: 0x92
    // 0x60 is 18 x 128 + 96 = 2400. The last delta is 74,400, which counts from the note-off and
    // so lands on 76,800, the full two bars, rather than at the last note.
    const juce::uint8 expected[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x25, 0x80,              // format 0, one track, 9600 per quarter
        'M', 'T', 'r', 'k', 0, 0, 0, 44,
        0x00, 0xff, 0x03, 17, 'Z', 'U', 'R', 'E', ' ', 'D', 'R', 'U', 'M', 'S', ' ', '-', ' ', 'I', 'N', 'I', 'T',
        0x00, 0xff, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,                     // 4/4
        0x00, 0x99, 36, 102,                                                // channel 10, note 36, 0.8 x 127
        0x92, 0x60, 0x89, 36, 0,                                            // 2400 ticks later: off
        0x84, 0xc5, 0x20, 0xff, 0x2f, 0x00,                                 // end of track at 76,800
    };
    EXPECT_EQ (clip.data, juce::MemoryBlock (expected, sizeof (expected)));
    EXPECT_EQ (clip.name, "INIT");
    EXPECT_EQ (clip.noteCount, 1);
    EXPECT_EQ (clip.bars, 2);
    EXPECT_FALSE (clip.hasPitch);
}

TEST_F (PatternMidiExport, notesCarryVelocityAccentSwingAndGateAndEndBeforeTheSameNoteAgain)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        std::vector<Note> expected;
    };
    // Expected notes read channel, note, velocity, start, end. Accent: 0.5 x 1.3 x 127 = 82.55,
    // stored as 83, while 0.9 x 1.3 passes 1 and is capped. Swing 0.5 delays step 1 by half a
    // step, from 2400 to 3600; the kick before it stretches to 3600 and the snare still ends at
    // 4800. Gate: 0.25 of a 1200-tick step is 300 ticks, and 0.05 is 60.
    const Case cases[] = {
        { "an accent raises velocity by 1.3, capped at 127; velocity 0 is not exported",
          [this]
          {
              hit (kick1, 0, 0.5f);
              probe.set (Radir::stepID (kick1, 0, "accent"), 1.0f);
              hit (kick1, 4, 0.9f);
              probe.set (Radir::stepID (kick1, 4, "accent"), 1.0f);
              hit (kick1, 8, 0.0f);
          },
          { { 10, 36, 83, 0, 2400 }, { 10, 36, 127, 9600, 12000 } } },
        { "swing moves odd steps late and shortens them",
          [this]
          {
              probe.set ("swing", 0.5f);
              hit (kick1, 0);
              hit (snare1, 1);
          },
          { { 10, 36, 102, 0, 3600 }, { 10, Radir::notes[snare1], 102, 3600, 4800 } } },
        { "a gate shortens the note",
          [this]
          {
              probe.set ("resolution", 2.0f); // 1200 ticks per step
              hit (clap, 2, 0.8f, 0.25f);
              hit (closedHat, 3, 0.8f, 0.05f);
          },
          { { 10, Radir::notes[clap], 102, 2400, 2700 }, { 10, Radir::notes[closedHat], 102, 3600, 3660 } } },
        { "a hit on the last step ends one tick before the clip does",
          [this] { hit (kick2, 31); },
          { { 10, Radir::notes[kick2], 102, 74400, 76799 } } },
        { "eight steps per bar and one bar",
          [this]
          {
              // Steps are now 4800 ticks and the clip is 38,400 long. Step 7 starts at 33,600 and
              // would end at 38,400, so it is held to 38,399; step 8 would be the first of a
              // second bar and is left out.
              probe.set ("resolution", 0.0f);
              probe.set ("bars", 1.0f);
              hit (kick1, 7);
              hit (kick1, 8); // beyond the pattern
          },
          { { 10, 36, 102, 33600, 38399 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reset();
        c.arrange();
        EXPECT_EQ (exportedNotes(), c.expected);
    }
}

TEST_F (PatternMidiExport, eachVoiceGoesToANoteThatPlaysItBackIntoTheInstrument)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        int channel, note;
    };
    const int kick = Radir::notes[kick1];
    // The order of preference the cases pin down: the voice's own note on channel 10 if it is free
    // or already plays this voice, then the same note on channels 1, 2, 3 and so on, and, when it
    // is taken on all sixteen, another note learned for the voice. Each channel has 256 map slots,
    // controllers in the first 128 and notes in the rest, which is why index 9 * 256 + kick is a
    // controller of channel 10.
    const Case cases[] = {
        { "free routes: the drum channel", [] {}, 10, kick },
        { "the note already plays the voice", [this, kick] { learnNote (10, kick, hitTarget (kick1)); }, 10, kick },
        { "a learned controller is no note", [this, kick] { radir->midiMap[(size_t) (9 * 256 + kick)].store (5); }, 10, kick },
        { "the drum channel's note plays something else", [this, kick] { learnNote (10, kick, 5); }, 1, kick },
        { "taken on channels 10, 1 and 2",
          [this, kick]
          {
              for (int channel : { 10, 1, 2 })
                  learnNote (channel, kick, hitTarget (snare1));
          },
          3, kick },
        { "taken everywhere, with a learned note of its own",
          [this, kick]
          {
              for (int channel = 1; channel <= 16; ++channel)
                  learnNote (channel, kick, 7);
              // Written before the channel 4 mapping, so the expected result cannot come from the
              // order of writing.
              learnNote (12, 100, hitTarget (kick1));
              learnNote (4, 80, hitTarget (kick1)); // the first in channel order wins
          },
          4, 80 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reset();
        c.arrange();
        hit (kick1, 0);
        const auto notes = exportedNotes();
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].channel, c.channel);
        EXPECT_EQ (notes[0].note, c.note);
    }
}

TEST_F (PatternMidiExport, chanceAndHumanizeAreOneFixedPassAndMuteAndSoloSkipWithoutChangingIt)
{
    // Chance 0.5 on every hit of three voices, humanize on: the draws run step by step, voice by
    // voice, two humanize draws for every hit that passed its chance, muted or soloed away or not.
    probe.set ("humanize", 1.0f);
    probe.set ("humanizeTime", 0.02f);
    probe.set ("humanizeVelocity", 0.3f);
    probe.set ("bpm", 120.0f);
    for (int step = 0; step < 32; ++step)
        for (int v : { kick1, snare1, closedHat })
        {
            // hit() sets the chance to 1, so the 0.5 has to follow it.
            hit (v, step, 0.8f, 1.0f);
            probe.set (Radir::stepID (v, step, "prob"), 0.5f);
        }

    // 19,200 ticks per second at 120 BPM: the 20 ms limit (384 ticks) is below 0.45 of a step.
    const auto reference = [] (const std::function<bool (int voice)>& exported)
    {
        // Two separate sequences: a hit that fails its chance takes one draw from the first and
        // none from the second.
        Draws chance { 0x5A756E74 }, humanize { 0x68756d61 };
        std::vector<std::pair<int, Note>> hits;
        for (int step = 0; step < 32; ++step)
            for (int v : { kick1, snare1, closedHat })
            {
                if (chance.next() > 0.5f)
                    continue;
                // Two statements rather than one expression, so that the timing draw is sure to
                // come before the velocity draw.
                const double r1 = humanize.next();
                const float r2 = humanize.next();
                // Humanize only delays: a draw of 0.5 gives 192 ticks and the most is 384. The
                // limit is taken as a float and then widened, since 0.02f is not exactly 0.02 and
                // the rounding should see the stored value.
                const int start = step * 2400 + (int) std::llround (r1 * (double) 0.02f * 19200.0);
                // The draw scales velocity by 0.7 to 1.3, so 0.8 becomes 0.56 up to 1.04, which
                // the clamp brings back to 1.
                const float velocity = std::clamp (0.8f * ((2.0f * r2 - 1.0f) * 0.3f + 1.0f), 0.0f, 1.0f);
                // Tested only after the draws are taken, so leaving a voice out does not shift the
                // values that later hits get.
                if (exported (v))
                    hits.push_back ({ v, { 10, Radir::notes[v], (int) std::lround (velocity * 127.0f), start, std::min (start + 2400, 76799) } });
            }
        // In order of start, then voice; each note ends a tick before the same note sounds again.
        std::stable_sort (hits.begin(), hits.end(), [] (const auto& a, const auto& b)
                          { return a.second.start < b.second.start || (a.second.start == b.second.start && a.first < b.first); });
        std::vector<Note> notes;
        for (size_t i = 0; i < hits.size(); ++i)
        {
            auto n = hits[i].second;
            // Only the next hit of the same voice matters, hence the break. For example, a hit at
            // 300 would end at 2700, but if the next one starts at 2500 it ends at 2499. The outer
            // max keeps every note at least one tick long.
            for (size_t k = i + 1; k < hits.size(); ++k)
                if (hits[k].first == hits[i].first)
                {
                    n.end = std::max (std::min (n.end, hits[k].second.start - 1), n.start + 1);
                    break;
                }
            notes.push_back (n);
        }
        return notes;
    };

    const auto all = exportedNotes();
    EXPECT_EQ (all, reference ([] (int) { return true; }));
    // 32 steps of three voices at chance 0.5 make 96 candidates, about 48 of which should pass.
    // The wide bounds catch a chance that is ignored or blocks everything.
    EXPECT_GT (all.size(), 30u);
    EXPECT_LT (all.size(), 66u);
    const auto overlapping = std::count_if (all.begin(), all.end(), [] (const Note& n) { return (n.end - n.start) < 2400; });
    EXPECT_GT (overlapping, 0) << "some delayed hits are cut short by the next one";

    // The same pattern gives the same bytes.
    EXPECT_EQ (patternMidi::build (*radir).data, patternMidi::build (*radir).data);

    probe.set (Radir::id (snare1, "mute"), 1.0f);
    EXPECT_EQ (exportedNotes(), reference ([] (int v) { return v != snare1; }));
    probe.set (Radir::id (snare1, "mute"), 0.0f);

    probe.set (Radir::id (closedHat, "solo"), 1.0f);
    EXPECT_EQ (exportedNotes(), reference ([] (int v) { return v == closedHat; }));
}

TEST_F (PatternMidiExport, failuresNameTheReasonAndWriteNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        juce::String error;
    };
    const juce::String noHits = "No audible hits to export. Add hits or check mute, solo and Chance settings.";
    const Case cases[] = {
        { "an empty pattern", [] {}, noHits },
        { "every voice muted",
          [this]
          {
              hit (kick1, 0);
              hit (snare1, 4);
              for (int v = 0; v < numVoices; ++v)
                  probe.set (Radir::id (v, "mute"), 1.0f);
          },
          noHits },
        { "a soloed voice without hits",
          [this]
          {
              // The kick would be audible by itself; soloing the clap, which has no hits, is what
              // silences it.
              hit (kick1, 0);
              probe.set (Radir::id (clap, "solo"), 1.0f);
          },
          noHits },
        { "chance 0 everywhere",
          [this]
          {
              hit (kick1, 0);
              probe.set (Radir::stepID (kick1, 0, "prob"), 0.0f);
          },
          noHits },
        { "a voice no note can trigger",
          [this]
          {
              // Unlike the routing case where every channel is taken, the voice has no other
              // learned note to fall back on, so the export fails and names the voice.
              hit (kick2, 0);
              for (int channel = 1; channel <= 16; ++channel)
                  learnNote (channel, Radir::notes[kick2], 3);
          },
          "No MIDI note can trigger KICK 2 with the current learned mappings. Remove a conflicting note mapping and try again." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reset();
        c.arrange();
        const auto clip = patternMidi::build (*radir);
        EXPECT_EQ (clip.error, c.error);
        // A failed build must leave no partial data or count beside its error.
        EXPECT_TRUE (clip.data.isEmpty());
        EXPECT_EQ (clip.noteCount, 0);
    }
}

TEST_F (PatternMidiExport, theClipIsNamedAfterTheKitAsALegalFileName)
{
    const struct
    {
        juce::String kit, name;
    } cases[] = {
        { "Dusty: Loop/2?", juce::File::createLegalFileName ("Dusty: Loop/2?") },
        { juce::String::repeatedString ("k", 80), juce::String::repeatedString ("k", 64) },
        { "", "ZURE Beat" },
        { "???", juce::File::createLegalFileName ("???").isEmpty() ? "ZURE Beat" : juce::File::createLegalFileName ("???") },
    };
    // One audible hit is needed, since a pattern without any gives an error and no data to read a
    // title from.
    hit (kick1, 0);
    for (const auto& c : cases)
    {
        radir->parameters.state.setProperty (kitName, c.kit, nullptr);
        const auto clip = patternMidi::build (*radir);
        EXPECT_EQ (clip.name, c.name) << c.kit;
        const auto file = smf::read (clip.data);
        ASSERT_FALSE (file.trackEvents.empty());
        const auto& title = file.trackEvents[0][0];
        ASSERT_TRUE (title.isMeta (3));
        // The title text starts after the first two stored bytes. It carries the cleaned clip
        // name, not the raw kit name.
        EXPECT_EQ (juce::String::fromUTF8 (std::string (title.bytes.begin() + 2, title.bytes.end()).c_str()), "ZURE DRUMS - " + c.name);
    }

    // A missing property has to behave like an empty name.
    radir->parameters.state.removeProperty (kitName, nullptr);
    EXPECT_EQ (patternMidi::build (*radir).name, "ZURE Beat");

    probe.set (Radir::stepID (kick1, 0, "pitch"), 0.5f);
    EXPECT_TRUE (patternMidi::build (*radir).hasPitch);
}

TEST_F (PatternMidiExport, midicsvReadsTheClipAsAFormatZeroFile)
{
    hit (kick1, 0);
    hit (snare1, 4, 0.6f, 0.5f);
    juce::TemporaryFile file (".mid");
    ASSERT_TRUE (file.getFile().replaceWithData (patternMidi::build (*radir).data.getData(), patternMidi::build (*radir).data.getSize()));

    juce::ChildProcess midicsv;
    ASSERT_TRUE (midicsv.start (juce::StringArray { "midicsv", file.getFile().getFullPathName() }))
        << "midicsv is installed by scripts/setup";
    // Reads until the tool has closed its output, so the exit code is asked for after it has done
    // its work.
    const auto text = midicsv.readAllProcessOutput();
    EXPECT_EQ (midicsv.getExitCode(), 0u);

    juce::StringArray lines;
    // The text is trimmed first so that the final newline does not add an empty line to the list.
    lines.addLines (text.trim());
    lines.trim();
    // midicsv counts channels from 0, so 9 is channel 10, and gives the time signature's
    // denominator as a power of two, so 2 means quarters. The snare on step 4 starts at 4 x 2400 =
    // 9600, lasts half a step to 10,800, and has velocity 0.6 x 127 = 76.2, stored as 76.
    const juce::StringArray expected {
        "0, 0, Header, 0, 1, 9600",
        "1, 0, Start_track",
        "1, 0, Title_t, \"ZURE DRUMS - INIT\"",
        "1, 0, Time_signature, 4, 2, 24, 8",
        "1, 0, Note_on_c, 9, 36, 102",
        "1, 2400, Note_off_c, 9, 36, 0",
        "1, 9600, Note_on_c, 9, " + juce::String (Radir::notes[snare1]) + ", 76",
        "1, 10800, Note_off_c, 9, " + juce::String (Radir::notes[snare1]) + ", 0",
        "1, 76800, End_track",
        "0, 0, End_of_file",
    };
    EXPECT_EQ (lines, expected) << text;
}
