/*
 * Drives the "init-patch" button through its confirmation box and checks what the resulting undo
 * step does to the kit. The first test stays on the asking side, where Cancel and Escape must
 * leave the undo history empty. The second fills the processor with a kit unlike INIT, confirms,
 * and then walks undo, redo and undo again over parameters, name, sample and wavetable. The last
 * one needs no window: it performs the action on a history of its own to show how the size it
 * reports limits the number of kept steps.
 */
#include "editor/InitPatch.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/TestSamples.h"

namespace
{
std::shared_ptr<const zevividoz::CustomTable> sawTable()
{
    zevividoz::CustomTable::Cycle cycle {};
    // The ramp starts at -1 for i = 0, passes 0 halfway and ends 2 / cycleLength short of 1, so
    // the jump back to -1 falls between the last entry and the first.
    for (int i = 0; i < zevividoz::CustomTable::cycleLength; ++i)
        cycle[(size_t) i] = 2.0f * (float) i / (float) zevividoz::CustomTable::cycleLength - 1.0f;
    return zevividoz::CustomTable::fromCycles ({ cycle }, "Saw");
}
} // namespace

class LoadEmpty : public EditorFixture
{
protected:
    /** A kit that differs from INIT in parameters, pattern, name, sample and wavetable. */
    void arrangeKit()
    {
        probe.set ("bpm", 97.0f);
        probe.set (Radir::id (3, "tune"), 5.0f);
        probe.set (Radir::id (0, "s4on"), 1.0f);
        // Both switches are on when the kit is replaced, yet undo is expected to leave them at 0.
        // Without setting them here those checks would prove nothing.
        probe.set ("run", 1.0f);
        probe.set ("record", 1.0f);
        radir->parameters.state.setProperty ("kitName", "Groove", nullptr);
        // The length of 4800 frames is the mark by which the undo test recognises this sample when
        // it comes back.
        radir->setSample (2, testSamples::make (1, 4800, [] (int i) { return (float) (i % 50) / 50.0f; }));
        radir->setTable (5, sawTable());
    }

    // Valid only after "init-patch" has been clicked. A cancelled box is hidden but still exists,
    // which is why tests may go on asking it whether it is visible.
    juce::AlertWindow& box() { return *editor->confirmation; }

    // Looks through the direct children of the box by caption. It returns a reference and so
    // throws when nothing matches, which ends the test with the caption in the message.
    juce::Button& boxButton (const juce::String& caption)
    {
        for (auto* child : box().getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == caption)
                return *button;
        throw std::runtime_error ("no button " + caption.toStdString());
    }

    ParameterProbe probe { radir->parameters };
};

