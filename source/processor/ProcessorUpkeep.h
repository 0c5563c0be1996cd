#pragma once

class Radir;

/** What keeps the processor's message-thread side current: the performance queue drained, a
    finished preset file operation taken, the parameter tree's children brought up to date. The
    processor's timer runs it; beside an editor in a window, the editor's refresh does, on the
    frames it wakes for anyway, and the timer only notices the editor leaving. Message thread. */
void runProcessorUpkeep (Radir&);
