/*
 * Defines the table that describes the mono chain's twenty parameters, one row each with key,
 * label, lowest and highest value and default. Rows are grouped by effect, each group opening with
 * its mix, and every mix defaults to 0, so no effect is mixed in until its mix is raised.
 */
#include "engine/VoiceEffects.h"

// Row order is a contract: the engine hands over values by position, so moving a row means moving
// its value there too. The array length is fixed by numSpecs; an extra row fails to compile, but a
// missing one leaves a zeroed entry silently.
const std::array<EffectSpec, VoiceEffects::numSpecs> VoiceEffects::specs { {
    { "fxCrush",         "Crush mix",             0.0f,   1.0f,     0.0f,     1.0f },
    { "fxBits",          "Bit depth",             4.0f,   16.0f,    12.0f,    1.0f },
    { "fxRate",          "Crush sample rate",     500.0f, 48000.0f, 12000.0f, 0.4f },
    { "fxChorus",        "Chorus mix",            0.0f,   1.0f,     0.0f,     1.0f },
    { "fxChorusRate",    "Chorus rate",           0.05f,  5.0f,     0.7f,     0.5f },
    { "fxChorusDepth",   "Chorus depth",          0.0f,   1.0f,     0.4f,     1.0f },
    { "fxPhaser",        "Phaser mix",            0.0f,   1.0f,     0.0f,     1.0f },
    { "fxPhaserRate",    "Phaser rate",           0.05f,  5.0f,     0.4f,     0.5f },
    { "fxPhaserDepth",   "Phaser depth",          0.0f,   1.0f,     0.5f,     1.0f },
    { "fxDelay",         "Delay mix",             0.0f,   0.8f,     0.0f,     1.0f },
    { "fxDelayTime",     "Delay time",            0.01f,  2.0f,     0.25f,    0.4f },
    { "fxFeedback",      "Delay feedback",        0.0f,   0.85f,    0.3f,     1.0f },
    { "fxDelaySync",     "Delay sync",            0.0f,   1.0f,     1.0f,     1.0f },
    { "fxDivision",      "Delay division",        0.0f,   5.0f,     1.0f,     1.0f },
    { "fxReverb",        "Reverb mix",            0.0f,   0.8f,     0.0f,     1.0f },
    { "fxRoom",          "Room size",             0.0f,   0.95f,    0.5f,     1.0f },
    { "fxDamping",       "Reverb damping",        0.0f,   1.0f,     0.5f,     1.0f },
    { "fxCompressor",    "Compressor mix",        0.0f,   1.0f,     0.0f,     1.0f },
    { "fxThreshold",     "Compressor threshold", -48.0f,  0.0f,    -24.0f,    1.0f },
    { "fxRatio",         "Compressor ratio",      1.0f,   12.0f,    4.0f,     1.0f },
} };
