#pragma once

#include "engine/samples/DecodeResult.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

class CountingInputStream;

/** An audio file opened for decoding, with the checks that the framework's readers leave out.

    The readers fill whatever a file lacks with zeros and report success, and a reader that meets a
    frame wider than its buffer loops for ever reading nothing. So nothing is decoded unless the
    encoding is one the reader handles and the file holds every frame its header claims (compressed
    data is decoded once, without keeping it, to count its frames), and every read of uncompressed
    data must deliver all of its bytes. The audio is allocated only after those checks, so a tiny
    file that claims a minute of audio costs nothing. */
class CheckedAudioFile
{
public:
    using Cancelled = std::function<bool()>;

    /** Opens the file with the first of the manager's formats that reads it. */
    CheckedAudioFile (const juce::File& file, juce::AudioFormatManager& formats);

    /** Opens the file with the one format. */
    CheckedAudioFile (const juce::File& file, juce::AudioFormat& format);

    ~CheckedAudioFile();

    /** False when the file cannot be opened: missing, a folder, not readable. An empty file, a pipe
        or a device counts as opened, with nothing in it that a format could read. */
    bool opened() const noexcept { return wasOpened; }

    /** The reader, null when no format reads the file. */
    juce::AudioFormatReader* reader() const noexcept { return formatReader.get(); }

    /** True when the reader can decode the file's samples: a sample size and frame width that it
        reads, in a format whose completeness can be checked. */
    bool encodingSupported() const;

    /** Before anything is decoded: complete when the encoding is supported and the file holds every
        frame its header claims. Compressed data is decoded once for this, keeping nothing, with the
        cancel request asked along the way. */
    DecodeResult check (const Cancelled& cancelled);

    /** Reads `count` frames from `start` into the buffer's channels (the reader's first ones) from
        `startInDestination` on; false when the reader fails or an uncompressed read does not deliver
        every byte it asks for: the file ended early, or the read made no progress. */
    bool read (juce::AudioBuffer<float>& destination, int startInDestination, int count, juce::int64 start);

    /** Checks, then decodes every frame into `audio`, resized to `channels` by the reader's length,
        which the caller has checked against its own limits; nothing is allocated before the check.
        The cancel request is asked between stretches of decoding. */
    DecodeResult decode (juce::AudioBuffer<float>& audio, int channels, const Cancelled& cancelled);

private:
    std::unique_ptr<CountingInputStream> openStream();
    void adopt (juce::AudioFormatReader* reader, CountingInputStream* readerStream);
    bool uncompressed() const;
    juce::int64 bytesPerFrame() const;
    DecodeResult checkContent (const Cancelled& cancelled);

    juce::File file;
    bool wasOpened = false;
    CountingInputStream* stream = nullptr; // owned by the reader
    std::unique_ptr<juce::AudioFormatReader> formatReader;
};
