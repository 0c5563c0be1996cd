/*
 * Runs wavetable imports through the completion that wavetableImport() returns, without a real
 * file dialog except in the last test. Each test writes its own WAV files to a temporary folder,
 * hands them to the completion, then reads the outcome from the processor's table snapshots, the
 * parameters, the status line and any modal warning. The completion is tied to the voice and frame
 * size at the moment it is made, so the order of selecting, making and calling it matters.
 */
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/RefusedWavetables.h"
#include "support/TestAudioFiles.h"

/** The inspector's wavetable tab in a window on screen; imports are run by calling the dialog's
    completion as the dialog would. */
class InspectorImport : public EditorFixture
{
protected:
    // Every test starts on voice 2 with the wavetable tab showing, which is why the checks below
    // look at voice 2.
    void SetUp() override
    {
        open (true);
        content().select (2, 0, false);
        content().inspector.tabButtons[2].onClick();
    }

    EditorContent& content() { return editor->content; }
    drumsUI::InspectorArea& area() { return content().inspector; }

    juce::File wav (const juce::String& name, const juce::AudioBuffer<float>& audio)
    {
        const auto file = folder.file (name);
        EXPECT_TRUE (testAudio::write (file, audio, 48000.0, testAudio::Format::wav, 32));
        return file;
    }

    /** The warning box on show, taken over so that it closes when the test is done with it. */
    std::unique_ptr<juce::AlertWindow> takeWarning()
    {
        // With no modal component, or one that is no AlertWindow, the cast gives null, so callers
        // compare the result with nullptr to learn that no warning is up.
        auto* modal = juce::Component::getCurrentlyModalComponent();
        auto* alert = dynamic_cast<juce::AlertWindow*> (modal);
        return std::unique_ptr<juce::AlertWindow> (alert);
    }

    static juce::StringArray buttonsOf (juce::AlertWindow& alert)
    {
        juce::StringArray captions;
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                captions.add (button->getButtonText());
        return captions;
    }

    // This initialiser runs before SetUp, so the base fixture must have created the processor in
    // its constructor.
    ParameterProbe probe { radir->parameters };
    testAudio::Folder folder;
};

TEST_F (InspectorImport, aTableLandsOnTheVoiceSelectedWhenTheDialogOpened)
{
    // Four frames of 256 samples: the chosen frame size splits them, automatic detection would not.
    const auto file = wav ("Four growls.wav", testAudio::sine (1, 1024, 3.0 / 256));
    // Both start away from the values an import leaves behind, so the zeros expected below prove
    // that it wrote them.
    probe.set (Radir::id (2, "sampleEnabled"), 1.0f);
    probe.set (Radir::id (2, "wave"), 3.0f);

    // The item ID is the frame size itself: 1024 samples at 256 each give the four frames expected
    // below.
    area().frameSizeBox.setSelectedId (256, juce::dontSendNotification);
    const auto done = area().wavetableImport();

    // The user moves on while the dialog is open.
    content().select (5, 0, false);
    // ID 1 is the automatic choice. Had the completion read the box or the selection when called,
    // the table would land on voice 5 with another frame count.
    area().frameSizeBox.setSelectedId (1, juce::dontSendNotification);
    done (file);

    const auto table = radir->tableSnapshot (2);
    ASSERT_NE (table, nullptr) << content().statusLabel.getText();
    EXPECT_EQ (table->name, "Four growls");
    EXPECT_EQ (table->frames.size(), 4u);
    EXPECT_EQ (radir->tableSnapshot (5), nullptr);
    EXPECT_FLOAT_EQ (probe (Radir::id (2, "synth")), 1.0f);
    EXPECT_FLOAT_EQ (probe (Radir::id (2, "wave")), 0.0f);
    EXPECT_FLOAT_EQ (probe (Radir::id (2, "sampleEnabled")), 0.0f);
    EXPECT_EQ (content().statusLabel.getText(), "Loaded Four growls.wav into Clap. Embedded when the kit is saved.");
    EXPECT_EQ (takeWarning(), nullptr);
    EXPECT_FALSE (content().undoManager.canUndo()) << "an import is no undo step";

    // "Auto frame size" lets the reader find the size: the same file is one 1024-sample frame.
    content().select (2, 0, false);
    // The box still stands at ID 1 from above, so this import detects the size and gets 1024 /
    // 1024 = 1 frame.
    area().wavetableImport() (file);
    EXPECT_EQ (radir->tableSnapshot (2)->frames.size(), 1u);
    EXPECT_EQ (area().wavetableStatus.getText(), "Loaded: Four growls  /  1 frames") << "the refresh ran at once";
}

