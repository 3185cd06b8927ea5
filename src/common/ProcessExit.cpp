/*
 * Flushes all C stdio streams, then ends the process through _exit.
 */
#include "common/ProcessExit.h"

#include <unistd.h>

#include <cstdio>

void endProcess(int status) {
    std::fflush(nullptr);
    _exit(status);
}
