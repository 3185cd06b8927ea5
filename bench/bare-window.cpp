// The baseline window of the start and cancel benchmarks: a bare Qt Widgets window with a few
// captioned text fields and nothing behind them, started as the login client starts. It ends when
// its event loop does.
//
// Built a second time as bare-window-libcurl, which also links libcurl and initialises it at the
// start, to show what the HTTP library would cost the start. Given --get <url>, that one also has
// a button VerifyButton that GETs url with libcurl's defaults and then shows "打印机刷新成功" in
// the label AuthMessageDisplay, as the client's Verify does: the baseline of a fresh process's
// first request.
#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>

#ifdef BENCH_WITH_LIBCURL
#include <curl/curl.h>

#include <QLabel>
#include <QPushButton>

namespace {

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void addGetButton(QFormLayout* layout, const QByteArray& url) {
    auto* status = new QLabel;
    status->setObjectName("AuthMessageDisplay");
    auto* verify = new QPushButton(QStringLiteral("验证"));
    verify->setObjectName("VerifyButton");
    QObject::connect(verify, &QPushButton::clicked, [status, url] {
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
        const bool done = curl_easy_perform(handle) == CURLE_OK;
        curl_easy_cleanup(handle);
        status->setText(done ? QStringLiteral("打印机刷新成功") : QStringLiteral("连接服务器失败"));
    });
    layout->addRow(verify, status);
}

}  // namespace
#endif

int main(int argc, char* argv[]) {
#ifdef BENCH_WITH_LIBCURL
    curl_global_init(CURL_GLOBAL_DEFAULT);
#endif
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("打印服务登录"));
    auto* fields = new QWidget;
    auto* layout = new QFormLayout(fields);
    layout->addRow(QStringLiteral("服务器地址："), new QLineEdit);
    layout->addRow(QStringLiteral("用户名："), new QLineEdit);
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("密码："), password);
#ifdef BENCH_WITH_LIBCURL
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == "--get") {
        addGetButton(layout, arguments[2].toUtf8());
    }
#endif
    window.setCentralWidget(fields);
    window.show();
    return QApplication::exec();
}
