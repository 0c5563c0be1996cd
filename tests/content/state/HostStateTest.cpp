/*
 * Checks what a Radir processor writes for a host to keep and what it takes back, including from
 * damaged, older and newer states. The HostState fixture fills a source processor with values that
 * differ from the defaults and leaves the target fresh. Most tests save the source, often change
 * the saved tree or its text, restore the result into the target or another new processor and
 * compare the two. The helpers in stateBytes convert between the binary form and a tree, so a test
 * can alter a single part. Throughout, a bad part should cost no more than itself, while a state
 * that is not readable as a whole should change nothing.
 */
#include "Plugin.h"
#include "support/Near.h"
#include "support/PerformanceProbe.h"
#include "support/StateBytes.h"
#include "support/VoiceContent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** Every parameter's plain value, in host order. */
std::vector<float> plainValues (Radir& radir)
{
    // The values follow learnParameters, so a parameter's position there is also its index in this
    // list, and the lists of two processors can be compared item by item.
    std::vector<float> values;
    for (auto* parameter : radir.learnParameters)
        values.push_back (radir.parameters.getRawParameterValue (parameter->paramID)->load());
    return values;
}

/** A processor with a kit in which every parameter is away from its default, plus the things
    around the kit that a host state carries. */
struct HostState : ::testing::Test
{
    // The processors must be declared before the probes, which are built on them and are destroyed
    // first. The target keeps its defaults until a test changes it.
    std::unique_ptr<Radir> source = std::make_unique<Radir>();
    std::unique_ptr<Radir> target = std::make_unique<Radir>();
    PerformanceProbe sourceProbe { *source };
    PerformanceProbe targetProbe { *target };

    void SetUp() override
    {
        // Spreads the normalised values between 0.1 and 0.9. Stepping by 0.618034 and keeping the
        // fraction gives neighbours clearly different values, 0.1, then about 0.594, then about
        // 0.289, so two parameters swapped during a restore would show.
        int ordinal = 0;
        for (auto* parameter : source->learnParameters)
            parameter->setValueNotifyingHost (0.1f + 0.8f * std::fmod ((float) ordinal++ * 0.618034f, 1.0f));

        // These come after the loop because they replace the values it set. run and record are
        // switched on so that a test can see a restore leave them off.
        sourceProbe.set ("bpm", 133.0f);
        sourceProbe.set ("run", 1.0f);
        sourceProbe.set ("record", 1.0f);
        source->parameters.state.setProperty ("kitName", "Saved kit", nullptr);
        source->parameters.state.setProperty ("patternKnownBars", 5, nullptr);

        // Covers the different kinds of assignment, namely a parameter, an action and a hit, and
        // the value -1, each of which has to come back as the same number.
        source->midiMap[300] = sourceProbe.target ("swing");
        source->midiMap[4095] = sourceProbe.action (Radir::Action::stop);
        source->keyMap['Z'] = sourceProbe.hit (3);
        source->keyMap['A'] = -1;

        source->editorWidth = 1000;
        source->editorHeight = 700;

        source->setTable (5, voiceContent::table (2, 0.37f, "Two cycles"));
        // The two samples differ in channels, length, rate and name, so mixing up their voices or
        // losing a field would be noticed.
        source->setSample (2, voiceContent::sample (2, 48000, 0.013f, 44100.0, "stereo.wav"));
        source->setSample (11, voiceContent::sample (1, 2000, 0.2f, 96000.0, "mono.aif"));

        // The presets are made last, from the source's kit as it stands now. The slots between
        // them stay free, so a test can see that positions are kept and not closed up.
        source->banks[0] = presetNamed ("First");
        source->banks[42] = presetNamed ("Forty-two");
    }

    // Renames the tree that kitTree returned and not the source's own kit, which goes on being
    // called "Saved kit".
    juce::ValueTree presetNamed (const juce::String& name) const
    {
        auto kit = source->kitTree();
        kit.setProperty ("kitName", name, nullptr);
        return kit;
    }

    juce::MemoryBlock savedBytes() const
    {
        juce::MemoryBlock bytes;
        source->getStateInformation (bytes);
        return bytes;
    }

    juce::String kitName (Radir& radir) const { return radir.parameters.state.getProperty ("kitName").toString(); }

