/*
 * Tests how factory sounds are recognised and given their display names. A sound is looked up by a
 * 64-bit key of its file name or library path, and a rename also needs the fingerprint of its
 * audio to match. The fixture builds a small table of three sounds, since the built-in one
 * recognises none of the names tried here. Its vectors own what the table points to, so they must
 * be complete and sorted before the table is made and must not change afterwards.
 */
#include "content/presets/ZureFactoryNames.h"
#include "engine/samples/DrumSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The same channels and seed give the same samples again, so audio (1, 0.3f) in another test
// equals the kick of the fixture. Adding the channel number makes the channels of a stereo sound
// differ.
juce::AudioBuffer<float> audio (int channels, float seed)
{
    juce::AudioBuffer<float> buffer (channels, 64);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, std::sin (seed * (float) (i + 1) + (float) c));
    return buffer;
}

/** A small factory collection, sorted as the compiled table must be. */
struct InjectedNames : ::testing::Test
{
    // The library path is relative to the library folder, and the display name has no extension,
    // as that is taken from the name being restored.
    struct Sound
    {
        const char* fileName;
        const char* libraryPath;
        juce::uint64 id;
        const char* displayName;
        juce::AudioBuffer<float> audio;
    };

    std::vector<Sound> sounds;
    std::vector<std::string> fingerprints;
    std::vector<ZureFactoryNames::Record> records;
    std::vector<ZureFactoryNames::Path> paths;
    ZureFactoryNames::Table table;

    void SetUp() override
    {
        sounds.push_back ({ "Kick 01.wav", "Kits/Kick 01.wav", 0xab, "Deep Kick", audio (1, 0.3f) });
        // The top bit is set here, so treating the id as a signed number on its way to text would
        // show in the history key.
        sounds.push_back ({ "Snare Dry.aif", "One Shots/Snare Dry.aif", 0x8000000000000001ull, "Dry Snare", audio (2, 0.7f) });
        sounds.push_back ({ "Clap", "Claps/Clap", 0x1234567890abcdefull, "Big Clap", audio (2, 1.1f) });

        // Records are added in the order of the sounds, so sorting these by name key also puts the
        // records in the order the table needs.
        std::sort (sounds.begin(), sounds.end(), [] (const Sound& a, const Sound& b) {
            return ZureFactoryNames::key (a.fileName) < ZureFactoryNames::key (b.fileName);
        });

        // All fingerprints are stored before any record takes a c_str() from them. Growing the
        // vector later could move the strings and leave those pointers dangling.
        for (const auto& sound : sounds)
            fingerprints.push_back (ZureFactoryNames::audioFingerprint (sound.audio).toStdString());

        for (size_t i = 0; i < sounds.size(); ++i)
        {
            const auto& sound = sounds[i];
            records.push_back ({ ZureFactoryNames::key (sound.fileName), sound.id, sound.displayName, "Test collection",
                                 "", fingerprints[i].c_str() });
            // The index points into the records, so it stays right when the paths are sorted by
            // their own key afterwards.
            paths.push_back ({ ZureFactoryNames::key (sound.libraryPath), (juce::uint32) i });
        }
        std::sort (paths.begin(), paths.end(), [] (auto& a, auto& b) { return a.pathKey < b.pathKey; });

        table = { records.data(), records.size(), paths.data(), paths.size() };
    }

    const Sound& sound (const char* fileName) const
    {
        return *std::find_if (sounds.begin(), sounds.end(), [&] (const Sound& s) { return juce::String (s.fileName) == fileName; });
    }
};
} // namespace

// The expected number is the start of the SHA-256 digest of "abc", with the first byte, 0xba, as
// the highest. Equal keys for "abc" and "ABC" show that case is ignored.
TEST (ZureFactoryNames, theKeyIsTheDigestsFirstEightBytesOfTheLowerCasedName)
{
    EXPECT_EQ (ZureFactoryNames::key ("abc"), 0xba7816bf8f01cfeaull);
    EXPECT_EQ (ZureFactoryNames::key ("ABC"), 0xba7816bf8f01cfeaull);
    EXPECT_NE (ZureFactoryNames::key ("abd"), ZureFactoryNames::key ("abc"));
}

