#pragma once

#include "Plugin.h"

#include <array>

/** The kits whose audio block the performance figures are taken on: the same five in the Google
    Benchmark and, through saved states, in the instruction counts of bench/callgrind-cases. */
namespace performanceCases
{
enum class Case
{
    defaultBeat,   // every parameter at its default, internal play on
    stopped,       // a fresh instance: transport stopped, nothing sounding
    twelveVoices,  // every step of every voice, effects empty
    everythingOn,  // every step, every effect at its heaviest style on each voice and the kit bus, both LFOs
    twelveSamples, // every step of every voice, each playing a one-second 44.1 kHz stereo sample, some tuned
    twelveSamplesHighQuality, // the same with "sampleHQ" on and rendered offline, so every hit plays a ready cache
};

inline constexpr std::array<Case, 6> all { Case::defaultBeat, Case::stopped, Case::twelveVoices,
                                           Case::everythingOn, Case::twelveSamples, Case::twelveSamplesHighQuality };

/** A short file-name-like name, and a line for the printed table. */
const char* name (Case c) noexcept;
const char* description (Case c) noexcept;

/** Whether the case plays: the internal transport is switched on after the kit is arranged. */
bool plays (Case c) noexcept;

/** Arranges a fresh processor for the case (internal play included where the case plays). */
void arrange (Radir& radir, Case c);
} // namespace performanceCases