    /** Names of the in-state User presets, "" for a free slot. */
    static juce::StringArray presetNames (const Radir& radir)
    {
        // A free slot holds an invalid tree, whose missing property reads as empty text, so the
        // position in the list is still the slot number.
        juce::StringArray names;
        for (const auto& bank : radir.banks)
            names.add (bank.getProperty ("kitName").toString());
        return names;
    }

    // Puts the MIDI and the key assignments into one list, so a single comparison covers both maps
    // and also catches an entry that should have been cleared.
    static std::vector<int> assignments (const Radir& radir)
    {
        std::vector<int> all;
        for (const auto& entry : radir.midiMap)
            all.push_back (entry.load());
        for (const auto& entry : radir.keyMap)
            all.push_back (entry.load());
        return all;
    }
};
} // namespace

TEST_F (HostState, roundTripRestoresTheKitAndWhatTravelsWithIt)
{
    // Fills places that the saved state leaves empty. A restore that merely added its content
    // would leave these behind and fail the comparisons below.
    target->banks[7] = presetNamed ("Replaced");
    target->setTable (1, voiceContent::table (1, 0.5f));
    target->setSample (7, voiceContent::sample (1, 10, 0.5f));
    target->deletedBank = presetNamed ("Deleted");
    target->deletedBankSlot = 9;

    stateBytes::restore (*target, savedBytes());

    const auto expected = plainValues (*source);
    const auto actual = plainValues (*target);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& id = source->learnParameters[i]->paramID;
        // The saved state has both switched on, but a restored project must not start playing or
        // recording by itself.
        if (id == "run" || id == "record")
            EXPECT_EQ (actual[i], 0.0f) << id;
        else
            EXPECT_TRUE (nearlyEqual (actual[i], expected[i])) << id << ": " << actual[i] << " instead of " << expected[i];
    }

    EXPECT_EQ (kitName (*target), "Saved kit");
    EXPECT_EQ ((int) target->parameters.state.getProperty ("patternKnownBars"), 5);

    for (int v = 0; v < numVoices; ++v)
    {
        const auto expectedTable = source->tableSnapshot (v), table = target->tableSnapshot (v);
        const auto expectedSample = source->sampleSnapshot (v), sample = target->sampleSnapshot (v);
        // Checks that both sides have content or both have none before anything is dereferenced; a
        // mismatch ends the test.
        ASSERT_EQ (table != nullptr, expectedTable != nullptr) << v;
        ASSERT_EQ (sample != nullptr, expectedSample != nullptr) << v;
        if (table)
        {
            EXPECT_TRUE (voiceContent::sameCycles (*table, *expectedTable) && table->name == expectedTable->name) << v;
        }
        if (sample)
        {
            EXPECT_TRUE (voiceContent::sameAudio (*sample, *expectedSample) && sample->name == expectedSample->name
                         && sample->rate == expectedSample->rate) << v;
        }
    }

    // Compares complete maps, so assignments the source does not have must be absent from the
    // target too.
    EXPECT_EQ (assignments (*target), assignments (*source));
    EXPECT_EQ (target->editorWidth.load(), 1000);
    EXPECT_EQ (target->editorHeight.load(), 700);
    EXPECT_EQ (presetNames (*target), presetNames (*source));
    EXPECT_TRUE (target->banks[42].isEquivalentTo (source->banks[42]));
    // The deleted preset belonged to the replaced presets, so it is forgotten together with its
    // slot; -1 stands for no slot.
    EXPECT_FALSE (target->deletedBank.isValid());
    EXPECT_EQ (target->deletedBankSlot, -1);
    // The restore also has to raise this flag, which tells the rest of the processor that the kit
    // was replaced.
    EXPECT_TRUE (target->kitReset.load());
}

