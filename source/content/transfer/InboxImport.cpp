/*
 * Turns a received temporary file into a stored, catalogued sample, or gives back the sentence
 * that says why not. The audio is decoded and hashed before the inbox lock is entered, so others
 * waiting for the inbox do not wait for that work. Under the lock the catalogue is loaded,
 * searched for the same SHA-256, extended and written back. Each step returns at its first
 * failure, and an empty string stands for success throughout.
 */
#include "content/transfer/InboxImport.h"

#include "content/samples/SampleCatalogue.h"
#include "content/samples/SampleLibrary.h"
#include "content/transfer/InboxLock.h"
#include "content/transfer/TransferRules.h"
#include "engine/samples/CheckedAudioFile.h"
#include "engine/samples/DrumSample.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cmath>

namespace
{
const char* const undecodableMessage = "Could not decode this file. Use WAV, AIFF or FLAC.";
const char* const limitsMessage = "Use mono/stereo samples up to 60 seconds, at 8-192 kHz.";
const char* const invalidValuesMessage = "This sample contains invalid audio values.";
const char* const decodingFailedMessage = "Audio decoding failed.";
const char* const stoppedMessage = "Transfer stopped.";
const char* const unreadableUploadMessage = "Could not read the upload.";
const char* const busyMessage = "The sample inbox is busy. Please retry.";
const char* const fullCatalogueMessage = "The import catalogue is full.";
const char* const unreadableCatalogueMessage = "The import catalogue could not be read. Existing files were kept.";
const char* const tooManyMessage = "Wi-Fi Imports has reached 2,000 samples.";
const char* const notStoredMessage = "Could not store this sample.";
const char* const catalogueNotSavedMessage = "Could not save the sample catalogue.";

// A property that is missing or not a string reads as empty. An empty text can never equal a
// digest of 64 hex characters, so a record without a hash matches no upload.
juce::String textOf (const juce::var& value)
{
    return value.isString() ? value.toString() : juce::String();
}
} // namespace

InboxImport::InboxImport (juce::File folder, juce::String lock, int lockWait, StopCheck stop)
    : inbox (std::move (folder)), lockName (std::move (lock)), lockWaitMs (lockWait), shouldStop (std::move (stop))
{
}

juce::String InboxImport::import (const juce::File& upload, const juce::String& name, const juce::String& category) const
{
    // Whatever happens below, the received file does not stay behind under its temporary name.
    const juce::ScopeGuard remove { [&upload] { upload.deleteFile(); } };

    Audio audio;
    if (auto error = check (upload, audio); error.isNotEmpty())
        return error;

    juce::String sha256;
    {
        juce::FileInputStream in (upload);
        if (! in.openedOk())
            return unreadableUploadMessage;
        // The digest covers the file's bytes, not its decoded audio: the same sound saved as WAV
        // and as FLAC gives two different samples. The inner block closes the stream before the
        // file is moved.
        sha256 = juce::SHA256 (in).toHexString();
    }

    const auto extension = transferRules::audioExtension (name);

    auto record = std::make_unique<juce::DynamicObject>();
    record->setProperty ("id", "wifi:" + sha256);
    record->setProperty ("name", transferRules::recordName (name));
    record->setProperty ("category", category);
    record->setProperty ("source", SampleLibrary::inboxName);
    record->setProperty ("file", juce::String()); // named once the file is stored
    // Length in seconds: 96000 frames at 48000 Hz give 2.0. The cast keeps the division in
    // floating point.
    record->setProperty ("duration", (double) audio.frames / audio.rate);
    record->setProperty ("channels", audio.channels);
    record->setProperty ("sha256", sha256);

    // Declared in the function's scope so that it is held until file() has returned, which covers
    // reading, storing and rewriting as one step.
    InboxLock lock (lockName);
    if (! lock.enter (lockWaitMs))
        return busyMessage;

    // The var takes over the reference-counted object that release() lets go of.
    return file (upload, juce::var (record.release()), sha256, extension);
}

