/*
 * Readies the stage's parts for a sample rate; gain and delay levels share one ramp length of 5
 * ms, 220 samples at 44.1 kHz.
 */
#include "engine/master/MasterStage.h"

#include <cmath>

void MasterStage::prepare (double sampleRate, int declickSamples, float gain, float send, float feedback, double bpm)
{
    click.prepare (sampleRate);
    fade.prepare (declickSamples);

    const int shortRamp = (int) std::floor (0.005 * sampleRate);
    gainRamp.reset (shortRamp);
    gainRamp.setCurrentAndTargetValue (gain);
    delay.prepare (sampleRate, shortRamp, send, feedback, bpm);
}
