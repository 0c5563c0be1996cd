#pragma once

/** The TCP sockets of this process that listen for connections, as the operating system lists
    them: the process's open socket descriptors matched against the kernel's tables of listening
    sockets. Linux only. */
int listeningSocketsOfThisProcess();
