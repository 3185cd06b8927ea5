#include "login/PrinterNames.h"

#include <QList>

namespace {

// Symbols the fonts of a workstation have: a line break shows as a return arrow, any other control
// or direction character as the replacement character.
constexpr char16_t kLineBreak = u'\u21B5';
constexpr char16_t kReplacement = u'\uFFFD';

bool breaksLine(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool changesDirection(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString displayedPrinterName(const QString& name) {
    QString shown;
    shown.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        if (breaksLine(c)) {
            shown += QChar(kLineBreak);
        } else if (isControl(c) || changesDirection(c)) {
            shown += QChar(kReplacement);
        } else {
            shown += QString::fromUcs4(&c, 1);
        }
    }
    return shown;
}
