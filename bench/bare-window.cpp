// The baseline of the start and cancel benchmarks: a bare Qt Widgets window with a few captioned
// text fields and nothing behind them, started as the login client starts.
//   bare-window                  writes "shown <ns>" once the window's first frame is complete,
//                                then ends
//   bare-window --exit-on-input  after "shown", waits for a byte on standard input, writes
//                                "press <ns>" and ends at once
// Built a second time as bare-window-libcurl, which also links libcurl and initialises it at the
// start, to show what the HTTP library would cost the start, and which can also send one GET:
//   bare-window-libcurl --get-once <url>
//                                after "shown", writes "press <ns>", sends one GET with libcurl's
//                                defaults, writes "refreshed <ns>" once it has the reply and ends
#include <unistd.h>

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/FirstPaint.h"
#include "support/Marks.h"

#ifdef BENCH_WITH_LIBCURL
#include <curl/curl.h>

#include "support/BareGet.h"
#endif

namespace {

[[noreturn]] void endAtOnce() {
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace

int main(int argc, char* argv[]) {
    bench::writeMark("main");
#ifdef BENCH_WITH_LIBCURL
    curl_global_init(CURL_GLOBAL_DEFAULT);
#endif
    const bool exitOnInput = argc > 1 && std::strcmp(argv[1], "--exit-on-input") == 0;
    QApplication application(argc, argv);
    bench::writeMark("application");
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("打印服务登录"));
    auto* fields = new QWidget;
    auto* layout = new QFormLayout(fields);
    layout->addRow(QStringLiteral("服务器地址："), new QLineEdit);
    layout->addRow(QStringLiteral("用户名："), new QLineEdit);
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("密码："), password);
    window.setCentralWidget(fields);

#ifdef BENCH_WITH_LIBCURL
    const std::string getOnce = argc > 2 && std::strcmp(argv[1], "--get-once") == 0 ? argv[2] : "";
#else
    const std::string getOnce;
#endif
    bench::whenFirstFrameComplete(&window, [exitOnInput, getOnce](int64_t frameNs) {
        bench::writeMark("shown", frameNs);
#ifdef BENCH_WITH_LIBCURL
        if (!getOnce.empty()) {
            bench::writeMark("press");
            if (!bench::getAndDiscard(getOnce).empty()) {
                std::fprintf(stderr, "the GET of %s failed\n", getOnce.c_str());
                _exit(1);
            }
            bench::writeMark("refreshed");
            endAtOnce();
        }
#endif
        if (!exitOnInput) {
            endAtOnce();
        }
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
        QObject::connect(input, &QSocketNotifier::activated, [] {
            bench::writeMark("press");
            endAtOnce();
        });
    });
    window.show();
    bench::writeMark("window");
    return application.exec();
}
