#pragma once

// The fixed size of the machine, shared by the parameters and every engine unit that keeps
// something per voice or per step.

inline constexpr int numVoices = 12;
inline constexpr int maxSteps = 256;
inline constexpr int numStepFields = 6;
