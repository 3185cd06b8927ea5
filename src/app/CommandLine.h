#pragma once

// The command line is read before the window system is reached, so that every answer works
// without a display: --help, --help-all and --version print their text and end the process with
// status 0; an option the program does not know, or any other argument, prints the error and the
// usage and ends it with status 2. Qt's own options (such as -platform) pass on to QApplication.
void readCommandLine(int argc, char* argv[]);
