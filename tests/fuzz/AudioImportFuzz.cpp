// Sample and wavetable import fed with arbitrary bytes, as a user may pick any file. Beyond the
// sanitizers' findings (and the fuzzer's own limits on time and memory, which catch a hang or a
// file that makes the import allocate without bound), every import must either refuse with a
// message or give audio that keeps its promises.

#include "FuzzSetup.h"

#include "engine/samples/DrumSample.h"
#include "engine/wavetables/CustomTable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
void checkSample (const juce::File& file)
{
    juce::String error;
    const auto sample = DrumSample::import (file, DrumSample::keepName, error);
    if (sample == nullptr)
    {
        if (error.isEmpty())
            fuzzSetup::fail ("a sample import was refused without a message");
        return;
    }

    if (! DrumSample::withinLimits (sample->channels(), sample->rate, sample->frames()))
        fuzzSetup::fail ("an imported sample is outside the limits");

    for (int channel = 0; channel < sample->channels(); ++channel)
        for (int frame = 0; frame < sample->frames(); ++frame)
            if (! (std::abs (sample->audio.getSample (channel, frame)) <= DrumSample::maxMagnitude))
                fuzzSetup::fail ("an imported sample holds a value that is not finite or beyond the limit");
}

void checkTable (const juce::File& file, int frameSize)
{
    juce::String error;
    const auto table = zevividoz::CustomTable::importWav (file, frameSize, error);
    if (table == nullptr)
    {
        if (error.isEmpty())
            fuzzSetup::fail ("a wavetable import was refused without a message");
        return;
    }

    if (table->cycles.empty() || table->cycles.size() > (size_t) zevividoz::CustomTable::maxFrames
        || table->frames.size() != table->cycles.size())
        fuzzSetup::fail ("an imported wavetable has no cycles, too many, or levels that do not match them");

    for (const auto& cycle : table->cycles)
        for (auto value : cycle)
            if (! std::isfinite (value))
                fuzzSetup::fail ("an imported wavetable holds a value that is not finite");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const auto file = fuzzSetup::scratchFile ("input");
    if (! file.replaceWithData (data, size))
        fuzzSetup::fail ("could not write the input to the scratch folder");

    checkSample (file);
    // The size the file's length suggests, and the smallest, which cuts most files into frames.
    checkTable (file, 0);
    checkTable (file, 32);
    return 0;
}
