#pragma once

#include "processor/ParameterVocabulary.h"

#include <array>

/** One voice's mono effect chain: crush, chorus, phaser, delay, reverb and compressor. */
class VoiceEffects
{
public:
    static constexpr int numSpecs = 20;

    /** The chain's parameters, in the order in which the engine hands their values to it. */
    static const std::array<EffectSpec, numSpecs> specs;
};
