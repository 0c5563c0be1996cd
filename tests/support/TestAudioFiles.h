#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

/** Small audio fixtures written by the tests themselves into a temporary folder. */
namespace testAudio
{
enum class Format { wav, aiff, flac, ogg };

/** Writes the buffer in the given format; false when the format refuses the layout or depth. */
bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, Format format, int bits = 24);

/** channels x frames of a sine of the given number of cycles per frame, each channel at its own
    amplitude (channel c: amplitude / (c + 1)). */
juce::AudioBuffer<float> sine (int channels, int frames, double cyclesPerFrame, float amplitude = 0.5f);

/** A fresh folder that is deleted with the object: in the system's temporary folder, or inside
    the given one. */
struct Folder
{
    Folder();
    explicit Folder (const juce::File& parent);
    ~Folder();
    juce::File file (const juce::String& name) const { return root.getChildFile (name); }
    juce::File root;
};
} // namespace testAudio
