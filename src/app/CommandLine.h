#pragma once

#include <QStringList>

// The program's only options are --help and --version. They are answered before the window system
// is reached, so that they work without a display; anything else on the command line ends the
// program with a message once QApplication has taken Qt's own options (such as -platform).

// Prints the help or the version and ends the process when either is asked for.
void answerHelpOrVersion(int argc, char* argv[]);
// Ends the process with status 1 and a message when an argument is left that the program does
// not take.
void refuseOtherArguments(const QStringList& arguments);
