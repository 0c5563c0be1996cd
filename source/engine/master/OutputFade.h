#pragma once

/** The crossfade of the output from where it stood before an engine reset, so that neither a new
    kit nor a stop or restart clicks. It remembers the last output sample it passed. Audio thread
    only. */
class OutputFade
{
public:
    /** Forgets the last output and any fade under way; fades last declickSamples from now on. */
    void prepare (int declickSamples) noexcept;

    /** The next sample starts a fade from the last output. */
    void start() noexcept { pending = true; }

    /** Drops a fade asked for or under way. */
    void cancel() noexcept
    {
        remaining = 0;
        pending = false;
    }

    /** A fade is asked for or under way. */
    bool isActive() const noexcept { return pending || remaining > 0; }

    /** No fade, and the last output was silence. */
    bool isSilent() const noexcept { return ! isActive() && last[0] == 0.0f && last[1] == 0.0f; }

    /** One output sample through the fade, in place, remembered as the last. */
    void apply (float& left, float& right) noexcept
    {
        if (isActive())
            fade (left, right);
        remember (left, right);
    }

    /** The last output sample, passed on without a fade. */
    void remember (float left, float right) noexcept
    {
        last[0] = left;
        last[1] = right;
    }

private:
    /** One sample of the crossfade, starting it if asked for. */
    void fade (float& left, float& right) noexcept;

    int length = 96;
    int remaining = 0;
    bool pending = false;
    float last[2] {}, from[2] {};
};
