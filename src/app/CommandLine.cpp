#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

void describe(QCommandLineParser& parser) {
    QCoreApplication::setApplicationName(QStringLiteral("vantorix-login"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTORIX_VERSION));
    parser.setApplicationDescription(QStringLiteral(
        "Logs this workstation in to the network print service: opens the login window, asks the\n"
        "print server and stores the chosen settings in /private/var/spool/VirtualFile.\n"
        "See vantorix-login(1)."));
    parser.addHelpOption();
    parser.addVersionOption();
}

}  // namespace

void answerHelpOrVersion(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    describe(parser);
    // Errors wait for refuseOtherArguments: an option unknown here may be one of Qt's own.
    parser.parse(arguments);
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
        parser.isSet(QStringLiteral("version"))) {
        // The parser's texts need an application object; this one needs no display.
        QCoreApplication application(argc, argv);
        parser.process(application);
    }
}

void refuseOtherArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    parser.process(arguments);
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        std::fprintf(stderr, "%s: unexpected argument '%s'; see --help\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(extra.first()));
        std::exit(EXIT_FAILURE);
    }
}
