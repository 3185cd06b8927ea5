/*
 * Reads the command line through QCommandLineParser before any QApplication exists.
 * readCommandLine parses once with Qt's options accepted but hidden. On a clean parse with nothing
 * to answer, it returns without making an application object. Otherwise it makes a
 * QCoreApplication that needs no display. It then either prints the error and usage and exits with
 * usageError, or lets process() print the help or version text and end the process. For
 * --help-all, a second parser described with Qt's options shown is processed first.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// Exit status for an unknown option or an unexpected positional argument.
constexpr int usageError = 2;

// The options Qt takes from the same command line once this parse has passed them. --help-all
// lists them (Qt itself lists those of QCoreApplication); --help does not.
struct QtOption {
    const char* name;
    const char* description;  // nullptr for one that Qt lists itself
    const char* valueName;    // nullptr for a switch
};
// Each one is declared to both parsers so that parse() accepts it instead of failing on an unknown
// option; argv itself is left unchanged for QApplication to read.
constexpr QtOption qtOptions[] = {
    {"platform", "Qt: the platform plugin, such as xcb, wayland or offscreen.", "name[:options]"},
    {"platformpluginpath", "Qt: a folder to look for platform plugins in.", "path"},
    {"platformtheme", "Qt: the platform theme.", "theme"},
    {"plugin", "Qt: an extra plugin to load, such as an input device.", "plugin"},
    {"qwindowgeometry", "Qt: the window's size and place, such as 480x260+0+0.", "geometry"},
    {"geometry", "Qt (X11): the same as --qwindowgeometry.", "geometry"},
    {"qwindowicon", "Qt: the window's icon.", "icon"},
    {"qwindowtitle", "Qt: the window's title.", "title"},
    {"display", "Qt (X11): the X display, such as :0.", "display"},
    {"name", "Qt (X11): the application's resource name.", "name"},
    {"session", "Qt: restore the given session.", "session"},
    {"reverse", "Qt: lay the window out from right to left.", nullptr},
    {"style", "Qt: the widget style, such as fusion.", "style"},
    {"stylesheet", "Qt: a style sheet file for the widgets.", "file"},
    {"widgetcount", "Qt: report the widgets left at the end.", nullptr},
    {"qmljsdebugger", nullptr, "value"},
};

// Fills a parser with the application names, the help and version options, and every Qt option.
// listQtOptions false hides all Qt options from help; true hides only those with no description.
void describe(QCommandLineParser& parser, bool listQtOptions) {
    QCoreApplication::setApplicationName(QStringLiteral("vantorix-login"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTORIX_VERSION));
    // Qt's options are words after one dash; the program's own have no short forms to combine.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Logs this workstation in to the network print service: opens the login window, asks the\n"
        "print server and stores the chosen settings in /private/var/spool/VirtualFile.\n"
        "See vantorix-login(1)."));
    parser.addHelpOption();
    parser.addVersionOption();
    for (const QtOption& qt : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name),
                                  QString::fromLatin1(qt.description ? qt.description : ""),
                                  QString::fromLatin1(qt.valueName ? qt.valueName : ""));
        // Hidden options are still accepted by parse(); they are only left out of the help text.
        if (!listQtOptions || !qt.description) {
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        }
        parser.addOption(option);
    }
}

}  // namespace

void readCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    describe(parser, false);
    const bool parsed = parser.parse(arguments);
    const bool helpAll = parsed && parser.isSet(QStringLiteral("help-all"));
    const bool answer = parsed && (helpAll || parser.isSet(QStringLiteral("help")) ||
                                   parser.isSet(QStringLiteral("version")));
    // The usual case: nothing is printed, so main's QApplication is the first application object
    // made.
    if (parsed && !answer && parser.positionalArguments().isEmpty()) {
        return;
    }
    // The parser's texts need an application object; this one needs no display.
    QCoreApplication application(argc, argv);
    // An unknown option makes parse() fail, and errorText() names it. A stray word such as foo
    // parses but stays positional, so it is reported as the first positional argument.
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString error = parsed ? QStringLiteral("Unexpected argument '%1'.")
                                           .arg(parser.positionalArguments().first())
                                     : parser.errorText();
        std::fprintf(stderr, "%s: %s\n\n%s", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(error), qPrintable(parser.helpText()));
        std::exit(usageError);
    }
    if (helpAll) {
        QCommandLineParser withQtOptions;
        describe(withQtOptions, true);
        withQtOptions.process(application);
    }
    // Handles --help and --version with this parser's own descriptions, printing the text and
    // ending the process.
    parser.process(application);
}