// A host saves what it restored, often many times over; the bytes must not drift. The fixture's
// odd parameter values and this table's cycles are both of the kind that a restore used to move
// by a rounding step.
TEST_F (HostState, saveRestoreSaveGivesTheSameBytes)
{
    // The fixed seed gives the same cycles on each run. Before fromCycles receives them, the
    // values lie between -0.95 and 1.55, so they are neither centred on zero nor limited to the
    // range from -1 to 1.
    juce::Random random (77);
    std::vector<zevividoz::CustomTable::Cycle> cycles (8);
    for (auto& cycle : cycles)
        for (auto& x : cycle)
            x = 0.3f + 2.5f * (random.nextFloat() - 0.5f);
    source->setTable (9, zevividoz::CustomTable::fromCycles (cycles, "Imported"));
    // A restore switches these two off. Left on, they would differ in the second save and hide
    // whether anything else had drifted.
    sourceProbe.set ("run", 0.0f);
    sourceProbe.set ("record", 0.0f);

    const auto first = savedBytes();
    stateBytes::restore (*target, first);
    juce::MemoryBlock second;
    target->getStateInformation (second);

    EXPECT_TRUE (first == second) << first.getSize() << " bytes saved, " << second.getSize() << " after restoring them";
}

TEST_F (HostState, bytesAreBinaryXmlWithVersionTwelveAndTheViewLast)
{
    const auto bytes = savedBytes();
    const auto* raw = static_cast<const juce::uint8*> (bytes.getData());

    // The lines below read at fixed positions from both ends, so a block that is too short has to
    // stop the test here.
    ASSERT_GT (bytes.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw), 0x21324356u);
    // The 9 bytes that do not count are the 4 of the marker, the 4 of this length and the closing
    // zero. A block of 1009 bytes would therefore store 1000.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw + 4), (juce::uint32) bytes.getSize() - 9);
    EXPECT_EQ (raw[bytes.getSize() - 1], 0);

    // Starts after the 8 bytes of header and leaves out the closing zero.
    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (raw + 8)), bytes.getSize() - 9);
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto state = stateBytes::read (bytes);
    ASSERT_TRUE (state.hasType ("ZURE_DRUMS"));
    EXPECT_EQ ((int) state.getProperty ("formatVersion"), 12);
    EXPECT_FALSE (state.hasProperty ("sharedUserPresets"));

    // Parameters in host order, then the presets, the mappings and the view.
    juce::StringArray order;
    // Writes a type down just when it differs from the one before, so a run of parameters becomes
    // one PARAM. If a type came back after another had started, it would appear twice and the
    // comparison would fail.
    for (const auto& child : state)
        if (order.isEmpty() || order[order.size() - 1] != child.getType().toString())
            order.add (child.getType().toString());
    EXPECT_EQ (order.joinIntoString (" "), "PARAM Table Sample Bank Mapping EditorView");

    // The parameters are the first children, so child i must be parameter i. Stopping at the first
    // mismatch avoids a failure for each one that follows.
    for (int i = 0; i < (int) source->learnParameters.size(); ++i)
        ASSERT_EQ (state.getChild (i).getProperty ("id").toString(), source->learnParameters[(size_t) i]->paramID) << i;

    const auto view = state.getChild (state.getNumChildren() - 1);
    EXPECT_EQ ((int) view.getProperty ("width"), 1000);
    EXPECT_EQ ((int) view.getProperty ("height"), 700);
    EXPECT_EQ ((int) state.getChildWithName ("Bank").getProperty ("slot"), 0);
}

TEST_F (HostState, sharedLibraryModeCarriesOnlyTheWaitingOlderPresets)
{
    auto state = stateBytes::read (savedBytes());
    // A preset in a slot beyond the range, added to see that it does not end up in the waiting
    // list.
    auto stray = juce::ValueTree ("Bank");
    stray.setProperty ("slot", 120, nullptr);
    stray.appendChild (presetNamed ("Out of range"), nullptr);
    state.appendChild (stray, nullptr);

    target->enableSharedUserPresets (UserPresetLibrary::defaultDirectory());
    // In shared mode the slots show the library's content, so the restore must leave this one
    // alone and must not save it into the project either.
    target->banks[3] = presetNamed ("Library stub");
    stateBytes::restore (*target, stateBytes::of (state));

    // The two valid presets from the project wait here in slot order, while the one from slot 120
    // is dropped.
    ASSERT_EQ (target->legacyPresets.size(), 2u);
    EXPECT_EQ (target->legacyPresets[0].getProperty ("kitName").toString(), "First");
    EXPECT_EQ (target->legacyPresets[1].getProperty ("kitName").toString(), "Forty-two");
    EXPECT_EQ (target->banks[3].getProperty ("kitName").toString(), "Library stub");

    const auto resaved = stateBytes::saved (*target);
    EXPECT_EQ ((int) resaved.getProperty ("sharedUserPresets"), 1);

    juce::StringArray banks;
    for (const auto& child : resaved)
        if (child.hasType ("Bank"))
            banks.add (child.getProperty ("slot").toString() + " " + child.getChild (0).getProperty ("kitName").toString());
    // The waiting presets are numbered from 0 when saved, so "Forty-two" moves from slot 42 to
    // slot 1. The library's stub in slot 3 is missing, as it should be.
    EXPECT_EQ (banks.joinIntoString (", "), "0 First, 1 Forty-two");

    // Restoring it again replaces the waiting list instead of adding to it.
    stateBytes::restore (*target, stateBytes::of (resaved));
    EXPECT_EQ (target->legacyPresets.size(), 2u);
}

