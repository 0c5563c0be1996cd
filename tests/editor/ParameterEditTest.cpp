/*
 * Tests two undoable actions that write parameters, ParameterEdit and ResetWavetable, on a
 * processor without a window. ParameterEdit is given its before and after values by the caller,
 * plus a mask for one property of the state tree; ResetWavetable is given just a voice, so what it
 * restores must come from the processor. Some tests go through an UndoManager, which owns the
 * action, and others call perform and undo on a local object. A WriteLog lives in a block of its
 * own where writes in one direction must not be counted with those in the other.
 */
#include "Plugin.h"
#include "editor/ParameterEdit.h"
#include "editor/ResetWavetable.h"
#include "support/ParameterProbe.h"
#include "support/VoiceContent.h"
#include "support/WriteLog.h"

#include <gtest/gtest.h>

namespace
{
using Values = std::vector<drumsUI::ParameterEdit::Value>;

// This property sits in the state tree beside the parameters, so unlike a parameter it can be
// missing altogether.
const juce::Identifier knownBars { "patternKnownBars" };
} // namespace

class ParameterEditing : public ::testing::Test
{
protected:
    juce::var mask() const { return radir.parameters.state.getProperty (knownBars); }
    // A missing property reads as a void var through mask(); this tells directly whether it is
    // there.
    bool hasMask() const { return radir.parameters.state.hasProperty (knownBars); }

    // Declared before the probe, which is built from its parameters and must be destroyed first.
    Radir radir;
    ParameterProbe probe { radir.parameters };
};

TEST_F (ParameterEditing, performAndUndoWriteEachValueInItsOwnGestureInListOrder)
{
    // The list mixes a switch, a fraction and a tempo far outside 0 to 1, so confusing real with
    // normalised values would show up.
    const Values values { { Radir::id (2, "s5on"), 0.0f, 1.0f }, { Radir::id (2, "s5vel"), 0.8f, 0.35f }, { "bpm", 120.0f, 96.5f } };
    juce::UndoManager history;

    // The first round performs and the second redoes what the first undid; both have to give the
    // same values and gestures.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "perform" : "redo");
        {
            WriteLog log (radir);
            if (round == 0)
                history.perform (new drumsUI::ParameterEdit (radir, values, -1));
            else
                ASSERT_TRUE (history.redo());
            for (const auto& value : values)
            {
                EXPECT_FLOAT_EQ (probe (value.id), value.after) << value.id;
                EXPECT_TRUE (log.oneGesture (value.id)) << value.id;
            }
            // Three ids for three values, so nothing outside the list was written.
            EXPECT_EQ (log.written().size(), 3);
        }
        {
            WriteLog log (radir);
            ASSERT_TRUE (history.undo());
            for (const auto& value : values)
            {
                EXPECT_FLOAT_EQ (probe (value.id), value.before) << value.id;
                EXPECT_TRUE (log.oneGesture (value.id)) << value.id;
            }
        }
    }

    // The values are kept, not recomputed: a redo after another change writes the stored after.
    probe.set ("bpm", 150.0f);
    // The probe writes past the history, so the redo step is still available and 150 gives way to
    // the stored 96.5.
    ASSERT_TRUE (history.redo());
    EXPECT_FLOAT_EQ (probe ("bpm"), 96.5f);
    drumsUI::ParameterEdit sized (radir, values, -1);
    // Each value counts as one unit.
    EXPECT_EQ (sized.getSizeInUnits(), 3);
}

