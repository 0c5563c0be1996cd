/*
 * Renders a plug-in to a WAV file faster or slower than real time, as the machine allows.
 * renderToWav sorts the events, opens the writer, then for each block fills a MIDI buffer, calls
 * process(), meters the result and writes it. The member buffer serves as input and output for
 * each block, so its content has to be used before the next call. The processor must be prepared
 * beforehand, with a block size no smaller than the one given here.
 */
#include "OfflineRenderer.h"

#include "HostErrors.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
class SignalMeter
{
public:
    // Frames are counted once per call, not per channel, whereas the sample counts cover each
    // channel passed in. A mono output is passed twice, which leaves peak and rms as they were but
    // counts its non-finite samples double.
    void add (const float* const* channels, int numChannels, int numSamples)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
            {
                const auto sample = channels[channel][i];

                // One NaN or infinity added to the sum would spoil the rms of the whole render, so
                // such samples are counted and otherwise skipped.
                if (! std::isfinite (sample))
                {
                    ++statistics.nonFiniteSamples;
                    continue;
                }

                statistics.peak = std::max (statistics.peak, std::abs (sample));
                sumOfSquares += (double) sample * (double) sample;
                ++finiteSamples;
            }

        statistics.frames += numSamples;
    }

    RenderStatistics result() const
    {
        auto summary = statistics;
        // Divides by the samples that were summed, not by the frames: 480 clean stereo frames give
        // 960. With none, the result is 0 instead of a division by zero.
        summary.rms = finiteSamples > 0 ? std::sqrt (sumOfSquares / (double) finiteSamples) : 0.0;
        return summary;
    }

private:
    RenderStatistics statistics;
    double sumOfSquares = 0.0;
    juce::int64 finiteSamples = 0;
};

std::unique_ptr<juce::AudioFormatWriter> createFloatWavWriter (const juce::File& file, double sampleRate)
{
    // An existing file is deleted because FileOutputStream would otherwise append to it, leaving
    // the old data in front of the new header.
    if (! file.getParentDirectory().createDirectory() || (file.exists() && ! file.deleteFile()))
        throw HostError ("cannot write " + file.getFullPathName().toStdString());

    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk())
        throw HostError ("cannot write " + file.getFullPathName().toStdString());

    juce::WavAudioFormat wav;
    // Two channels at 32 bits, which JUCE's WAV format writes as floating point. The stream is
    // passed as a raw pointer and stays with the unique_ptr until a writer exists, so the throw
    // below still closes it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));

    if (writer == nullptr)
        throw HostError ("cannot create a WAV writer for " + file.getFullPathName().toStdString());

    stream.release(); // the writer owns it now
    return writer;
}

// Events sorted by offset; those past the end are reported, since a silently dropped note would
// make a render look broken.
std::vector<ScheduledMidiEvent> eventsWithin (std::vector<ScheduledMidiEvent> events, juce::int64 totalFrames)
{
    // Stable, so events on the same sample keep the order in which they were queued; a note-off
    // followed by a note-on there must not change places.
    std::stable_sort (events.begin(), events.end(),
                      [] (const auto& a, const auto& b) { return a.sampleOffset < b.sampleOffset; });

    // Relies on the sort: everything from the first late event onwards is late too. With 48000
    // frames the last offset that is sent is 47999.
    const auto end = std::find_if (events.begin(), events.end(),
                                   [totalFrames] (const auto& event) { return event.sampleOffset >= totalFrames; });

    for (auto it = end; it != events.end(); ++it)
        std::cerr << "warning: MIDI event at sample " << it->sampleOffset << " is past the end of the render ("
                  << totalFrames << " samples) and is not sent\n";

    events.erase (end, events.end());
    return events;
}
} // namespace

// JUCE processes in place, so the buffer needs as many channels as the larger of input and output.
// The minimum of 1 keeps it valid for a processor that has neither.
OfflineRenderer::OfflineRenderer (juce::AudioProcessor& processorIn, int blockSizeIn)
    : processor (processorIn),
      blockSize (blockSizeIn),
      buffer (std::max ({ 1, processorIn.getTotalNumInputChannels(), processorIn.getTotalNumOutputChannels() }),
              blockSizeIn)
{
}

void OfflineRenderer::process (int numSamples, juce::MidiBuffer& midi)
{
    // Refers to the member buffer's memory without copying, so the output can be read from there
    // afterwards. The number of samples must not exceed the block size the buffer was made with.
    juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples);
    // Gives the plug-in silence as input; otherwise it would be fed its own output from the block
    // before.
    block.clear();

    const juce::ScopedLock lock (processor.getCallbackLock());
    processor.processBlock (block, midi);
}

void OfflineRenderer::processSilentBlock()
{
    juce::MidiBuffer midi;
    process (blockSize, midi);
}

RenderStatistics OfflineRenderer::renderToWav (double seconds, std::vector<ScheduledMidiEvent> events,
                                               const juce::File& output)
{
    const auto outputChannels = processor.getTotalNumOutputChannels();

    // Tested before the output file is touched, so an earlier render at that path survives this
    // error.
    if (outputChannels == 0)
        throw HostError ("the plug-in has no audio output to render");

    const auto sampleRate = processor.getSampleRate();
    // Rounded to the nearest frame. A very short time can give 0: 0.00001 s at 48000 Hz is 0.48
    // frames. The loop is then skipped and the file has no samples.
    const auto totalFrames = (juce::int64) std::llround (seconds * sampleRate);
    const auto scheduled = eventsWithin (std::move (events), totalFrames);
    auto writer = createFloatWavWriter (output, sampleRate);

    // Fetched once for all blocks, which works because the buffer is not resized during the
    // render.
    const float* stereo[2] = { buffer.getReadPointer (0), buffer.getReadPointer (outputChannels > 1 ? 1 : 0) };
    SignalMeter meter;
    juce::MidiBuffer midi;
    auto nextEvent = scheduled.begin();

    for (juce::int64 blockStart = 0; blockStart < totalFrames; blockStart += blockSize)
    {
        // The last block may be shorter: 1200 frames in blocks of 512 are processed as 512, 512
        // and 176.
        const auto numSamples = (int) std::min ((juce::int64) blockSize, totalFrames - blockStart);

        // Drops the events of the block before, and anything the plug-in wrote into the buffer as
        // MIDI output.
        midi.clear();

        // Continues where the previous block stopped, which needs the events sorted. Positions are
        // relative to the block: with blocks of 512, an event at sample 600 goes into the second
        // one at position 88.
        for (; nextEvent != scheduled.end() && nextEvent->sampleOffset < blockStart + numSamples; ++nextEvent)
            midi.addEvent (nextEvent->message, (int) (nextEvent->sampleOffset - blockStart));

        process (numSamples, midi);

        meter.add (stereo, 2, numSamples);

        if (! writer->writeFromFloatArrays (stereo, 2, numSamples))
            throw HostError ("writing " + output.getFullPathName().toStdString() + " failed");
    }

    writer.reset(); // completes the header before anyone reads the file
    return meter.result();
}
