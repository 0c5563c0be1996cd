/*
 * Checks how a roll picks its samples: which library entries suit a voice, how the seed decides
 * among them, and which limits turn a file away. RollLibrary writes real audio files and a
 * catalogue, reads them into a library, and calls Worker::prepare directly on the test's thread,
 * so that picks can be compared with a model of the draw order. The last test runs the worker as a
 * thread, which finds its library through an environment variable and raises a flag when its
 * result may be taken.
 */
#include "content/dice/SoundDiceWorker.h"

#include "support/DestroyPromptly.h"
#include "support/Eventually.h"
#include "support/TestAudioFiles.h"
#include "support/TestCatalogues.h"
#include "support/TestSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

using soundDice::Worker;
using testAudio::Format;

namespace
{
// Fills in only the category and the duration, which is enough for the suitability cases below.
SampleLibrary::Entry entry (const char* category, double duration)
{
    SampleLibrary::Entry e;
    e.category = category;
    e.duration = duration;
    return e;
}

/** A sample library of real audio files, written by the test. */
struct RollLibrary : ::testing::Test
{
    testAudio::Folder folder;
    juce::StringArray records;
    SampleLibrary library;

    /** A short, distinct, audible file listed under the category. */
    void add (const juce::String& file, const juce::String& category, double duration = 0.25,
              int channels = 1, int frames = 4000, double rate = 16000.0, float amplitude = 0.5f)
    {
        folder.file ("Pack").createDirectory();
        // The third argument grows with each record, so no two files added by a test hold the same
        // wave unless their amplitude is zero.
        const auto audio = testAudio::sine (channels, frames, 0.01 + 0.001 * records.size(), amplitude);
        // The very long files are written with 8 bits to halve their size on disk; the sample
        // budget counts four bytes per value whatever the file holds.
        ASSERT_TRUE (testAudio::write (folder.file ("Pack/" + file), audio, rate, Format::wav, frames > 100000 ? 8 : 16));
        // The listed duration is the caller's figure and not measured from the audio, so a test
        // can make the catalogue disagree with the file.
        records.add (testCatalogues::record (file, file.upToLastOccurrenceOf (".", false, false), duration,
                                             "\"category\": " + testCatalogues::quoted (category)));
    }

    void read()
    {
        // The catalogue is written only here, so every add must come before this call.
        testCatalogues::write (folder.file ("Pack"), records);
        library.readRoots ({ folder.root }, ZureFactoryNames::builtIn());
    }

    soundDice::Prepared roll (juce::int64 seed, const soundDice::Samples& current = {})
    {
        return Worker::prepare (library, current, seed, [] { return false; });
    }

    static juce::String nameOf (const std::shared_ptr<const DrumSample>& sample)
    {
        // The dash stands for no sample and matches the filler in the expected picks.
        return sample == nullptr ? juce::String ("-") : sample->name;
    }
};
} // namespace

TEST (SoundDice, theSeedGoesThroughSplitMix64)
{
    // The first outputs of the published SplitMix64 reference for these states.
    EXPECT_EQ (soundDice::splitMix64 (1234567), 6457827717110365317ull);
    EXPECT_EQ (soundDice::splitMix64 (0), 16294208416658607535ull);
    EXPECT_EQ (soundDice::splitMix64 (~0ull), 16490336266968443936ull);

    auto fromSeed = soundDice::randomFor (-1);
    // The number is above the largest signed 64-bit value; the cast keeps its bits, as the
    // generator takes a signed seed. It is the mixer's output for ~0, which is the seed -1 seen as
    // unsigned.
    juce::Random expected ((juce::int64) 16490336266968443936ull);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (fromSeed.nextInt(), expected.nextInt());
}

TEST (SoundDice, theDiceFaceReadsTheSeedAsUnsigned)
{
    EXPECT_EQ (soundDice::diceFace (-1), 4); // 18446744073709551615 mod 6 = 3
    EXPECT_EQ (soundDice::diceFace (std::numeric_limits<juce::int64>::min()), 3); // 2^63 mod 6 = 2
    EXPECT_EQ (soundDice::diceFace (0), 1);
    // 11 mod 6 is 5, and faces count from 1, so this is the highest face.
    EXPECT_EQ (soundDice::diceFace (11), 6);
}