juce::String InboxImport::check (const juce::File& upload, Audio& audio) const
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    CheckedAudioFile source (upload, formats);

    const auto* reader = source.reader();
    if (reader == nullptr)
        return undecodableMessage;

    // Judged from the header facts before any decoding, so an overlong file costs no decoding and
    // the buffer below gets an accepted channel count.
    if (! DrumSample::withinLimits (reader->numChannels, reader->sampleRate, reader->lengthInSamples))
        return limitsMessage;

    switch (source.check (shouldStop))
    {
        case DecodeResult::complete: break;
        case DecodeResult::cancelled: return stoppedMessage;
        case DecodeResult::undecodable: return decodingFailedMessage;
    }

    audio.channels = (int) reader->numChannels;
    audio.frames = reader->lengthInSamples;
    audio.rate = reader->sampleRate;

    // One buffer serves all blocks, so memory use does not grow with the length of the sample.
    juce::AudioBuffer<float> block (audio.channels, decodeBlockFrames);
    for (juce::int64 done = 0; done < audio.frames; done += decodeBlockFrames)
    {
        if (shouldStop())
            return stoppedMessage;

        // The last block may be short: 20000 frames are read as 8192, 8192 and 3616. Only these
        // first frames of the buffer are examined, since the rest still holds the block before.
        const int frames = (int) juce::jmin<juce::int64> (decodeBlockFrames, audio.frames - done);
        if (! source.read (block, 0, frames, done))
            return decodingFailedMessage;

        for (int ch = 0; ch < audio.channels; ++ch)
        {
            const float* values = block.getReadPointer (ch);
            for (int i = 0; i < frames; ++i)
                if (! (std::abs (values[i]) <= DrumSample::maxMagnitude)) // NaN fails too
                    return invalidValuesMessage;
        }
    }

    return {};
}

juce::String InboxImport::file (const juce::File& upload, const juce::var& record, const juce::String& sha256,
                                const juce::String& extension) const
{
    const auto catalogue = inbox.getChildFile (SampleCatalogue::fileName);

    // Without a catalogue the list stays empty, and the first import creates the file.
    juce::Array<juce::var> samples;
    if (catalogue.exists())
    {
        // The size is looked at before loading, so an oversized catalogue is not read into memory.
        if (catalogue.getSize() > SampleCatalogue::maxBytes)
            return fullCatalogueMessage;

        const auto loaded = SampleCatalogue::load (catalogue);
        if (loaded.status == SampleCatalogue::Status::tooLarge)
            return fullCatalogueMessage;
        if (loaded.status != SampleCatalogue::Status::ok)
            return unreadableCatalogueMessage;

        // Only a catalogue loaded with status ok gets here, and the dereference depends on that.
        // The list is a copy, so the edits below reach the disk only through write().
        samples = *loaded.root["samples"].getArray();
    }

    // A sample listed already is not stored twice, unless its file has gone: then the new copy
    // takes the place of the stale record, so the sound is not lost.
    SampleCatalogue::FileResolver files (inbox);
    // Runs backwards because remove() shifts the later entries down: the ones still to be visited
    // keep their indices.
    for (int i = samples.size(); --i >= 0;)
    {
        const auto& listed = samples.getReference (i);
        if (! listed.isObject() || textOf (listed["sha256"]) != sha256)
            continue;

        // A duplicate ends here with nothing written, and the guard in import() deletes the
        // upload.
        if (files.resolve (textOf (listed["file"])).has_value())
            return {};

        samples.remove (i);
    }

    // Counted after stale records are dropped: with 2000 listed and one of them stale, 1999 remain
    // and the replacement still fits.
    if (samples.size() >= maxSamples)
        return tooManyMessage;

    // The stored name is a new UUID plus the extension; the upload's own name goes into the record
    // alone.
    const auto stored = inbox.getChildFile (juce::Uuid().toString() + extension);
    if (! upload.moveFileTo (stored))
        return notStoredMessage;

    // The var shares its object, so the name set here is also in the entry added next. It is set
    // only once the move has succeeded, so no record names a file that was not stored.
    record.getDynamicObject()->setProperty ("file", stored.getFileName());
    samples.add (record);

    if (! SampleCatalogue::write (catalogue, samples))
    {
        // Without its record the stored file would stay in the inbox unlisted, so it is taken
        // back. The upload's own path is already empty after the move.
        stored.deleteFile();
        return catalogueNotSavedMessage;
    }

    return {};
}
