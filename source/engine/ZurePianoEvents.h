#pragma once

#include <atomic>
#include <cstdint>

/** Note events from the editor's piano and pads to the audio thread, without locks. */
class ZurePianoEvents
{
public:
    static constexpr uint32_t size = 256;

    uint64_t events[size] {};
    std::atomic<uint32_t> writeIndex { 0 };
    std::atomic<uint32_t> readIndex { 0 };
    std::atomic<uint32_t> epoch { 1 };
};
