#include "login/CompositionWatch.h"

#include <QInputMethodEvent>
#include <QLineEdit>

CompositionWatch::CompositionWatch(std::initializer_list<QLineEdit*> fields) {
    for (QLineEdit* field : fields) {
        field->installEventFilter(this);
    }
}

bool CompositionWatch::isOpen() const {
    return composing_ && composing_->hasFocus();
}

bool CompositionWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        // Each input method event carries the whole open composition; an empty one closes it.
        const bool open = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        composing_ = open ? qobject_cast<QLineEdit*>(watched) : nullptr;
    }
    return false;
}
