#include "engine/samples/SamplePreview.h"

#include <new>

namespace
{
constexpr double fadeSeconds = 0.002;
constexpr float ceiling = 0.25f;

/** How long the destructor waits for the loader to end. */
constexpr int exitWaitMs = 2000;

const char* const loaderName = "Drum sample preview loader";
const juce::String cannotStartMessage ("Could not start sample preview.");
const juce::String outOfMemoryMessage ("There is not enough memory to preview this sample.");
} // namespace

/** Runs the shared loader loop; the preview joins it, or leaves it behind still holding the loop's state. */
class SamplePreview::LoaderThread final : public juce::Thread
{
public:
    explicit LoaderThread (std::shared_ptr<Loader> shared) : juce::Thread (loaderName), loader (std::move (shared)) {}
    void run() override { loader->run(); }

private:
    std::shared_ptr<Loader> loader;
};

SamplePreview::SamplePreview() = default;

SamplePreview::~SamplePreview()
{
    // A decode asks after the exit flag between stretches of decoding, so the loader normally
    // ends at once. Should it not, it is left to finish on its own: it holds everything it uses.
    loader->exiting = true;
    loader->wake.signal();
    if (thread != nullptr && ! thread->waitForThreadToExit (exitWaitMs))
        thread.release(); // never deleted: deleting a running thread would wait for it without end
}

juce::String SamplePreview::getThreadName() const
{
    return loaderName;
}

bool SamplePreview::isThreadRunning() const
{
    return thread != nullptr && thread->isThreadRunning();
}

juce::int64 SamplePreview::request (const juce::File& file, int forVoice)
{
    const juce::ScopedLock sl (loader->lock);
    loader->path = file;
    loader->voice = forVoice;
    loader->error = {};
    const auto number = ++loader->requested;

    if (thread == nullptr)
    {
        thread = std::make_unique<LoaderThread> (loader);
        if (! thread->startThread())
            thread.reset();
    }

    if (thread == nullptr)
    {
        loader->error = cannotStartMessage;
        loader->completed = number;
    }

    loader->wake.signal();
    return number;
}

void SamplePreview::stop()
{
    const juce::ScopedLock sl (loader->lock);
    loader->path = juce::File();
    loader->voice = -1;
    loader->error = {};
    const auto number = ++loader->requested;

    // Without a loader nothing else would ever finish this request.
    if (thread == nullptr)
        loader->completed = number;

    loader->wake.signal();
}

juce::String SamplePreview::lastError() const
{
    const juce::ScopedLock sl (loader->lock);
    return loader->error;
}

void SamplePreview::Loader::run()
{
    for (;;)
    {
        wake.wait (-1);
        if (exiting.load())
            return;

        juce::File file;
        auto packet = std::make_unique<Packet>();
        {
            const juce::ScopedLock sl (lock);
            file = path;
            packet->voice = voice;
            packet->request = requested.load();
        }

        const auto number = packet->request;
        juce::String message;
        if (file.getFullPathName().isNotEmpty())
        {
            try
            {
                // A newer request makes this decode pointless; the loader runs again for it.
                packet->sample = DrumSample::import (file, DrumSample::keepName, message, [this, number] {
                    return exiting.load() || requested.load() != number;
                });
            }
            catch (const std::bad_alloc&)
            {
                message = outOfMemoryMessage;
            }
        }

        const juce::ScopedLock sl (lock);
        if (requested.load() == number)
        {
            error = message;
            packets.publish (std::move (packet));
            completed = number;
        }
    }
}

SamplePreview::Frame SamplePreview::next (const Read& read, double hostRate) noexcept
{
    if (! (hostRate > 0.0))
        return {};

    const int fadeLength = juce::jmax (1, (int) (fadeSeconds * hostRate));
    const auto newest = requested.load();

    // Any new request or stop crossfades from what was playing.
    if (newest != seenRequest)
    {
        seenRequest = newest;
        fadeFrom = lastOutput;
        fadeRemaining = fadeLength;
    }

    Frame out;
    const Packet* packet = read.packet;
    if (packet != nullptr && packet->sample != nullptr && packet->request == newest && newest != silencedRequest)
    {
        if (newest != playingRequest)
        {
            playingRequest = newest;
            position = 0.0;
            voiceOfPlaying = packet->voice;
            fadeFrom = lastOutput;
            fadeRemaining = fadeLength;
        }

        const DrumSample& sample = *packet->sample;
        const int frames = sample.frames();
        if (position < frames)
        {
            const double step = sample.rate / hostRate;
            const auto x = sample.read (position, step, 0, frames);

            // The last 2 ms of the sample's own time fade to zero, so a cut-off file ends cleanly.
            const double endFade = juce::jlimit (0.0, 1.0, (frames - position - 1.0) / (fadeSeconds * sample.rate));
            position += step;

            const auto gain = (float) (ceiling / juce::jmax (sample.peak, 1.0f) * endFade);
            out.left = juce::jlimit (-ceiling, ceiling, x.left * gain);
            out.right = juce::jlimit (-ceiling, ceiling, x.right * gain);
        }
    }

    if (fadeRemaining > 0)
    {
        const float d = (float) fadeRemaining / (float) fadeLength;
        --fadeRemaining;
        out.left = d * fadeFrom.left + (1.0f - d) * out.left;
        out.right = d * fadeFrom.right + (1.0f - d) * out.right;
    }

    lastOutput = out;
    return out;
}

bool SamplePreview::isSilent (const Read& read) const noexcept
{
    if (requested.load() != seenRequest || fadeRemaining > 0 || lastOutput.left != 0.0f || lastOutput.right != 0.0f)
        return false;

    const Packet* packet = read.packet;
    const bool plays = packet != nullptr && packet->sample != nullptr && packet->request == seenRequest
                    && seenRequest != silencedRequest
                    && (seenRequest != playingRequest || position < packet->sample->frames());
    return ! plays;
}

void SamplePreview::silence() noexcept
{
    const auto newest = requested.load();
    seenRequest = playingRequest = silencedRequest = newest;
    position = 0.0;
    voiceOfPlaying = -1;
    fadeRemaining = 0;
    lastOutput = fadeFrom = {};
}
