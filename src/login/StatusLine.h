#pragma once

#include <QLabel>

// The window's status line. Screen readers know it as a notification whose name is the message it
// shows, and each new message is announced.
class StatusLine : public QLabel {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Shows the message and tells screen readers about it.
    void showMessage(const QString& message);
};
