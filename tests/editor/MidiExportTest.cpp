/*
 * Covers both ways to export the pattern as a MIDI clip: dragging it from a button and saving it
 * through a dialog. SetUp leaves one bar without hits and points TMPDIR at a folder of the test,
 * so each test adds the hits it needs and finds the written files there. A drag builds the clip,
 * writes it into a per-user folder and passes the file to startFileDrag, which the tests replace.
 * For saving, the tests call the function returned by midiClipSave, so no dialog has to be
 * answered. Results are read from the status line and from disk.
 */
#include "editor/beats/PatternMidi.h"
#include "support/EditorFixture.h"
#include "support/EmptyPattern.h"
#include "support/ParameterProbe.h"
#include "support/TestAudioFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const juce::Identifier kitName { "kitName" };
} // namespace

/** The window's "Drag MIDI" button, with the system's temporary folder moved into the test's own. */
class MidiExport : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The environment belongs to the whole process, so the old value is read before it is
        // overwritten and put back in TearDown; otherwise later tests would write into this test's
        // folder.
        savedTemp = juce::SystemStats::getEnvironmentVariable ("TMPDIR", {});
        setenv ("TMPDIR", folder.root.getFullPathName().toRawUTF8(), 1);

        switchOffEveryStep (probe);
        probe.set ("bars", 1.0f);
        probe.set ("resolution", 1.0f);
        radir->parameters.state.setProperty (kitName, "Night Kit", nullptr);
        open (true);
    }

    void TearDown() override
    {
        // The fixture is taken down first, while TMPDIR still points at the test folder, so
        // whatever happens on closing does not see the restored value.
        EditorFixture::TearDown();
        setenv ("TMPDIR", savedTemp.toRawUTF8(), 1);
    }

    juce::String status() const { return editor->content.statusLabel.getText(); }
    // The name ends in the effective user id, so users who share one temporary directory get a
    // folder each. It has to match the name the export uses, as the tests look for the clips here.
    juce::File clipFolder() const { return folder.file ("ZURE DRUMS MIDI " + juce::String ((unsigned long) geteuid())); }

    // Sets "prob" to 1 together with the switch, so that whether the step counts as a hit does not
    // depend on a value left from before.
    void hit (int voice, int step)
    {
        probe.set (Radir::stepID (voice, step, "on"), 1.0f);
        probe.set (Radir::stepID (voice, step, "prob"), 1.0f);
    }

    /** A drag from the button, with the drag itself replaced: it records the file and says whether it started. */
    juce::File drag (bool starts)
    {
        // Stays a null File if the export fails before a drag is started, which is how the tests
        // recognise a refused clip.
        juce::File dragged;
        editor->startFileDrag = [&dragged, starts] (const juce::File& file)
        {
            dragged = file;
            return starts;
        };
        editor->dragMidiButton.onDragStart();
        return dragged;
    }

    testAudio::Folder folder;
    juce::String savedTemp;
    ParameterProbe probe { radir->parameters };
};

TEST_F (MidiExport, aDragWritesTheClipIntoAFolderOnlyTheUserCanReadAndReportsIt)
{
    hit (0, 0);
    hit (1, 4);
    const auto file = drag (true);

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getParentDirectory(), clipFolder());
    EXPECT_TRUE (file.getFileName().matchesWildcard ("Night Kit - 1 bars - *.mid", false)) << file.getFileName();
    // The kit name may hold separators too, so the unique part is taken after the last one.
    const auto uuid = file.getFileNameWithoutExtension().fromLastOccurrenceOf (" - ", false, false);
    EXPECT_EQ (uuid.length(), 32);
    EXPECT_TRUE (uuid.containsOnly ("0123456789abcdef")) << uuid;

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // Building the unchanged pattern again gives the same bytes, so the file can be compared as a
    // whole.
    EXPECT_EQ (written, patternMidi::build (*radir).data);

    struct stat info {};
    ASSERT_EQ (stat (clipFolder().getFullPathName().toRawUTF8(), &info), 0);
    // st_mode also carries the file type, so the mask keeps the nine permission bits. 0700 gives
    // the owner full access and others none.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    EXPECT_EQ (status(), "2 MIDI notes / 1 bars. Drop on an instrument track. Use MIDI only here to avoid doubled playback.");

    // Every drag a file of its own; the earlier one stays for the host.
    const auto second = drag (false);
    // The clip is written before the drag is tried, so even a drag that does not start has a file.
    EXPECT_NE (second, file);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (status(), "Could not start the drag. Click Drag MIDI to save a .mid file instead.");

    // A pitch on a step adds a sentence to the report but leaves the count at two notes.
    probe.set (Radir::stepID (1, 4, "pitch"), 3.0f);
    drag (true);
    EXPECT_EQ (status(), "2 MIDI notes / 1 bars. Per-step pitch is sequencer-only; MIDI exports drum triggers. "
                         "Drop on an instrument track. Use MIDI only here to avoid doubled playback.");
}

