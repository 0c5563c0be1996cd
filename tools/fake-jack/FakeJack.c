/* Stands in for the JACK client library on a machine with no JACK server: every attempt to
   connect fails as it does when no server runs, and is written, with the options it asked for,
   one line each to the file named by ZURE_FAKE_JACK_LOG. Only the connection call is needed:
   an application that cannot connect calls nothing else. */

#include <stdio.h>
#include <stdlib.h>

enum
{
    clientFailure = 0x01,     /* the overall operation failed */
    serverFailed = 0x20       /* no connection to a server */
};

__attribute__ ((visibility ("default"))) void* jack_client_open (const char* clientName, int options, int* status, ...)
{
    const char* logPath = getenv ("ZURE_FAKE_JACK_LOG");
    FILE* log = logPath != NULL ? fopen (logPath, "a") : NULL;

    if (log != NULL)
    {
        fprintf (log, "jack_client_open %s options=%d\n", clientName != NULL ? clientName : "(null)", options);
        fclose (log);
    }

    if (status != NULL)
        *status = clientFailure | serverFailed;

    return NULL;
}
