/*
 * Drives a processor without a real host: it sends MIDI through an ordinary audio block, works out
 * learn-map indices, and carries saved state over into a second processor.
 */
#include "support/LiveMidi.h"

#include "support/StateBytes.h"

namespace liveMidi
{
void play (Radir& radir, std::initializer_list<juce::MidiMessage> messages)
{
    constexpr int blockSize = 256;
    if (radir.getSampleRate() <= 0.0)
        radir.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    int position = 0;
    // Events land at samples 16, 32, 48 and so on, so up to fifteen messages fit inside the
    // 256-sample block.
    for (const auto& message : messages)
        midi.addEvent (message, position += 16);
    radir.processBlock (buffer, midi);
}

int noteSource (int channel, int note)
{
    // Each channel has 256 slots, controllers first and notes from 128: note 60 on channel 2 is
    // 256 + 128 + 60 = 444.
    return (channel - 1) * 256 + 128 + note;
}

int controllerSource (int channel, int number)
{
    return (channel - 1) * 256 + number;
}

std::unique_ptr<Radir> reloaded (Radir& radir)
{
    juce::MemoryBlock bytes;
    radir.getStateInformation (bytes);
    auto restored = std::make_unique<Radir>();
    stateBytes::restore (*restored, bytes);
    return restored;
}
} // namespace liveMidi