TEST_F (MidiExport, aClipFolderThatIsNotTheUsersOwnIsRefusedOrClosed)
{
    hit (0, 0);

    // Open to everyone: closed to the owner before use.
    ASSERT_TRUE (clipFolder().createDirectory());
    // The mode is set explicitly because the process umask may take bits away when a folder is
    // created.
    ASSERT_EQ (chmod (clipFolder().getFullPathName().toRawUTF8(), 0777), 0);
    ASSERT_TRUE (drag (true).existsAsFile());
    struct stat info {};
    ASSERT_EQ (stat (clipFolder().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    // A link planted in its place, and a plain file: no clip, the reason on the status line.
    for (const bool link : { true, false })
    {
        // The first pass removes the folder made above. On the second there is nothing left, which
        // JUCE also reports as success.
        ASSERT_TRUE (clipFolder().deleteRecursively());
        const auto elsewhere = folder.file ("elsewhere");
        ASSERT_TRUE (elsewhere.createDirectory());
        if (link)
            ASSERT_TRUE (elsewhere.createSymbolicLink (clipFolder(), true));
        else
            ASSERT_TRUE (clipFolder().create());

        EXPECT_EQ (drag (true), juce::File());
        EXPECT_EQ (status(), "The folder " + clipFolder().getFullPathName() + " for MIDI clips belongs to someone else.");
        // An empty target folder shows that the clip was not written through the link.
        EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFiles), 0);
        clipFolder().deleteFile();
        elsewhere.deleteRecursively();
    }
}

TEST_F (MidiExport, aClipThatCannotBeWrittenReportsTheSystemsReason)
{
    // No clip data: no empty file is left for the host.
    juce::String error;
    EXPECT_EQ (patternMidi::makeDragFile ({}, error), juce::File());
    EXPECT_EQ (error, "Could not write the temporary MIDI clip.");

    // The temporary folder is gone: the system's own words.
    hit (0, 0);
    // The window is already open at this point, so the export has to look up TMPDIR at the time of
    // the drag. The missing parent folder is not created, hence ENOENT.
    setenv ("TMPDIR", folder.file ("gone").getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (drag (true), juce::File());
    EXPECT_EQ (status(), juce::String (std::strerror (ENOENT)));
}

TEST_F (MidiExport, aClickSavesThroughADialogAndAFailedBuildOnlyReports)
{
    // Nothing to export: the reason, no dialog.
    input.click (find ("drag-midi"));
    EXPECT_EQ (status(), "No audible hits to export. Add hits or check mute, solo and Chance settings.");
    EXPECT_EQ (editor->chooser, nullptr);
    drag (true);
    EXPECT_EQ (status(), "No audible hits to export. Add hits or check mute, solo and Chance settings.");
    // The build comes before any work on disk, so a pattern without audible hits leaves not even
    // the folder behind.
    EXPECT_FALSE (clipFolder().exists());

    hit (0, 0);
    input.click (find ("drag-midi"));
    ASSERT_NE (editor->chooser, nullptr);
    const auto* first = editor->chooser.get();
    editor->dragMidiButton.onClick();
    EXPECT_NE (editor->chooser.get(), first) << "a second click replaces the dialog";
    // Drops the dialog, because from here on the test calls the completion itself.
    editor->chooser.reset();

    // The dialog's completion: a chosen file gets the clip, a cancelled dialog does nothing.
    const auto clip = patternMidi::build (*radir);
    const auto target = folder.file ("Beat.mid");
    // midiClipSave takes the clip's bytes and the opening of the status text and returns the
    // function that receives the chosen file. The report is that opening followed by the result.
    editor->midiClipSave (clip.data, "1 MIDI notes / 1 bars. ") (target);
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, clip.data);
    EXPECT_EQ (status(), "1 MIDI notes / 1 bars. Saved Beat.mid. Import it onto an instrument track.");

    // A marker text: if the cancelled save reported anything, it would be overwritten.
    editor->content.setStatus ("unchanged");
    editor->midiClipSave (clip.data, "") (juce::File());
    EXPECT_EQ (status(), "unchanged");

    const auto unwritable = folder.file ("locked");
    ASSERT_TRUE (unwritable.createDirectory());
    // 0500 lets the owner list and enter the folder but not create files in it.
    ASSERT_EQ (chmod (unwritable.getFullPathName().toRawUTF8(), 0500), 0);
    if (geteuid() != 0) // the superuser writes anywhere
    {
        editor->midiClipSave (clip.data, "") (unwritable.getChildFile ("Beat.mid"));
        EXPECT_EQ (status(), "Could not save the MIDI file.");
    }
    editor->midiClipSave (clip.data, "") (folder.root);
    EXPECT_EQ (status(), "Could not save the MIDI file.") << "a folder is no file";

    // Once the window is gone the completion does nothing.
    const auto orphaned = editor->midiClipSave (clip.data, "");
    // The completion outlives the window here, as one held by a dialog could. It has to notice
    // this before it touches the editor, and it writes no file either, although the target is
    // writable.
    close();
    const auto late = folder.file ("Late.mid");
    orphaned (late);
    EXPECT_FALSE (late.exists());
}