TEST_F (HostState, localBankChildrenAreCheckedOneByOne)
{
    auto state = stateBytes::read (savedBytes());
    // Goes backwards, because removing a child moves the ones after it down by one and a forward
    // loop would skip some.
    for (int i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).hasType ("Bank"))
            state.removeChild (i, nullptr);

    // The slot is a var so that a case can also pass text. An invalid kit gives a Bank with no
    // child at all.
    auto addBank = [&] (const juce::var& slot, const juce::ValueTree& kit) {
        juce::ValueTree bank ("Bank");
        bank.setProperty ("slot", slot, nullptr);
        if (kit.isValid())
            bank.appendChild (kit, nullptr);
        state.appendChild (bank, nullptr);
    };

    // Slots 0 to 98 exist, so -1 and 99 are just outside and 98 is the last good one. Slot 4 has a
    // child of the wrong type and slot 5 has none. Slot 6 comes twice.
    addBank (-1, presetNamed ("negative"));
    addBank (99, presetNamed ("too high"));
    addBank (4, juce::ValueTree ("SOMETHING_ELSE"));
    addBank (5, {});
    addBank (6, presetNamed ("first six"));
    addBank (6, presetNamed ("second six"));
    addBank (98, presetNamed ("last"));
    addBank ("nan", presetNamed ("not a number"));
    // The state has no preset for this slot, so the restore must empty it.
    target->banks[50] = presetNamed ("gone");

    stateBytes::restore (*target, stateBytes::of (state));

    juce::StringArray filled;
    for (int slot = 0; slot < 99; ++slot)
        if (target->banks[(size_t) slot].isValid())
            filled.add (juce::String (slot) + " " + target->banks[(size_t) slot].getProperty ("kitName").toString());
    // Of two presets for one slot the later one stays. The slot given as "nan" is refused and not
    // turned into 0, which would show here as a preset in slot 0.
    EXPECT_EQ (filled.joinIntoString (", "), "6 second six, 98 last");
}

TEST_F (HostState, mappingsAreReadFromFormatThreeOn)
{
    // Covers both sides of the change, 2 and 3, as well as a version of 0 and the newest two.
    for (int version : { 0, 1, 2, 3, 11, 12 })
    {
        auto state = stateBytes::read (savedBytes());
        state.setProperty ("formatVersion", version, nullptr);

        auto fresh = std::make_unique<Radir>();
        PerformanceProbe probe { *fresh };
        // An assignment that the saved state does not have. It shows whether the maps were left
        // alone or replaced: below version 3 it stays, and from version 3 on it goes.
        fresh->midiMap[77] = probe.target ("master");
        const auto before = assignments (*fresh);

        stateBytes::restore (*fresh, stateBytes::of (state));

        EXPECT_EQ (assignments (*fresh), version < 3 ? before : assignments (*source)) << version;
        // The age of the format affects the mappings alone; the kit is loaded in each round.
        EXPECT_EQ (kitName (*fresh), "Saved kit") << version;
    }
}

