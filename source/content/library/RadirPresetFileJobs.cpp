/*
 * Starts one preset file job at a time and sends an import down the soundbank or single preset
 * path by its file extension.
 */
#include "Plugin.h"

#include "content/library/PortableFiles.h"

const juce::String Radir::presetFileBusy ("Another preset file operation is still running. Try again when it has finished.");

bool Radir::startPresetFileJob (const juce::String& activity, PresetFileJobs::Work work)
{
    if (! presetFileJobs.start (std::move (work)))
        return false;

    presetFileActivity = activity;
    // The job's finish runs later on this same thread, so clearing after the start cannot lose the
    // new outcome.
    presetFileOutcome.reset();
    return true;
}

bool Radir::startImportingUserPresets (const juce::File& file)
{
    if (presetFileJobs.busy())
        return false;

    return file.hasFileExtension (portableFiles::soundbankExtension) ? startImportingUserSoundbank (file)
                                                                      : startImportingUserPreset (file);
}
