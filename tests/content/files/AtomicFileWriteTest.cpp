#include "content/files/AtomicFileWrite.h"

#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST (AtomicFileWrite, aFullDiskIsKnownByTheTextTheFileStreamKeeps)
{
    // The system's full device refuses every write for want of space, as a full disk does.
    const juce::File full ("/dev/full");
    if (! full.exists())
        GTEST_SKIP() << "no /dev/full here";

    // Writes at least a buffer long go straight to the device, so the stream's status is the
    // write's own error and not that of a later sync.
    juce::FileOutputStream out (full, 16);
    ASSERT_TRUE (out.openedOk());
    const char bytes[64] {};
    out.write (bytes, sizeof (bytes));
    ASSERT_TRUE (out.getStatus().failed());
    EXPECT_TRUE (AtomicFileWrite::isDiskFullError (out.getStatus().getErrorMessage())) << out.getStatus().getErrorMessage();

    EXPECT_FALSE (AtomicFileWrite::isDiskFullError (""));
    EXPECT_FALSE (AtomicFileWrite::isDiskFullError (juce::String (std::strerror (EACCES))));
}

TEST (AtomicFileWrite, anInjectedFullDiskFailsEachStepAsAFullDiskAndKeepsTheTarget)
{
    testAudio::Folder scratch;
    const auto target = scratch.file ("Target.txt");
    target.replaceWithText ("before");

    using Step = AtomicFileWrite::Step;
    using Fault = AtomicFileWrite::Fault;
    for (const auto step : { Step::open, Step::write, Step::flush, Step::verify, Step::rename })
        for (const bool full : { false, true })
        {
            const auto written = AtomicFileWrite::write (target, [] (juce::OutputStream& out) { return out.writeText ("after", false, false, nullptr); },
                                                         [&] (const juce::File&, Step s) { return s != step ? Fault() : full ? Fault::diskFull() : Fault (true); });
            EXPECT_FALSE (written.written);
            EXPECT_EQ (written.failedAt, step);
            EXPECT_EQ (written.diskFull, full) << (int) step;
            EXPECT_EQ (target.loadFileAsString(), "before");
            EXPECT_EQ (scratch.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
        }
}

TEST (AtomicFileWrite, aStagedFileStaysLockedAgainstTheSweepUntilPublishedOrDiscarded)
{
    testAudio::Folder scratch;
    const auto target = scratch.file ("Target.txt");
    const auto sweep = [&] { return AtomicFileWrite::removeAbandoned (scratch.root, [] (const juce::String&) { return true; }); };
    const auto text = [] (const char* words) { return [words] (juce::OutputStream& out) { return out.writeText (words, false, false, nullptr); }; };

    AtomicFileWrite::Staged staged;
    ASSERT_TRUE (AtomicFileWrite::stage (target, text ("staged"), {}, {}, staged).written);
    const auto temporary = staged.file();
    ASSERT_TRUE (temporary.existsAsFile());

    // However long the decision takes, another instance's sweep finds its writer still at work;
    // so does a sweep after the handle moved on.
    EXPECT_EQ (sweep(), 0);
    auto moved = std::move (staged);
    EXPECT_EQ (sweep(), 0);
    ASSERT_TRUE (temporary.existsAsFile());

    ASSERT_TRUE (AtomicFileWrite::publish (moved, target).written);
    EXPECT_EQ (target.loadFileAsString(), "staged");
    EXPECT_FALSE (temporary.exists());
    EXPECT_EQ (sweep(), 0);

    // One that is given up goes with its handle, and nothing is left to sweep.
    {
        AtomicFileWrite::Staged dropped;
        ASSERT_TRUE (AtomicFileWrite::stage (target, text ("dropped"), {}, {}, dropped).written);
        EXPECT_EQ (sweep(), 0);
    }
    EXPECT_EQ (scratch.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (target.loadFileAsString(), "staged");
}
