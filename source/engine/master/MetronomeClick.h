#pragma once

#include <cstdint>

/** The metronome's and the count-in's click: a short decaying sine, higher on the first beat of
    each bar. Audio thread only. */
class MetronomeClick
{
public:
    /** Silences the click and sets its rate. */
    void prepare (double sampleRate) noexcept;

    /** Starts a click for the beat from its start. */
    void start (std::int64_t beat) noexcept;

    /** Silences a ringing click at once. */
    void stop() noexcept { envelope = 0.0; }

    /** The click still sounds above its end. */
    bool rings() const noexcept { return envelope > 1e-5; }

    /** The next sample, at full level; 0 once it has died away. */
    float next() noexcept { return envelope <= 1e-5 ? 0.0f : ring(); }

private:
    /** The next sample of a click still ringing. */
    float ring() noexcept;

    double sampleRate = 48000.0;
    double phase = 0.0, envelope = 0.0, frequency = 1200.0;
};
