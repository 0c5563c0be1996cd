#include "panels/PresetPanel.h"

namespace drumsUI
{
void PresetPanel::buildFileActions()
{
    importButton.setComponentID ("import-preset");
    importButton.setTooltip ("Import a .radizeved preset or .zodiruri soundbank, including embedded samples. Adds to User "
                             "without replacing existing presets or the current kit.");

    exportPresetButton.setComponentID ("export-preset");
    exportPresetButton.setTooltip ("Share the selected saved User preset as one .radizeved file. Includes its pattern, sounds, "
                                   "samples, waves, FX and modulation. Limit: 256 MiB unpacked. Trim edits keep complete "
                                   "originals embedded; samples longer than 30 seconds require version 0.7.1 or newer.");

    exportBankButton.setComponentID ("export-soundbank");
    exportBankButton.setTooltip ("Export every saved User preset as one .zodiruri soundbank, including samples, wavetables, "
                                 "patterns, FX and modulation. Save your current edits first. Limits: 256 MiB unpacked per "
                                 "preset, 1 GiB per bank, 99 User slots. Samples longer than 30 seconds require version "
                                 "0.7.1 or newer.");
}
} // namespace drumsUI
