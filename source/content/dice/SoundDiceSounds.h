#pragma once

#include "content/dice/SoundDiceState.h"
#include "content/dice/SoundDiceWorker.h"

class Radir;

namespace soundDice
{
/** The complete sounds of a roll: every field of every voice at its default, then a voice with a
    prepared sample plays it (the toms' one sample tuned -5, 0, +5 for low, mid and high tom), the
    sub kick one of the four sub presets with a random decay, and every other voice a random drum
    model (one shared by the toms) with random decay and character. Random draws follow the seed:
    the shared tom model first, then per voice in index order. Message thread (reads the sub
    kick's tune and the parameters' defaults). */
State makeState (Radir& drums, const Prepared& prepared);
} // namespace soundDice
