/*
 * Runs the built program as a child process with given arguments and checks its exit code,
 * standard output and standard error. runProgram strips every display variable and, when asked,
 * sets the offscreen platform. Each refused command line is tried both ways, while help and
 * version run only without a display. Refusals must exit with 2, print the error, a blank line and
 * the usage on standard error, and print nothing on standard output. Help and version must exit
 * with 0 and show the listed texts.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace {

struct ProgramRun {
    // A run that timed out or ended by a signal keeps -1, which matches neither 0 nor 2, so such a
    // run fails every exit-code check.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built program. Without a display neither DISPLAY nor WAYLAND_DISPLAY is set and no
// platform is chosen, so anything that reached the window system would end in Qt's abort.
ProgramRun runProgram(const QStringList& arguments, bool display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    if (display) {
        // The offscreen platform lets the program reach the window system without a real display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VANTORIX_PROGRAM), arguments);
    // The child sees end of input at once instead of waiting on a read.
    process.closeWriteChannel();
    // After 30 seconds the child is killed and an empty run is returned.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash reports -1 instead of whatever exit code Qt gives an abnormal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The usage names the program as it was called.
const QString usage = QStringLiteral("Usage: " VANTORIX_PROGRAM " [options]");

}  // namespace

TEST(CommandLine, RefusesWhatItDoesNotTakeWithTheErrorAndTheUsage) {
    struct Case {
        QStringList arguments;
        QString error;
    };
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, QStringLiteral("vantorix-login: Unknown option 'bogus'.")},
        {{QStringLiteral("-bogus")}, QStringLiteral("vantorix-login: Unknown option 'bogus'.")},
        {{QStringLiteral("extra")}, QStringLiteral("vantorix-login: Unexpected argument 'extra'.")},
        // Qt's option takes its value; what follows is still judged.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus")},
         QStringLiteral("vantorix-login: Unknown option 'bogus'.")},
        {{QStringLiteral("--version=1")},
         QStringLiteral("vantorix-login: Unexpected value after '--version'.")},
    };
    for (const Case& c : cases) {
        for (const bool display : {false, true}) {
            const ProgramRun run = runProgram(c.arguments, display);
            // Each failure message names the arguments and whether the offscreen platform was set.
            const QString name = c.arguments.join(u' ') + (display ? " (display)" : " (none)");
            EXPECT_EQ(run.exitCode, 2) << name.toStdString() << "\n" << run.err.toStdString();
            // Only the start is checked: the error line, one blank line, then the usage line.
            EXPECT_TRUE(run.err.startsWith(c.error + "\n\n" + usage)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << name.toStdString();
        }
    }
}

TEST(CommandLine, AnswersHelpAndVersionWithoutADisplay) {
    struct Case {
        QStringList arguments;
        QStringList shown;
        QStringList notShown;
    };
    const QString version = QStringLiteral("vantorix-login " VANTORIX_VERSION "\n");
    // -h must not list --platform, which only --help-all shows.
    const Case cases[] = {
        {{QStringLiteral("-h")},
         {usage, QStringLiteral("-h, --help"), QStringLiteral("--help-all"),
          QStringLiteral("-v, --version")},
         {QStringLiteral("--platform")}},
        {{QStringLiteral("--help")}, {usage, QStringLiteral("-v, --version")}, {}},
        {{QStringLiteral("--help-all")},
         {usage, QStringLiteral("--platform <name[:options]>"), QStringLiteral("--style <style>")},
         {}},
        {{QStringLiteral("-v")}, {version}, {}},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")},
         {version},
         {}},
    };
    for (const Case& c : cases) {
        // Only without a display, so help and version must not need the window system.
        const ProgramRun run = runProgram(c.arguments, false);
        const std::string name = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.err.toStdString();
        for (const QString& text : c.shown) {
            EXPECT_TRUE(run.out.contains(text)) << name << " lacks " << text.toStdString();
        }
        for (const QString& text : c.notShown) {
            EXPECT_FALSE(run.out.contains(text)) << name << " shows " << text.toStdString();
        }
    }
}