TEST_F (HostState, aStateFromALaterWriterRestoresWhatThisVersionKnows)
{
    auto state = stateBytes::read (savedBytes());

    // Children nested below anything this version reads, inside a kept preset.
    auto presetParam = state.getChildWithProperty ("slot", 42).getChild (0).getChild (0);
    // Goes into the first child of the kit in slot 42. The comparison with the source's preset
    // further down expects it to be gone, so unknown children are dropped and the preset around
    // them is kept.
    juce::ValueTree automation ("Automation");
    automation.appendChild (juce::ValueTree ("Point"), nullptr);
    presetParam.appendChild (automation, nullptr);

    // Numbers as a writer may leave them: a slot and a voice of 0 left out, key and note as decimals.
    state.getChildWithProperty ("slot", 0).removeProperty ("slot", nullptr);
    // A missing voice reads as 0, so the sample that belonged to voice 11 is expected on voice 0
    // below, and voice 11 ends up empty.
    state.getChildWithProperty ("voice", 11).removeProperty ("voice", nullptr);
    state.getChildWithProperty ("midi", 300).setProperty ("midi", "300.0", nullptr);
    state.getChildWithProperty ("key", 'Z').setProperty ("key", juce::String ((int) 'Z') + ".0", nullptr);

    // A second table for voice 5 that this version refuses.
    juce::ValueTree refusedTable ("Table");
    // The data is 4100 bytes long, which is not a whole number of 4096-byte cycles. Placed before
    // the first Sample it follows the good table for the same voice, so refusing it must not clear
    // what was already loaded.
    refusedTable.setProperty ("voice", 5, nullptr);
    refusedTable.setProperty ("data", juce::MemoryBlock (4100, true).toBase64Encoding(), nullptr);
    state.addChild (refusedTable, state.indexOf (state.getChildWithName ("Sample")), nullptr);

    // Text, CDATA and a numeric reference with leading zeros, which no tree can carry.
    state.setProperty ("kitName", "NAME", nullptr);
    // The rest is done on the text, because a tree would escape the ampersand. Character 107 is
    // "k", so the name must read "Saved kit". The CDATA part contains what looks like a parameter
    // and must be taken as plain text.
    auto text = state.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    text = text.replace ("kitName=\"NAME\"", "kitName=\"Saved &#000000000107;it\"")
               .replaceFirstOccurrenceOf ("<PARAM ", "Notes of a later version<![CDATA[<PARAM/>]]><PARAM ");

    stateBytes::restore (*target, stateBytes::framed (text));

    EXPECT_EQ (kitName (*target), "Saved kit");
    EXPECT_EQ (targetProbe.get ("bpm"), 133.0f);
    EXPECT_EQ (presetNames (*target), presetNames (*source));
    EXPECT_TRUE (target->banks[42].isEquivalentTo (source->banks[42]));

    const auto table = target->tableSnapshot (5);
    // Ends the test when the table is missing, since the next line reads its name. The name proves
    // that the earlier, valid table is still there.
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->name, "Two cycles");
    ASSERT_NE (target->sampleSnapshot (0), nullptr);
    EXPECT_EQ (target->sampleSnapshot (0)->name, "mono.aif");
    EXPECT_EQ (target->sampleSnapshot (11), nullptr);

    EXPECT_EQ (assignments (*target), assignments (*source));
    EXPECT_EQ (target->editorWidth.load(), 1000);
}

TEST_F (HostState, aFreshStandaloneInstanceStartsWithTheInitKit)
{
    // With this flag a restore skips the saved kit: parameters, samples and tables stay at the
    // initial kit. What surrounds the kit, that is presets, mappings and editor size, is still
    // taken over.
    target->freshStandaloneStart = true;
    stateBytes::restore (*target, savedBytes());

    EXPECT_EQ (kitName (*target), "INIT");
    EXPECT_EQ (targetProbe.get ("bpm"), 120.0f);
    EXPECT_EQ (targetProbe.get ("v0_s4on"), 0.0f);
    EXPECT_EQ (target->sampleSnapshot (2), nullptr);
    EXPECT_EQ (target->tableSnapshot (5), nullptr);
    EXPECT_EQ (presetNames (*target), presetNames (*source));
    EXPECT_EQ (assignments (*target), assignments (*source));
    EXPECT_EQ (target->editorWidth.load(), 1000);
}