TEST_F (ParameterEditing, theKnownBarsMaskIsStoredOnlyWhenAskedAndUndoRestoresItExactly)
{
    // Without a mask the property is never created, changed or removed.
    for (const juce::var& before : { juce::var(), juce::var (5) })
    {
        if (before.isVoid())
            radir.parameters.state.removeProperty (knownBars, nullptr);
        else
            radir.parameters.state.setProperty (knownBars, before, nullptr);

        // A mask of -1 stands for none. The property must then keep its state in both cases,
        // absent or 5, through perform and undo.
        drumsUI::ParameterEdit edit (radir, { { "bars", 1.0f, 2.0f } }, -1);
        edit.perform();
        EXPECT_EQ (hasMask(), ! before.isVoid());
        EXPECT_EQ (mask(), before);
        edit.undo();
        EXPECT_EQ (mask(), before);
    }

    // A kit without a mask loses it again on undo.
    radir.parameters.state.removeProperty (knownBars, nullptr);
    // The masks in these edits have as many low bits set as the edit has bars: 15 for 4, 255 for
    // 8.
    drumsUI::ParameterEdit fresh (radir, { { "bars", 1.0f, 4.0f } }, 15);
    fresh.perform();
    EXPECT_EQ ((int) mask(), 15);
    fresh.undo();
    EXPECT_FALSE (hasMask());
    // The same object is performed again after its undo, so undoing must not use up the stored
    // mask.
    fresh.perform();
    EXPECT_EQ ((int) mask(), 15) << "redo stores it again";

    // A kit with one gets its old value back, whatever it was.
    radir.parameters.state.setProperty (knownBars, 3, nullptr);
    drumsUI::ParameterEdit known (radir, { { "bars", 2.0f, 8.0f } }, 255);
    known.perform();
    EXPECT_EQ ((int) mask(), 255);
    // The old mask has to be remembered before 255 replaces it. Here it comes back as 3.
    known.undo();
    EXPECT_TRUE (hasMask());
    EXPECT_EQ (mask(), juce::var (3));
}

TEST_F (ParameterEditing, storingTheMaskTellsTheHostThatStateOutsideTheParametersChanged)
{
    struct Listener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            // Counts just the notifications that carry this flag, so ordinary parameter writes do
            // not add to the number.
            nonParameterChanges += details.nonParameterStateChanged ? 1 : 0;
        }
        int nonParameterChanges = 0;
    } listener;
    radir.addListener (&listener);

    drumsUI::ParameterEdit plain (radir, { { "bars", 1.0f, 2.0f } }, -1);
    plain.perform();
    plain.undo();
    EXPECT_EQ (listener.nonParameterChanges, 0);

    drumsUI::ParameterEdit masked (radir, { { "bars", 1.0f, 2.0f } }, 3);
    masked.perform();
    masked.undo();
    // One for storing the mask and one for taking it away again on undo.
    EXPECT_EQ (listener.nonParameterChanges, 2);
    // The listener is local while the processor outlives this function, so it has to be removed
    // before it goes out of scope.
    radir.removeListener (&listener);
}

TEST_F (ParameterEditing, resetWavetableUndoPutsBackTheTableOrTheBuiltInShapeWithTheFourShapeValues)
{
    for (const bool custom : { false, true })
    {
        SCOPED_TRACE (custom ? "custom table" : "built-in shape");
        // The two passes share one processor, so each uses a voice of its own and the reset in one
        // cannot affect the other.
        const int voice = custom ? 3 : 7;
        if (custom)
            radir.setTable (voice, voiceContent::table (2, 0.3f));
        probe.set (Radir::id (voice, "scan"), 0.6f);
        probe.set (Radir::id (voice, "sweep"), -0.4f);
        probe.set (Radir::id (voice, "fold"), 0.3f);
        probe.set (Radir::id (voice, "wave"), 2.0f);
        // Null for the built-in shape. For a custom table the later comparison is between
        // pointers, so undo must put back this very table and not an equal copy.
        const auto table = radir.tableSnapshot (voice);

        juce::UndoManager history;
        history.perform (new drumsUI::ResetWavetable (radir, voice));
        EXPECT_EQ (radir.tableSnapshot (voice), nullptr);
        for (const char* field : { "scan", "sweep", "fold", "wave" })
            EXPECT_FLOAT_EQ (probe (Radir::id (voice, field)), 0.0f) << field;

        // The log starts after the reset, so the gestures it sees are those of the undo.
        WriteLog log (radir);
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (radir.tableSnapshot (voice), table);
        EXPECT_FLOAT_EQ (probe (Radir::id (voice, "scan")), 0.6f);
        EXPECT_FLOAT_EQ (probe (Radir::id (voice, "sweep")), -0.4f);
        EXPECT_FLOAT_EQ (probe (Radir::id (voice, "fold")), 0.3f);
        EXPECT_FLOAT_EQ (probe (Radir::id (voice, "wave")), 2.0f);
        for (const char* field : { "scan", "sweep", "fold", "wave" })
            EXPECT_TRUE (log.oneGesture (Radir::id (voice, field))) << field;

        ASSERT_TRUE (history.redo());
        EXPECT_EQ (radir.tableSnapshot (voice), nullptr);
    }
}