TEST_F (LoadEmpty, asksFirstIgnoresASecondPressAndKeepsKeysFromTheDrumsWhileAsking)
{
    auto& window = open (true);
    input.click (find ("init-patch"));

    ASSERT_NE (window.confirmation, nullptr);
    EXPECT_TRUE (window.confirming);
    EXPECT_TRUE (box().isVisible());
    EXPECT_TRUE (box().isCurrentlyModal());
    EXPECT_EQ (box().getParentComponent(), &window);
    EXPECT_EQ (box().getName(), "Load an empty kit?");
    EXPECT_EQ (box().getBounds().getCentre(), window.getLocalBounds().getCentre());

    auto* first = window.confirmation.get();
    window.confirmLoadEmpty();
    EXPECT_EQ (window.confirmation.get(), first) << "a second press while the box is open does nothing";

    // The window leaves every key to the box while it asks.
    EXPECT_FALSE (window.keyPressed (juce::KeyPress ('a', {}, 'a')));
    // A is one of the default drum keys, so it is a key that could raise a trigger if the window
    // handled it.
    for (const auto& trigger : radir->auditionTriggers)
        EXPECT_EQ (trigger.load(), 0);

    input.click (boxButton ("Cancel"));
    EXPECT_FALSE (window.confirming);
    EXPECT_FALSE (box().isVisible());
    EXPECT_FALSE (box().isCurrentlyModal());
    EXPECT_FALSE (window.content.undoManager.canUndo()) << "Cancel loads nothing";

    // Escape cancels as well; the next press makes a new box.
    input.click (find ("init-patch"));
    EXPECT_TRUE (window.confirming);
    EXPECT_TRUE (input.key (box(), juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window.confirming);
    EXPECT_FALSE (box().isVisible());
    EXPECT_FALSE (window.content.undoManager.canUndo());
}

TEST_F (LoadEmpty, loadsInitAsOneUndoStepThatRestoresTheWholeKitAndRedoes)
{
    arrangeKit();
    auto& window = open (true);
    auto& content = window.content;
    // The view is moved off its starting state as well. Loading has to reset the voice, the page,
    // the keyboard switch and the preset undo, and the checks below would mean little if these
    // still had their initial values.
    content.selectedVoice = 4;
    content.setPage (MainPage::kitFx);
    content.presets.undoLoadKit = radir->kitTree();
    content.presets.refresh();
    content.setKeyboardEnabled (true);

    input.click (find ("init-patch"));
    input.click (boxButton ("Load empty"));

    EXPECT_FALSE (window.confirming);
    EXPECT_FALSE (box().isVisible());
    EXPECT_FLOAT_EQ (probe ("bpm"), probe.defaultOf ("bpm"));
    EXPECT_FLOAT_EQ (probe (Radir::id (0, "s4on")), 0.0f);
    EXPECT_EQ (radir->parameters.state["kitName"].toString(), "INIT");
    EXPECT_EQ (radir->sampleSnapshot (2), nullptr);
    EXPECT_EQ (radir->tableSnapshot (5), nullptr);
    EXPECT_EQ (content.selectedVoice, 0);
    EXPECT_EQ (content.page, MainPage::beatGrid);
    EXPECT_FALSE (content.keysEnabled);
    EXPECT_FALSE (content.presets.undoLoadKit.isValid());
    EXPECT_FALSE (content.presets.undoLoadButton.isEnabled());
    EXPECT_EQ (content.statusLabel.getText(),
               "INIT - empty pattern, default sounds and FX. Undo edit restores the previous kit. Saved slots and mappings are kept.");
    EXPECT_EQ (content.undoManager.getUndoDescription(), "Load empty");

    ASSERT_TRUE (content.undoManager.undo());
    EXPECT_FLOAT_EQ (probe ("bpm"), 97.0f);
    EXPECT_FLOAT_EQ (probe (Radir::id (3, "tune")), 5.0f);
    EXPECT_FLOAT_EQ (probe (Radir::id (0, "s4on")), 1.0f);
    EXPECT_EQ (radir->parameters.state["kitName"].toString(), "Groove");
    // Asserted because the next line dereferences the snapshot; a null one has to stop the test
    // here.
    ASSERT_NE (radir->sampleSnapshot (2), nullptr);
    EXPECT_EQ (radir->sampleSnapshot (2)->audio.getNumSamples(), 4800);
    ASSERT_NE (radir->tableSnapshot (5), nullptr);
    EXPECT_EQ (radir->tableSnapshot (5)->name, "Saw");
    EXPECT_FLOAT_EQ (probe ("run"), 0.0f) << "undo never starts the transport";
    EXPECT_FLOAT_EQ (probe ("record"), 0.0f) << "undo never arms recording";

    ASSERT_TRUE (content.undoManager.redo());
    EXPECT_EQ (radir->parameters.state["kitName"].toString(), "INIT");
    EXPECT_EQ (radir->sampleSnapshot (2), nullptr);

    // The snapshot survives the round trip for a second undo.
    ASSERT_TRUE (content.undoManager.undo());
    EXPECT_NE (radir->sampleSnapshot (2), nullptr);
    EXPECT_NE (radir->tableSnapshot (5), nullptr);
}

TEST_F (LoadEmpty, theUndoStepWeighsWhatItKeeps)
{
    // Twelve long samples must count for their bytes, or an undo history of 131,072 units could
    // keep gigabytes alive.
    const auto emptyKit = drumsUI::InitPatch (*radir).getSizeInUnits();
    for (int voice = 0; voice < numVoices; ++voice)
        radir->setSample (voice, testSamples::make (2, 48000, [] (int i) { return (float) (i % 97) / 97.0f; }));
    // Both actions are temporaries that are measured but never performed, so the kit is not
    // cleared in between and the twelve samples account for the difference.
    const auto withSamples = drumsUI::InitPatch (*radir).getSizeInUnits();

    // Twelve voices, two channels, 48,000 frames and two bytes make 2,304,000.
    const int sampleBytes = 12 * 2 * 48000 * 2; // at least 16 bits a sample once encoded
    EXPECT_GT (withSamples - emptyKit, sampleBytes);
    EXPECT_LT (emptyKit, 4 * 1024 * 1024);

    // The second argument is the number of transactions kept even when the unit limit is passed.
    // One sample alone weighs at least 2 x 48,000 x 2 = 192,000, more than the 131,072 allowed, so
    // of the four steps just these two remain.
    juce::UndoManager history (131072, 2);
    for (int i = 0; i < 4; ++i)
    {
        // Without a new transaction the four actions would be joined and undone together.
        history.beginNewTransaction();
        history.perform (new drumsUI::InitPatch (*radir));
        // The step just performed has cleared the samples, so one is put back for the next step to
        // hold.
        radir->setSample (0, testSamples::make (2, 48000, [] (int) { return 0.5f; }));
    }
    int transactions = 0;
    while (history.undo())
        ++transactions;
    EXPECT_EQ (transactions, 2) << "only the two newest of the heavy steps are kept";
}
