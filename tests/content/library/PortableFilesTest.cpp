/*
 * Puts the two writers of preset files through the same injected failures and compares their error
 * texts. writeWith() gives either writer the same six bytes of content and collects the result.
 * The faults are passed in as a function that the writer consults at its steps, so no real disk
 * error is needed.
 */
#include "content/library/PortableFiles.h"
#include "support/PrivateTempFolder.h"

#include <gtest/gtest.h>

namespace
{
using Step = AtomicFileWrite::Step;
using Fault = AtomicFileWrite::Fault;

struct Written
{
    bool written = false;
    juce::String error;
};

using Writer = bool (*) (const juce::File&, const std::function<bool (juce::OutputStream&)>&, const AtomicFileWrite::Faults&,
                         juce::String&);

// With contentSucceeds false the content function reports a failure although its bytes went out,
// which stands for a failure in producing the content rather than in the file.
Written writeWith (Writer writer, const juce::File& file, const AtomicFileWrite::Faults& faults, bool contentSucceeds = true)
{
    Written result;
    result.written = writer (file, [&] (juce::OutputStream& out)
    {
        return out.write ("preset", 6) && contentSucceeds;
    }, faults, result.error);
    return result;
}
} // namespace

// A soundbank's staged presets are written as scratch files; whatever fails, they say what a
// preset file's writer says, and leave nothing behind.
TEST (PortableFiles, aScratchPresetFileFailsAtEachStepAsAPresetFileDoes)
{
    PrivateTempFolder temp;
    const auto folder = temp.folder;
    const auto scratch = folder.getChildFile ("scratch.radizeved"), preset = folder.getChildFile ("preset.radizeved");

    const auto written = writeWith (portableFiles::writeScratchPresetFile, scratch, {});
    ASSERT_TRUE (written.written) << written.error;
    EXPECT_EQ (scratch.loadFileAsString(), "preset");
    // Removed so that the exists() checks in the loop and the final count of zero speak of the
    // failed writes alone.
    scratch.deleteFile();

    const struct
    {
        Step step;
        Fault fault;
    } faults[] = {
        { Step::open, Fault (true) },  { Step::write, Fault (true) },  { Step::flush, Fault (true) },
        { Step::open, Fault::diskFull() }, { Step::write, Fault::diskFull() }, { Step::flush, Fault::diskFull() },
    };
    for (const auto& fault : faults)
    {
        // Fails the one step under test. A default Fault lets the other steps go on.
        const auto inject = [&] (const juce::File&, Step step) { return step == fault.step ? fault.fault : Fault(); };
        // The preset file's writer supplies the expected text, so a new wording there does not
        // break this test.
        const auto expected = writeWith (portableFiles::writePresetFile, preset, inject);
        const auto got = writeWith (portableFiles::writeScratchPresetFile, scratch, inject);
        EXPECT_FALSE (got.written) << (int) fault.step;
        EXPECT_EQ (got.error, expected.error) << (int) fault.step << fault.fault.full;
        EXPECT_FALSE (scratch.exists()) << (int) fault.step;
    }

    const auto refused = writeWith (portableFiles::writeScratchPresetFile, scratch, {}, false);
    EXPECT_FALSE (refused.written);
    EXPECT_EQ (refused.error, "Could not write a preset file.");
    EXPECT_FALSE (scratch.exists());
    // The count covers the whole folder, including whatever the preset file's writer might have
    // left.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}