// The four values all differ, so hashing the samples interleaved, or in another byte order, would
// give another digest. The bytes of 1.0f, for example, go in as 00 00 80 3f.
TEST (ZureFactoryNames, theAudioFingerprintHashesLittleEndianFloatsChannelAfterChannel)
{
    juce::AudioBuffer<float> stereo (2, 2);
    stereo.setSample (0, 0, 1.0f);
    stereo.setSample (0, 1, -2.0f);
    stereo.setSample (1, 0, 0.5f);
    stereo.setSample (1, 1, 0.25f);

    EXPECT_EQ (ZureFactoryNames::audioFingerprint (stereo), "b9237a2583730483ef34df3b092291b318f479439988a8a116e33917366cef19");
}

TEST (ZureFactoryNames, theBuiltInTableRecognisesNothing)
{
    EXPECT_EQ (ZureFactoryNames::findName (ZureFactoryNames::key ("Kick 01.wav")), nullptr);
    EXPECT_EQ (ZureFactoryNames::historyKey ("/x/Sample Library/Kits/Kick 01.wav"), "/x/Sample Library/Kits/Kick 01.wav");
    // The fixture's table renames this same name and audio to "Deep Kick.wav"; here the name must
    // come back unchanged.
    EXPECT_EQ (ZureFactoryNames::restoredName ("Kick 01.wav", audio (1, 0.3f)), "Kick 01.wav");
}

TEST_F (InjectedNames, lookupsFindExactKeysOnly)
{
    for (const auto& s : sounds)
    {
        const auto* byName = table.findName (ZureFactoryNames::key (s.fileName));
        const auto* byPath = table.findPath (ZureFactoryNames::key (s.libraryPath));
        ASSERT_NE (byName, nullptr) << s.fileName;
        // Both lookups must return the same record, which shows that the indices in the path table
        // survived the sorting.
        EXPECT_EQ (byName, byPath) << s.fileName;
        EXPECT_EQ (byName->id, s.id);
    }

    // The misses try the lowest and highest possible keys and the one right after a stored key, so
    // a search that returns the nearest record fails. A bare file name is no path, so findPath
    // must not know it.
    EXPECT_EQ (table.findName (0), nullptr);
    EXPECT_EQ (table.findName (~0ull), nullptr);
    EXPECT_EQ (table.findName (records[0].nameKey + 1), nullptr);
    EXPECT_EQ (table.findPath (ZureFactoryNames::key ("Kick 01.wav")), nullptr);
}

