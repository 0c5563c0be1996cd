#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

/** A Schroeder all-pass diffuser whose delay is the whole length of its line.

    Its line is short, so emptying it zeroes the samples (once, however often it is emptied while
    nothing is written); reads then need no check of how far the line was filled, which matters
    as a styled echo or reverb runs six of these per sample. */
class Diffuser
{
public:
    /** Sizes the line to `length` zeroed samples; the only call that allocates. */
    void allocate (std::size_t length)
    {
        line.assign (length, 0.0f);
        last = length - 1;
        position = 0;
        written = false;
    }

    /** Forgets everything passed through so far, without allocating. */
    void clear() noexcept
    {
        if (written)
            std::fill (line.begin(), line.end(), 0.0f);
        written = false;
        position = 0;
    }

    float process (float input, float gain) noexcept
    {
        float& slot = line[position];
        const float output = slot - gain * input;
        slot = input + gain * output;
        position = position == last ? 0 : position + 1;
        written = true;
        return output;
    }

    /** process over n samples in place. Each sample reads the slot written a whole line length
        earlier, so a stretch up to the line's end reads nothing that the stretch writes: its
        samples are worked side by side, each with the steps process gives it. */
    void processSpan (float* samples, int n, float gain) noexcept
    {
        for (int done = 0; done < n;)
        {
            const int run = (int) std::min ((std::size_t) (n - done), last + 1 - position);
            float* __restrict slots = line.data() + position;
            float* __restrict x = samples + done;
            for (int j = 0; j < run; ++j)
            {
                const float output = slots[j] - gain * x[j];
                slots[j] = x[j] + gain * output;
                x[j] = output;
            }
            position += (std::size_t) run;
            if (position > last)
                position = 0;
            done += run;
            written = true;
        }
    }

private:
    std::vector<float> line;
    std::size_t position = 0, last = 0;
    bool written = false;
};
