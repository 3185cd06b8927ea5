#include "login/PrinterNames.h"

#include <QList>

namespace {

constexpr char16_t kControlPictures = u'\u2400';  // U+2400..U+241F picture U+0000..U+001F
constexpr char16_t kDeletePicture = u'\u2421';
constexpr char16_t kReplacement = u'\uFFFD';

bool changesDirection(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString displayedPrinterName(const QString& name) {
    QString shown;
    shown.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        if (c < 0x20) {
            shown += QChar(static_cast<char16_t>(kControlPictures + c));
        } else if (c == 0x7F) {
            shown += QChar(kDeletePicture);
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || changesDirection(c)) {
            shown += QChar(kReplacement);
        } else {
            shown += QString::fromUcs4(&c, 1);
        }
    }
    return shown;
}
