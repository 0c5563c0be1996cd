// Host-state restore fed with arbitrary bytes, as a host hands them over from a project file that
// may be damaged or made by anyone. Beyond the sanitizers' findings, every state the processor
// takes must play finite audio, and save, restore and save again to the same bytes. A save of the
// whole kit costs more than the restore, so the round trip is checked for one input in eight,
// chosen by its bytes so that a finding replays.

#include "FuzzSetup.h"

#include "Plugin.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;

juce::MemoryBlock saved (Radir& radir)
{
    juce::MemoryBlock bytes;
    radir.getStateInformation (bytes);
    return bytes;
}

/** A block with a hit on every voice, so that whatever the state set up is heard. */
void playHits (Radir& radir)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    for (int voice = 0; voice < numVoices; ++voice)
        midi.addEvent (juce::MidiMessage::noteOn (10, Radir::notes[voice], (juce::uint8) 100), voice);

    radir.processBlock (buffer, midi);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                fuzzSetup::fail ("a restored state played a sample that is not finite");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return -1;

    // One processor for the whole run, as a host keeps one while it loads project after project.
    static Radir& radir = [] () -> Radir& {
        auto* processor = new Radir();
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        return *processor;
    }();

    radir.setStateInformation (data, (int) size);
    playHits (radir);

    if (size > 0 && data[size / 2] % 8 == 0)
    {
        const auto first = saved (radir);
        radir.setStateInformation (first.getData(), (int) first.getSize());
        if (saved (radir) != first)
            fuzzSetup::fail ("saving a restored state gave other bytes than the state it restored");
    }
    return 0;
}
