#include "login/StatusLine.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// What screen readers see of the status line: a notification named by the message it shows.
class StatusLineAccessible : public QAccessibleWidget {
public:
    explicit StatusLineAccessible(StatusLine* line)
        : QAccessibleWidget(line, QAccessible::Notification) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name) {
            return static_cast<const StatusLine*>(widget())->text();
        }
        return QAccessibleWidget::text(which);
    }
};

QAccessibleInterface* statusLineAccessible(const QString&, QObject* object) {
    auto* line = qobject_cast<StatusLine*>(object);
    return line ? new StatusLineAccessible(line) : nullptr;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(statusLineAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void StatusLine::showMessage(const QString& message) {
    // The label reports its changed name itself.
    setText(message);
    // Qt 6.4 has no announcement event. Over AT-SPI a screen reader voices a notification when it
    // shows, so a visible status line shows each message anew, the same message of a new press too.
    if (isVisible()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}
