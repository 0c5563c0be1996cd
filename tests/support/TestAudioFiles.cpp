/*
 * Makes audio fixtures: sine() computes a buffer, write() encodes a buffer in one of four file
 * formats, and Folder owns the directory where such files can go. A path from Folder::file() is
 * good only while its Folder lives, since the destructor deletes the directory with its contents.
 */
#include "support/TestAudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace testAudio
{
bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, Format format, int bits)
{
    std::unique_ptr<juce::AudioFormat> writerFormat;
    switch (format)
    {
        case Format::wav: writerFormat = std::make_unique<juce::WavAudioFormat>(); break;
        case Format::aiff: writerFormat = std::make_unique<juce::AiffAudioFormat>(); break;
        case Format::flac: writerFormat = std::make_unique<juce::FlacAudioFormat>(); break;
        case Format::ogg: writerFormat = std::make_unique<juce::OggVorbisAudioFormat>(); break;
    }

    // A JUCE output stream appends to a file that exists, so the old file has to go first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (
        writerFormat->createWriterFor (stream.get(), rate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
    if (writer == nullptr)
        return false;

    // The writer owns the stream from here on, so the local pointer must let go or the stream
    // would be deleted twice. When no writer was made, the pointer still owns the stream and
    // closes it.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::AudioBuffer<float> sine (int channels, int frames, double cyclesPerFrame, float amplitude)
{
    // The pitch is relative to the rate: 480 Hz at 48 kHz is 0.01 cycles per frame, a period of
    // 100 frames.
    juce::AudioBuffer<float> audio (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int f = 0; f < frames; ++f)
            audio.setSample (ch, f, amplitude / (float) (ch + 1)
                                        * (float) std::sin (juce::MathConstants<double>::twoPi * cyclesPerFrame * f));
    return audio;
}

// createTempFile only picks an unused name; the directory itself is made in the body.
Folder::Folder() : root (juce::File::createTempFile ("zure-audio"))
{
    root.createDirectory();
}

Folder::Folder (const juce::File& parent) : root (parent.getNonexistentChildFile ("zure-audio", {}, false))
{
    root.createDirectory();
}

Folder::~Folder()
{
    root.deleteRecursively();
}
} // namespace testAudio
