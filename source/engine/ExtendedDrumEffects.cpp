/*
 * Describes the chorus, echo and reverb settings as one table, and tells from a row's number
 * whether it is a choice, a switch or a continuous value. The row number is the only link between
 * table and functions, so moving or inserting a row means changing the numbers in both.
 */
#include "engine/ExtendedDrumEffects.h"

// Rows 0 to 4 are the chorus, 5 to 11 the echo and 12 to 19 the reverb.
const std::array<EffectSpec, ExtendedDrumEffects::numSpecs> ExtendedDrumEffects::specs { {
    { "fxChorusStyle",    "Chorus style",     0.0f,    2.0f,     0.0f,    1.0f },
    { "fxChorusTone",     "Chorus tone",      800.0f,  18000.0f, 9000.0f, 0.4f },
    { "fxChorusWidth",    "Chorus width",     0.0f,    1.5f,     1.0f,    1.0f },
    { "fxChorusCentre",   "Chorus delay",     0.001f,  0.03f,    0.007f,  0.5f },
    { "fxChorusFeedback", "Chorus feedback",  0.0f,    0.7f,     0.1f,    1.0f },
    { "fxDelayStyle",     "Delay style",      0.0f,    2.0f,     0.0f,    1.0f },
    { "fxDelayTone",      "Echo tone",        800.0f,  18000.0f, 6000.0f, 0.4f },
    { "fxDelayLowCut",    "Echo low cut",     20.0f,   1200.0f,  100.0f,  0.4f },
    { "fxDelayDuck",      "Echo ducking",     0.0f,    1.0f,     0.25f,   1.0f },
    { "fxDelayDiffuse",   "Echo diffusion",   0.0f,    1.0f,     0.65f,   1.0f },
    { "fxDelayMotion",    "Echo movement",    0.0f,    1.0f,     0.25f,   1.0f },
    { "fxDelayPingPong",  "Ping-pong",        0.0f,    1.0f,     0.0f,    1.0f },
    { "fxReverbStyle",    "Reverb style",     0.0f,    2.0f,     0.0f,    1.0f },
    { "fxReverbPreDelay", "Reverb pre-delay", 0.0f,    0.2f,     0.02f,   0.5f },
    { "fxReverbDecay",    "Reverb decay",     0.4f,    24.0f,    6.0f,    0.4f },
    { "fxReverbLowCut",   "Reverb low cut",   20.0f,   1200.0f,  120.0f,  0.4f },
    { "fxReverbDuck",     "Reverb ducking",   0.0f,    1.0f,     0.2f,    1.0f },
    { "fxReverbWidth",    "Reverb width",     0.0f,    1.5f,     1.0f,    1.0f },
    { "fxReverbMotion",   "Reverb movement",  0.0f,    1.0f,     0.25f,   1.0f },
    { "fxReverbFreeze",   "Freeze reverb",    0.0f,    1.0f,     0.0f,    1.0f },
} };

ExtendedDrumEffects::Kind ExtendedDrumEffects::kindOf (int row) noexcept
{
    switch (row)
    {
        case 0: case 5: case 12: return Kind::choice;
        case 11: case 19:        return Kind::toggle;
        // An index outside the table also lands here.
        default:                 return Kind::continuous;
    }
}

int ExtendedDrumEffects::styleOffset (int row) noexcept
{
    // Three names per style row: echo style 2 is entry 3 + 2 = 5. Any row other than 0 and 5 gives
    // 6, so ask only for choice rows.
    return row == 0 ? 0 : (row == 5 ? 3 : 6);
}