TEST (SoundDice, eachVoiceTakesItsOwnCategoriesOfShortSounds)
{
    struct Case
    {
        int voice;
        const char* category;
        double duration;
        bool suitable;
    };
    // A category must match as a whole, ignoring case: "kick" fits and "Kicks" does not. Six
    // seconds is still allowed and 6.01 is not, while "Texture and FX" passes at 2 seconds and
    // fails at 2.5. Durations that are zero, negative, NaN or infinite fail, as do voices -1 and
    // 12, and voice 11 is refused even a kick.
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    const Case cases[] {
        { 0, "Kick", 0.5, true },           { 10, "kick", 0.5, true },           { 11, "Kick", 0.5, false },
        { 1, "Snare", 0.5, true },          { 8, "Snare and Clap", 0.5, true },  { 2, "Snare and Clap", 0.5, false },
        { 2, "CLAP", 0.5, true },           { 3, "Closed Hat", 0.5, true },      { 4, "Closed Hat", 0.5, false },
        { 4, "Open Hat", 0.5, true },       { 3, "Open Hat", 0.5, false },       { 5, "Tom", 0.5, true },
        { 6, "tom", 0.5, true },            { 9, "Tom", 0.5, true },             { 7, "Percussion", 0.5, true },
        { 7, "Rim", 0.5, true },            { 7, "Shaker and Tambourine", 0.5, true },
        { 7, "Texture and FX", 2.0, true }, { 7, "Texture and FX", 2.5, false }, { 0, "Percussion", 0.5, false },
        { 0, "Kick", 6.0, true },           { 0, "Kick", 6.01, false },          { 0, "Kick", 0.0, false },
        { 0, "Kick", -1.0, false },         { 0, "Kick", nan, false },           { 0, "Kick", infinity, false },
        { 12, "Kick", 0.5, false },         { -1, "Kick", 0.5, false },          { 0, "Kicks", 0.5, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (soundDice::suitable (c.voice, entry (c.category, c.duration)), c.suitable)
            << "voice " << c.voice << ", " << c.category << ", " << c.duration << " s";
}

TEST_F (RollLibrary, aSeedGivesThePicksOfItsDrawOrderOnEveryRun)
{
    for (const char* kick : { "kick a.wav", "kick b.wav", "kick c.wav" })
        add (kick, "Kick");
    add ("snare a.wav", "Snare");
    add ("snare b.wav", "Snare");
    add ("snare clap.wav", "Snare and Clap");
    add ("clap a.wav", "Clap");
    add ("clap b.wav", "Clap");
    add ("closed a.wav", "Closed Hat");
    add ("open a.wav", "Open Hat");
    add ("open b.wav", "Open Hat");
    add ("tom a.wav", "Tom");
    add ("tom b.wav", "Tom");
    add ("perc a.wav", "Percussion");
    add ("rim a.wav", "Rim");
    read();
    ASSERT_EQ (library.entries.size(), 15u);

    for (const juce::int64 seed : { (juce::int64) 0, (juce::int64) 1, (juce::int64) -1, (juce::int64) 0x123456789abcdefll })
    {
        SCOPED_TRACE (seed);

        // Every file here decodes, so an attempt fails only on a sound another voice already took.
        std::array<juce::String, numVoices> expected;
        expected.fill ("-");
        auto random = juce::Random ((juce::int64) soundDice::splitMix64 ((juce::uint64) seed));
        std::set<int> taken;
        // The order in which voices draw, which is not their index order. Voice 9 draws for all
        // three toms, and voice 11 is left out because it gets no sample.
        for (const int voice : { 0, 10, 1, 8, 2, 3, 4, 9, 7 })
        {
            // Built in library order for each voice, including sounds already taken; leaving those
            // out here would change the range of the draw and with it every later pick.
            std::vector<int> candidates;
            for (int i = 0; i < (int) library.entries.size(); ++i)
                if (soundDice::suitable (voice, library.entries[(size_t) i]))
                    candidates.push_back (i);

            for (int attempt = 0; attempt < 31 && ! candidates.empty(); ++attempt)
            {
                // The draw happens even with one candidate left, and a pick that turns out to be
                // taken has used its draw all the same.
                const int k = random.nextInt ((int) candidates.size());
                const int pick = candidates[(size_t) k];
                // Erasing keeps the others in order. Moving the last candidate into the gap would
                // be quicker but would give different picks for the same seed.
                candidates.erase (candidates.begin() + k);
                if (taken.insert (pick).second)
                {
                    expected[(size_t) voice] = library.entries[(size_t) pick].file.getFileName();
                    break;
                }
            }
        }
        expected[5] = expected[6] = expected[9];

        const auto first = roll (seed);
        const auto second = roll (seed);
        EXPECT_EQ (first.seed, seed);
        for (int v = 0; v < numVoices; ++v)
        {
            EXPECT_EQ (nameOf (first.samples[(size_t) v]), expected[(size_t) v]) << "voice " << v;
            EXPECT_EQ (nameOf (second.samples[(size_t) v]), expected[(size_t) v]) << "voice " << v;
        }

        // Compares pointers: the toms share one sample object and not three copies of the same
        // file.
        EXPECT_EQ (first.samples[5], first.samples[9]);
        EXPECT_EQ (first.samples[6], first.samples[9]);
        EXPECT_EQ (first.samples[11], nullptr);
    }
}

TEST_F (RollLibrary, oneTomSoundServesAllThreeTomsAndTheSubKickNeverGetsASample)
{
    add ("tom.wav", "Tom");
    add ("kick.wav", "Kick");
    read();

    const auto prepared = roll (7);
    ASSERT_NE (prepared.samples[9], nullptr);
    EXPECT_EQ (prepared.samples[9]->name, "tom.wav");
    EXPECT_EQ (prepared.samples[5], prepared.samples[9]);
    EXPECT_EQ (prepared.samples[6], prepared.samples[9]);
    EXPECT_EQ (prepared.samples[11], nullptr);

    // The one kick goes to one kick voice only: a sound is used once per roll.
    EXPECT_NE ((prepared.samples[0] == nullptr), (prepared.samples[10] == nullptr));
}

TEST_F (RollLibrary, theVoicesOwnSoundIsAvoidedUnlessItIsTheLastCandidate)
{
    add ("kick a.wav", "Kick");
    add ("kick b.wav", "Kick");
    add ("snare a.wav", "Snare");
    read();

    soundDice::Samples current {};
    juce::String error;
    // Imported by the test itself, so the roll has to know the voice's own sound by something
    // other than its pointer.
    current[0] = DrumSample::import (folder.file ("Pack/kick a.wav"), DrumSample::keepName, error);
    current[1] = DrumSample::import (folder.file ("Pack/snare a.wav"), DrumSample::keepName, error);
    ASSERT_NE (current[0], nullptr);

    // Picking blindly between two kicks would avoid the current one half the time; passing all
    // sixteen seeds that way has a chance of 1 in 65,536.
    for (juce::int64 seed = 0; seed < 16; ++seed)
    {
        const auto prepared = roll (seed, current);
        EXPECT_EQ (nameOf (prepared.samples[0]), "kick b.wav") << "seed " << seed;
        // Voice 0 has taken the other kick by now, and voice 10 has no sound of its own to avoid.
        EXPECT_EQ (nameOf (prepared.samples[10]), "kick a.wav") << "seed " << seed;
        EXPECT_EQ (nameOf (prepared.samples[1]), "snare a.wav") << "the only snare, though it is the current one";
    }
}

TEST_F (RollLibrary, filesThatBreakTheLimitsOrAreSilentAreNeverChosen)
{
    // 48001 frames at 8000 Hz last 6.000125 seconds, one frame too many, though the catalogue
    // lists half a second.
    add ("long kick.wav", "Kick", 0.5, 1, 48001, 8000.0);             // above 6 seconds, whatever the catalogue says
    add ("silent snare.wav", "Snare", 0.5, 1, 4000, 16000.0, 0.0f);
    add ("three channels.wav", "Clap", 0.5, 3, 4000, 16000.0);
    add ("listed long.wav", "Open Hat", 6.5);                          // short, but listed as long
    add ("fine.wav", "Closed Hat");
    // Listed by hand without add, since its content is text: the entry suits the toms and fails
    // only when the file is decoded.
    records.add (testCatalogues::record ("not audio.wav", "not audio", 0.5, "\"category\": \"Tom\""));
    folder.file ("Pack/not audio.wav").replaceWithText ("this is text");
    read();

    const auto prepared = roll (3);
    for (const int v : { 0, 10, 1, 8, 2, 4, 9 })
        EXPECT_EQ (prepared.samples[(size_t) v], nullptr) << "voice " << v;
    EXPECT_EQ (nameOf (prepared.samples[3]), "fine.wav");
}

TEST_F (RollLibrary, aSampleMayHoldUpTo2097152ChannelSamples)
{
    // Stereo at 192 kHz: the largest sample is 1,048,576 frames, about 5.5 seconds.
    add ("largest.wav", "Open Hat", 5.5, 2, 1048576, 192000.0);
    // Two channels of 1,048,577 frames make 2,097,154 values, two over the limit. The sound lasts
    // about 5.46 seconds, so it is the size and not the duration that rules it out.
    add ("one frame more.wav", "Closed Hat", 5.5, 2, 1048577, 192000.0);
    read();

    const auto prepared = roll (4);
    EXPECT_EQ (nameOf (prepared.samples[4]), "largest.wav");
    EXPECT_EQ (prepared.samples[3], nullptr);
}

TEST_F (RollLibrary, theRollStaysWithinItsByteBudget)
{
    // Four of the largest samples fill the 32 MiB budget exactly; nothing fits after them.
    for (const char* name : { "k1.wav", "k2.wav" })
        add (name, "Kick", 5.5, 2, 1048576, 192000.0);
    for (const char* name : { "s1.wav", "s2.wav" })
        add (name, "Snare", 5.5, 2, 1048576, 192000.0);
    // Only 4000 frames in one channel, or 16,000 bytes, yet it must be refused: the kick and snare
    // voices draw before the clap and leave nothing over.
    add ("clap.wav", "Clap");
    read();

    const auto prepared = roll (11);
    juce::int64 bytes = 0;
    for (const int v : { 0, 10, 1, 8 })
    {
        ASSERT_NE (prepared.samples[(size_t) v], nullptr) << "voice " << v;
        // Each sample weighs 2 x 1,048,576 x 4 = 8,388,608 bytes, and four of them 33,554,432. The
        // cast comes first so that the product is formed in 64 bits.
        bytes += (juce::int64) prepared.samples[(size_t) v]->channels() * prepared.samples[(size_t) v]->frames() * 4;
    }
    EXPECT_EQ (bytes, soundDice::budgetBytes);
    EXPECT_EQ (prepared.samples[2], nullptr) << "the budget is spent";
}

TEST_F (RollLibrary, aStopRequestEndsTheRollWithWhatItHas)
{
    add ("kick.wav", "Kick");
    add ("snare.wav", "Snare");
    add ("tom.wav", "Tom");
    read();

    const auto stopped = Worker::prepare (library, {}, 5, [] { return true; });
    // A stopped roll still carries its seed, even when no voice was reached.
    EXPECT_EQ (stopped.seed, 5);
    for (const auto& sample : stopped.samples)
        EXPECT_EQ (sample, nullptr);

    // Asked before each voice and before each file: the kick's two checks pass, the next one stops.
    int checks = 0;
    const auto partial = Worker::prepare (library, {}, 5, [&] { return ++checks > 2; });
    EXPECT_NE (partial.samples[0], nullptr);
    for (int v = 1; v < numVoices; ++v)
        EXPECT_EQ (partial.samples[(size_t) v], nullptr) << "voice " << v;

    SampleLibrary unread;
    unread.readRoots ({ folder.root }, ZureFactoryNames::builtIn(), [] { return true; });
    EXPECT_TRUE (unread.entries.empty()) << "the library scan stops too";
}

TEST_F (RollLibrary, theWorkerReadsTheLibraryOnItsThreadAndPublishesItsResult)
{
    add ("kick.wav", "Kick");
    add ("tom.wav", "Tom");
    read();

    const auto saved = juce::SystemStats::getEnvironmentVariable ("ZURE_DRUMS_TEST_SAMPLE_LIBRARY", {});
    // Set before the worker exists, because the worker is given no library and finds its own
    // through this variable.
    setenv ("ZURE_DRUMS_TEST_SAMPLE_LIBRARY", folder.root.getFullPathName().toRawUTF8(), 1);

    soundDice::Samples current {};
    current[3] = testSamples::make (1, 100, [] (int) { return 0.5f; });
    auto worker = std::make_unique<Worker> (current, 42);
    EXPECT_EQ (worker->getThreadName(), "Drum sound dice");
    EXPECT_FALSE (worker->isThreadRunning()) << "the owner starts it";
    ASSERT_TRUE (worker->startThread (juce::Thread::Priority::low));
    // The result may be touched only once this flag has been seen true; the acquire load keeps the
    // reads of the result below from moving ahead of it.
    ASSERT_TRUE (eventually ([&] { return worker->done.load (std::memory_order_acquire); }));

    soundDice::Prepared result (std::move (worker->result));
    EXPECT_EQ (result.seed, 42);
    EXPECT_EQ (nameOf (result.samples[9]), "tom.wav");
    EXPECT_EQ (worker->result.samples[9], nullptr) << "moving takes the samples";
    EXPECT_TRUE (destroyPromptly (std::move (worker)));

    // Deleting a worker that is still busy stops it and waits.
    auto busy = std::make_unique<Worker> (current, 43);
    ASSERT_TRUE (busy->startThread (juce::Thread::Priority::low));
    EXPECT_TRUE (destroyPromptly (std::move (busy)));

    // Put back only after the second worker is gone, so the variable does not change under a
    // running thread.
    setenv ("ZURE_DRUMS_TEST_SAMPLE_LIBRARY", saved.toRawUTF8(), 1);
}