TEST_F (HostState, hostileStatesAreRefusedOrSkippedPartByPart)
{
    // What survives: nothing of the state, or the kit and everything around it except the bad part.
    enum class Outcome { untouched, kitLoads, kitLoadsKeepingCurrentValues };

    // One damaged state and what should be left after restoring it. The function receives a copy
    // of a good state to alter, or ignores it and builds its own bytes. The sizes default to the
    // saved editor size, so cases that damage the view give their own.
    struct Case
    {
        const char* what;
        std::function<juce::MemoryBlock (juce::ValueTree)> bytes;
        Outcome outcome;
        int width = 1000, height = 700; // the editor size it leaves
    };

    // A ValueTree passed by value still refers to the same data, so this changes the tree of the
    // caller. The loop below hands out copies for that reason.
    auto withChild = [] (juce::ValueTree state, juce::ValueTree child) {
        state.appendChild (child, nullptr);
        return stateBytes::of (state);
    };
    // The rest of the element is plausible, so the data text is what has to be refused: each case
    // announces a size that does not fit the characters after it.
    auto sample = [] (const juce::String& data) {
        juce::ValueTree child ("Sample");
        child.setProperty ("voice", 2, nullptr);
        child.setProperty ("name", "hostile.wav", nullptr);
        child.setProperty ("rate", 48000.0, nullptr);
        child.setProperty ("channels", 1, nullptr);
        child.setProperty ("frames", 4, nullptr);
        child.setProperty ("data", data, nullptr);
        return child;
    };
    // Uses voice 1, for which the source has no table, so a table found there afterwards can have
    // come from this element alone.
    auto table = [] (size_t bytes) {
        juce::ValueTree child ("Table");
        child.setProperty ("voice", 1, nullptr);
        child.setProperty ("name", "odd", nullptr);
        juce::MemoryBlock data (bytes, true);
        child.setProperty ("data", data.toBase64Encoding(), nullptr);
        return child;
    };

    juce::Random random (0x5eed);
    // The first five cases cannot be read as a state of this plug-in and must change nothing. The
    // others damage one part of a good state, so the rest of it must still arrive.
    const Case cases[] = {
        { "random bytes",
          [&random] (juce::ValueTree) {
              juce::MemoryBlock block (4096);
              random.fillBitsRandomly (block.getData(), block.getSize());
              return block;
          },
          Outcome::untouched },
        { "the right magic with bad XML", [] (juce::ValueTree) { return stateBytes::framed ("<ZURE_DRUMS formatVersion=\"12\"><PARAM"); }, Outcome::untouched },
        { "a foreign root",
          [] (juce::ValueTree state) {
              juce::ValueTree other ("OTHER_PLUGIN");
              other.copyPropertiesAndChildrenFrom (state, nullptr);
              return stateBytes::of (other);
          },
          Outcome::untouched },
        { "entity declarations",
          [] (juce::ValueTree) {
              // Entity a has 10 characters and b repeats it four times, so the name would expand
              // to 40. Adding more levels would multiply that again, and the whole state is
              // refused because it declares entities.
              return stateBytes::framed ("<!DOCTYPE ZURE_DRUMS [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                         "<ZURE_DRUMS kitName=\"&b;\"/>");
          },
          Outcome::untouched },
        { "deep nesting",
          [] (juce::ValueTree) {
              // A reader that calls itself once for each level would go 100000 calls deep here and
              // could run out of stack.
              return stateBytes::framed ("<ZURE_DRUMS>" + juce::String::repeatedString ("<Bank>", 100000));
          },
          Outcome::untouched },
        { "an oversized base-64 size", [=] (juce::ValueTree state) { return withChild (state, sample ("2000000000.AAAAAAAAAAAAAAAAAAAAAA")); }, Outcome::kitLoads },
        { "a negative base-64 size", [=] (juce::ValueTree state) { return withChild (state, sample ("-1.AAAAAAAAAAAAAAAAAAAAAA")); }, Outcome::kitLoads },
        { "a base-64 size above the int range", [=] (juce::ValueTree state) { return withChild (state, sample ("99999999999999999999.AAAA")); }, Outcome::kitLoads },
        { "a table of 4100 bytes", [=] (juce::ValueTree state) { return withChild (state, table (4100)); }, Outcome::kitLoads },
        { "a table of no bytes", [=] (juce::ValueTree state) { return withChild (state, table (0)); }, Outcome::kitLoads },
        { "a table of 257 cycles", [=] (juce::ValueTree state) { return withChild (state, table (4096 * 257)); }, Outcome::kitLoads },
        { "NaN and infinite values",
          [] (juce::ValueTree state) {
              // Takes turns through the four texts for the ids that start with "v6_s1". That
              // includes steps such as 10 and 199, which are among the ones checked below. 1e999
              // is too large for a double and reads as infinity.
              const char* texts[] = { "nan", "inf", "-inf", "1e999" };
              int n = 0;
              for (auto child : state)
                  if (child.getProperty ("id").toString().startsWith ("v6_s1"))
                      child.setProperty ("value", texts[n++ % 4], nullptr);
              return stateBytes::of (state);
          },
          Outcome::kitLoadsKeepingCurrentValues },
        { "an editor view out of range",
          [] (juce::ValueTree state) {
              auto view = state.getChildWithName ("EditorView");
              // Each size is limited on its own: 3000 is cut to 1920 and -5 is raised to 0.
              view.setProperty ("width", 3000, nullptr);
              view.setProperty ("height", -5, nullptr);
              return stateBytes::of (state);
          },
          Outcome::kitLoads, 1920, 0 },
        { "no editor view",
          [] (juce::ValueTree state) {
              state.removeChild (state.getChildWithName ("EditorView"), nullptr);
              return stateBytes::of (state);
          },
          Outcome::kitLoads, 0, 0 },
    };

    const auto saved = stateBytes::read (savedBytes());
    for (const auto& c : cases)
    {
        // A new processor for each case, so nothing that an earlier one restored can make a later
        // check pass.
        auto fresh = std::make_unique<Radir>();
        PerformanceProbe probe { *fresh };
        // Moves one of the checked parameters to a known value before the restore, so that keeping
        // the current value can be told from falling back to a default.
        probe.set ("v6_s10on", 1.0f);
        const auto before = plainValues (*fresh);

        // Without the copy, the damage done by one case would still be in the tree when the next
        // case starts.
        stateBytes::restore (*fresh, c.bytes (saved.createCopy()));

        if (c.outcome == Outcome::untouched)
        {
            // Compares exactly, because a refused state must not even write the same values back
            // with a rounding step.
            EXPECT_EQ (plainValues (*fresh), before) << c.what;
            EXPECT_EQ (kitName (*fresh), "INIT") << c.what;
            EXPECT_EQ (fresh->editorWidth.load(), 0) << c.what;
            EXPECT_FALSE (fresh->banks[0].isValid()) << c.what;
            continue;
        }

        EXPECT_EQ (kitName (*fresh), "Saved kit") << c.what;
        EXPECT_EQ (probe.get ("bpm"), 133.0f) << c.what;
        EXPECT_TRUE (fresh->banks[42].isValid()) << c.what;
        EXPECT_NE (fresh->tableSnapshot (5), nullptr) << c.what;
        // This voice has no table in the good state, so one that appears here would come from a
        // damaged element.
        EXPECT_EQ (fresh->tableSnapshot (1), nullptr) << c.what;
        EXPECT_NE (fresh->sampleSnapshot (11), nullptr) << c.what;
        EXPECT_EQ (fresh->midiMap[300].load(), probe.target ("swing")) << c.what;

        const bool keepsCurrent = c.outcome == Outcome::kitLoadsKeepingCurrentValues;
        for (const char* id : { "v6_s10on", "v6_s1vel", "v6_s199pitch" })
        {
            // parameterIndex gives the position in host order, which is also the order of the
            // values saved in before.
            const auto current = before[(size_t) fresh->parameterIndex (id)];
            // A value that is not finite leaves the parameter as it was and is neither clamped nor
            // reset. In the other cases the source's value must have arrived.
            EXPECT_TRUE (nearlyEqual (probe.get (id), keepsCurrent ? current : sourceProbe.get (id))) << c.what << ' ' << id << ' ' << probe.get (id) << ' ' << current;
        }

        // Expects 0 for both sizes when the view is missing, which is also what a processor has
        // before any restore.
        EXPECT_EQ (fresh->editorWidth.load(), c.width) << c.what;
        EXPECT_EQ (fresh->editorHeight.load(), c.height) << c.what;
    }
}