TEST_F (InspectorImport, eachRefusalIsShownTwiceAndLeavesTheVoiceAsItWas)
{
    // The voice already plays a table of its own, which a refusal must keep.
    area().wavetableImport() (wav ("Kept.wav", testAudio::sine (1, 512, 2.0 / 512)));
    // Held for the whole loop, so each refusal can be checked against this very table and not
    // merely one that looks alike.
    const auto table = radir->tableSnapshot (2);
    ASSERT_NE (table, nullptr);
    probe.set (Radir::id (2, "sampleEnabled"), 1.0f);
    probe.set (Radir::id (2, "wave"), 2.0f);

    for (const auto& c : refusedWavetables (folder))
    {
        SCOPED_TRACE (c.what);
        // Taken anew for each case, so a change is blamed on the refusal that caused it.
        const auto before = probe.snapshot();
        area().frameSizeBox.setSelectedId (c.frameSizeId, juce::dontSendNotification);
        area().wavetableImport() (c.file);

        EXPECT_EQ (content().statusLabel.getText(), "Import failed: " + c.message);
        // Owned by this pass of the loop: the box is destroyed at its end, so the next case can't
        // mistake it for its own warning.
        const auto warning = takeWarning();
        ASSERT_NE (warning, nullptr);
        EXPECT_EQ (warning->getName(), "Could not import wavetable");
        EXPECT_EQ (warning->getDescription(), "Could not import wavetable. " + c.message) << "the box reads its title and the reason";
        EXPECT_EQ (buttonsOf (*warning), juce::StringArray ("OK"));
        EXPECT_EQ (radir->tableSnapshot (2), table);
        EXPECT_TRUE (probe.changedSince (before).isEmpty()) << probe.changedSince (before).joinIntoString (", ");
    }
}

TEST_F (InspectorImport, aCancelledDialogOrAClosedEditorDoesNothing)
{
    const auto file = wav ("Cycle.wav", testAudio::sine (1, 1024, 1.0 / 1024));
    const auto status = content().statusLabel.getText();
    const auto before = probe.snapshot();

    // An empty File is what a cancelled chooser reports; the folder on the next line exists but is
    // no file. Neither may count as a failed import, so the status text stays and no warning
    // opens.
    area().wavetableImport() (juce::File());
    area().wavetableImport() (folder.root);
    EXPECT_EQ (content().statusLabel.getText(), status);
    EXPECT_EQ (takeWarning(), nullptr);

    // The completion outlives the editor here, so it has to notice that its editor is gone before
    // it touches it. After close() only the processor and the probe are used.
    const auto orphaned = area().wavetableImport();
    close();
    orphaned (file);

    EXPECT_EQ (radir->tableSnapshot (2), nullptr);
    EXPECT_TRUE (probe.changedSince (before).isEmpty());
}

TEST_F (InspectorImport, theButtonOpensOneDialogForWavFiles)
{
    input.click (find ("import"));
    auto& chooser = area().wavetableChooser;
    ASSERT_NE (chooser, nullptr);
    // Kept for its address alone: the second press may destroy this chooser, so it must not be
    // dereferenced afterwards.
    const auto* first = chooser.get();

    // A second press replaces the dialog.
    area().importWavetableButton.onClick();
    EXPECT_NE (chooser.get(), first);
    // Dropping the chooser here ends the dialog before the fixture takes the editor down.
    chooser.reset();
}