TEST_F (InjectedNames, historyKeysNameLibrarySoundsById)
{
    struct Case
    {
        juce::String path;
        juce::String expected;
    };
    // The part after the last "/Sample Library/", in any case, is looked up. In the fourth path
    // that is "One Shots/Snare Dry.aif", while the first match would leave "old/sample
    // library/..." and find nothing. In the eighth only "x" is left, and the ninth has no slash
    // before the folder name. Whatever is not found comes back exactly as given. Ids are padded to
    // 16 hex digits, so 0xab ends in "ab" after fourteen zeros.
    const Case cases[] = {
        { "/Users/me/Sample Library/Kits/Kick 01.wav", "zure:00000000000000ab" },
        { "/Users/me/SAMPLE LIBRARY/Kits/Kick 01.wav", "zure:00000000000000ab" },
        { "/Users/me/Sample Library/kits/KICK 01.WAV", "zure:00000000000000ab" },
        { "/Sample Library/old/sample library/One Shots/Snare Dry.aif", "zure:8000000000000001" },
        { "/Sample Library/Claps/Clap", "zure:1234567890abcdef" },
        { "/Users/me/Samples/Kits/Kick 01.wav", "/Users/me/Samples/Kits/Kick 01.wav" },
        { "/Users/me/Sample Library/Kits/Kick 02.wav", "/Users/me/Sample Library/Kits/Kick 02.wav" },
        { "/Users/me/Sample Library/Kits/Kick 01.wav/Sample Library/x", "/Users/me/Sample Library/Kits/Kick 01.wav/Sample Library/x" },
        { "Sample Library/Kits/Kick 01.wav", "Sample Library/Kits/Kick 01.wav" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (table.historyKey (c.path), c.expected) << c.path;
}

TEST_F (InjectedNames, aSoundIsRenamedOnlyWhenNameAndAudioMatch)
{
    const auto& kick = sound ("Kick 01.wav");
    const auto& clap = sound ("Clap");

    EXPECT_EQ (table.restoredName ("Kick 01.wav", kick.audio), "Deep Kick.wav");
    // The extension keeps the spelling of the incoming name, and a name without one gets none.
    EXPECT_EQ (table.restoredName ("KICK 01.WAV", kick.audio), "Deep Kick.WAV");
    EXPECT_EQ (table.restoredName ("clap", clap.audio), "Big Clap");
    EXPECT_EQ (table.restoredName ("Kick 01.wav", clap.audio), "Kick 01.wav");
    EXPECT_EQ (table.restoredName ("Kick 02.wav", kick.audio), "Kick 02.wav");

    auto changed = kick.audio;
    // Changes only the last of the 64 samples. Its value is about 0.34, where floats lie roughly
    // 3e-8 apart, so adding 1e-6 does alter the bits and the fingerprint must no longer match.
    changed.setSample (0, 63, changed.getSample (0, 63) + 1.0e-6f);
    EXPECT_EQ (table.restoredName ("Kick 01.wav", changed), "Kick 01.wav");
}

TEST_F (InjectedNames, embeddedSamplesOfAKitAreRenamedInPlace)
{
    auto child = [] (const juce::String& name, const juce::AudioBuffer<float>& audio, int voice) {
        juce::String error;
        auto tree = DrumSample::create (audio, 48000.0, name, error)->tree (voice);
        // A property the renaming does not deal with, there to show that the child is edited and
        // not rebuilt.
        tree.setProperty ("extra", "kept", nullptr);
        return tree;
    };
    const auto& kick = sound ("Kick 01.wav").audio;
    const auto& snare = sound ("Snare Dry.aif").audio;

    juce::ValueTree kit ("ZURE_DRUMS");
    kit.appendChild (child ("Kick 01.wav", kick, 0), nullptr);
    kit.appendChild (child ("SNARE DRY.AIF", snare, 1), nullptr);
    kit.appendChild (child ("Snare Dry.aif", kick, 2), nullptr);
    auto broken = child ("Kick 01.wav", kick, 3);
    // The name is known, but the audio can no longer be decoded and compared, so the name has to
    // stay.
    broken.setProperty ("data", "256.notbase64!", nullptr);
    kit.appendChild (broken, nullptr);
    juce::ValueTree bank ("Bank");
    // This child sits deeper, inside a Bank, and must keep its name even though name and audio
    // both match. ValueTree copies share their data, so inner still shows the appended child
    // afterwards.
    juce::ValueTree inner ("ZURE_DRUMS");
    inner.appendChild (child ("Kick 01.wav", kick, 4), nullptr);
    bank.appendChild (inner, nullptr);
    kit.appendChild (bank, nullptr);
    const auto dataBefore = kit.getChild (0).getProperty ("data").toString();

    table.normaliseTree (kit);

    EXPECT_EQ (kit.getChild (0).getProperty ("name").toString(), "Deep Kick.wav");
    EXPECT_EQ (kit.getChild (1).getProperty ("name").toString(), "Dry Snare.AIF");
    EXPECT_EQ (kit.getChild (2).getProperty ("name").toString(), "Snare Dry.aif");
    EXPECT_EQ (kit.getChild (3).getProperty ("name").toString(), "Kick 01.wav");
    EXPECT_EQ (inner.getChild (0).getProperty ("name").toString(), "Kick 01.wav");
    EXPECT_EQ (kit.getChild (0).getProperty ("data").toString(), dataBefore);
    EXPECT_EQ (kit.getChild (0).getProperty ("extra").toString(), "kept");
    EXPECT_EQ ((int) kit.getChild (0).getProperty ("voice"), 0);
}
