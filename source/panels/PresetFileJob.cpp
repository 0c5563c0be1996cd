/*
 * Follows a background preset file operation from its start to the message about its result. A
 * start passes its answer to started, which begins following at once; after that the timer calls
 * followFileJob, which collects an outcome from the processor, refreshes the page and hands the
 * outcome to showOutcome for wording. The timer runs as long as the processor reports itself busy.
 */
#include "panels/PresetPanel.h"

#include <utility>

namespace drumsUI
{
namespace
{
/** How often the page looks at a running operation: a percentage that moves smoothly enough. */
constexpr int followIntervalMs = 100;
} // namespace

bool PresetPanel::fileJobIdle() const
{
    return ! drums.presetFileJobs.busy();
}

void PresetPanel::started (bool accepted)
{
    if (! accepted)
    {
        report (Radir::presetFileBusy);
        return;
    }

    followFileJob();
}

void PresetPanel::followFileJob()
{
    drums.finishPresetFileJob();
    // The exchange empties the processor's outcome as it reads it, so a later call cannot report
    // the same one twice.
    auto outcome = std::exchange (drums.presetFileOutcome, std::nullopt);

    if (! drums.presetFileJobs.busy())
        fileJobWatch.stopTimer();
    else if (! fileJobWatch.isTimerRunning())
        fileJobWatch.startTimer (followIntervalMs);

    // The actions come back, or stay off, and the status line shows the progress.
    refresh();

    // Reported after refresh, which may write the progress or the library's own text into the same
    // status line.
    if (outcome.has_value())
        showOutcome (*outcome);
}

void PresetPanel::showOutcome (const Radir::PresetFileOutcome& outcome)
{
    using Operation = Radir::PresetFileOutcome::Operation;
    const auto failed = [&] (const juce::String& prefix) { report (prefix + outcome.error); };

    switch (outcome.operation)
    {
        case Operation::save:
            if (! outcome.succeeded)
            {
                failed ({});
                return refresh();
            }
            setName (outcome.name);
            showUserEntry (outcome.slot);
            return report ("Saved " + outcome.name + " to User preset " + slotNumber (outcome.slot) + ".");

        case Operation::import:
            // An import without a valid slot or with a count of zero is treated as failed too,
            // since the success message needs a slot to show and a count to word.
            if (! outcome.succeeded || outcome.slot < 0 || outcome.count <= 0)
                return failed ("Import failed: ");
            showUserEntry (outcome.slot);
            return report (outcome.count == 1 ? "Imported " + savedName (outcome.slot) + " into User. Choose Load preset to hear it."
                                              : "Imported " + juce::String (outcome.count) + " presets into User. Existing presets kept.");

        case Operation::exportPreset:
            return outcome.succeeded ? report ("Preset exported with all embedded audio.") : failed ("Export failed: ");

        case Operation::exportBank:
            return outcome.succeeded ? report ("Exported " + juce::String (outcome.count) + " User presets with all embedded audio.")
                                     : failed ("Soundbank export failed: ");
    }
}
} // namespace drumsUI
