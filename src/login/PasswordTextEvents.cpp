#include "login/PasswordTextEvents.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

// The handler that was installed before ours, if any; without one, Qt's platform bridge.
QAccessible::UpdateHandler nextHandler = nullptr;

void maskPasswords(QAccessibleEvent* event);

void deliver(QAccessibleEvent* event) {
    if (nextHandler) {
        nextHandler(event);
        return;
    }
    // Qt hands an event to the platform bridge only while no handler is installed. A table model
    // change has already done its work inside Qt before any handler sees it, and the Linux bridge
    // ignores it, so it is not sent round again.
    if (event->type() == QAccessible::TableModelChanged) {
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&maskPasswords);
}

bool hidesItsText(QObject* object) {
    const auto* field = qobject_cast<const QLineEdit*>(object);
    return field && field->echoMode() != QLineEdit::Normal;
}

QString masked(const QString& text) {
    return QString(text.size(), u'*');
}

void maskPasswords(QAccessibleEvent* event) {
    if (!hidesItsText(event->object())) {
        deliver(event);
        return;
    }
    switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto* typed = static_cast<QAccessibleTextInsertEvent*>(event);
            QAccessibleTextInsertEvent shown(event->object(), typed->changePosition(),
                                             masked(typed->textInserted()));
            shown.setCursorPosition(typed->cursorPosition());
            deliver(&shown);
            return;
        }
        case QAccessible::TextRemoved: {
            const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
            QAccessibleTextRemoveEvent shown(event->object(), removed->changePosition(),
                                             masked(removed->textRemoved()));
            shown.setCursorPosition(removed->cursorPosition());
            deliver(&shown);
            return;
        }
        case QAccessible::TextUpdated: {
            const auto* replaced = static_cast<QAccessibleTextUpdateEvent*>(event);
            QAccessibleTextUpdateEvent shown(event->object(), replaced->changePosition(),
                                             masked(replaced->textRemoved()),
                                             masked(replaced->textInserted()));
            shown.setCursorPosition(replaced->cursorPosition());
            deliver(&shown);
            return;
        }
        default:
            deliver(event);
    }
}

}  // namespace

void maskPasswordTextEvents() {
    static const bool installed = [] {
        nextHandler = QAccessible::installUpdateHandler(&maskPasswords);
        return true;
    }();
    Q_UNUSED(installed);
}
