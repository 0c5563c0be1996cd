/*
 * Writes the bad files into the given folder and returns them as a table that pairs a file with
 * its frame size and expected message. The text file, the NaN buffer and the oversized file are
 * prepared first; the others are written while the table is built.
 */
#include "support/RefusedWavetables.h"

#include <filesystem>
#include <limits>

std::vector<RefusedWavetable> refusedWavetables (const testAudio::Folder& folder)
{
    const juce::String cycles ("Use complete cycles: 32-2048 samples per frame, at most 256 frames. Choose the matching frame size.");
    const auto wav = [&folder] (const juce::String& name, const juce::AudioBuffer<float>& audio)
    {
        const auto file = folder.file (name);
        testAudio::write (file, audio, 48000.0, testAudio::Format::wav, 32);
        return file;
    };

    folder.file ("notes.wav").replaceWithText ("RIFF? No.");
    auto withNaN = testAudio::sine (2, 2048, 1.0 / 2048);
    withNaN.setSample (1, 1500, std::numeric_limits<float>::quiet_NaN());
    const auto huge = wav ("huge.wav", testAudio::sine (1, 1024, 1.0 / 1024));
    // Lengthens a small WAV to 33,554,433 bytes, one more than 32 * 1024 * 1024, so that it just
    // crosses the limit.
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), 33'554'433);

    // The 1000 samples of short.wav make 3 frames of 256 with 232 left over.
    return {
        { "text named .wav", folder.file ("notes.wav"), 1, "Choose a readable PCM or float WAV file." },
        { "3000 samples", wav ("odd.wav", testAudio::sine (1, 3000, 0.01)), 1, cycles },
        { "not whole frames of the chosen size", wav ("short.wav", testAudio::sine (1, 1000, 0.01)), 256, cycles },
        { "a NaN", wav ("nan.wav", withNaN), 1, "WAV contains invalid samples." },
        { "over 32 MB", huge, 1, "WAV exceeds 32 MB." },
    };
}
