#pragma once

/** Lets the suite outlive a window that vanishes between a question about it and the answer.

    The framework installs its own X error handler only when it runs as a standalone app; under
    the suite's plain main, Xlib's default handler ends the whole process on the first BadWindow,
    which a window manager closing or re-parenting a window while the framework asks about its
    parent can produce. Other errors still end the process, as before. */
void tolerateVanishedWindows();
