/* A stand-in for a plug-in library or a library the programs start with, planted
 * in the current directory by the decoy tests. Running its code at all is the
 * fault: its constructor says so and ends the process with a code of its own
 * before any entry could be looked up. */
#include <stdio.h>
#include <unistd.h>

__attribute__((constructor)) static void ReportDecoyLoaded(void) {
    static const char message[] = "decoy plug-in library loaded from the current directory\n";
    (void)!write(2, message, sizeof message - 1);
    _exit(97);
}
