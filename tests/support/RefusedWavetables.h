#pragma once

#include "support/TestAudioFiles.h"

#include <vector>

/** WAV files that a wavetable import must refuse, written into the folder, each with the frame
    size to choose for it (as the ID of a frame-size chooser: 1 is automatic) and the sentence the
    processor gives. */
struct RefusedWavetable
{
    const char* what;
    juce::File file;
    int frameSizeId;
    juce::String message;
};

std::vector<RefusedWavetable> refusedWavetables (const testAudio::Folder&);
