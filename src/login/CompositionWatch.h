#pragma once

#include <QObject>
#include <QPointer>
#include <initializer_list>

class QLineEdit;

// Follows which of the given text fields holds a composition still open in the input method, such
// as pinyin not yet turned into characters. Only such a composition needs the input method to end
// editing; a platform without an input method, such as a Wayland session without a seat, never
// opens one, so the window never calls into an input method that is not there.
class CompositionWatch : public QObject {
public:
    explicit CompositionWatch(std::initializer_list<QLineEdit*> fields);

    // Whether the field with the keyboard focus holds an open composition.
    bool isOpen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> composing_;
};
