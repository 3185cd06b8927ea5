/*
 * Replaces Qt's accessible interface for every QLineEdit with this one, through a factory that
 * exposeFieldTextsWhole registers once. The interface reads the field's text, echo mode, caret and
 * selection directly, and sends every write through replaceWhole, which keeps to read-only and the
 * validator. A field whose echo mode is not Normal gives no text through the text interface, only
 * its length and a starred Value.
 */
#include "login/TextFieldAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

namespace {

// A line edit as screen readers see it: what Qt's own interface gives (role, states, the text but
// none of a field that hides it, the placeholder as description, selection, caret and editing), and
// one run of default attributes over the whole text.
class TextFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    // The receivers of these signals are reported as controlled by the field.
    explicit TextFieldAccessible(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // Screen readers reach the text and editable-text interfaces through this cast; any other type
    // goes to the widget's own.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // For Value, a Normal field gives its text and a Password or PasswordEchoOnEdit field one star
    // per character ("demo" gives "****"). A NoEcho field, an empty field and every other kind of
    // text fall back to the widget's text, and an empty Description falls back to the placeholder.
    QString text(QAccessible::Text which) const override {
        QString text;
        if (which == QAccessible::Value && field()->echoMode() == QLineEdit::Normal) {
            text = field()->text();
        } else if (which == QAccessible::Value && field()->echoMode() != QLineEdit::NoEcho) {
            text = QString(field()->text().size(), u'*');
        }
        if (text.isEmpty()) {
            text = QAccessibleWidget::text(which);
        }
        if (text.isEmpty() && which == QAccessible::Description) {
            text = field()->placeholderText();
        }
        return text;
    }

    // Only Value edits the field, and it goes through replaceWhole like every other edit here.
    void setText(QAccessible::Text which, const QString& text) override {
        if (which != QAccessible::Value) {
            QAccessibleWidget::setText(which, text);
            return;
        }
        replaceWhole(text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = field()->isReadOnly();
        // NoEcho counts as a password field too, since any mode but Normal hides the text.
        state.passwordEdit = field()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // The text, none of it where the field hides it.
    QString text(int start, int end) const override {
        // mid clamps an end past the text, so a range that overruns "demo" just stops at its last
        // character.
        if (start > end || !shows()) {
            return {};
        }
        return field()->text().mid(start, end - start);
    }
    // Hidden text is counted too, in UTF-16 units, so offsets and the run below keep the field's
    // real length.
    int characterCount() const override { return static_cast<int>(field()->text().size()); }
    // Whatever the offset, the run is 0 to the length with no attributes: for "demo" it ends at 4,
    // so a reader going run by run gets all four characters.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        // The inherited default does the boundary search, and a hidden field is answered with no
        // text and -1 offsets before it runs.
        return shows() ? QAccessibleTextInterface::textBeforeOffset(atCaret(offset), boundary,
                                                                    start, end)
                       : nothing(start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return shows() ? QAccessibleTextInterface::textAfterOffset(atCaret(offset), boundary, start,
                                                                   end)
                       : nothing(start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return shows()
                   ? QAccessibleTextInterface::textAtOffset(atCaret(offset), boundary, start, end)
                   : nothing(start, end);
    }

    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    // Moving the caret to the end and then to the start makes the field scroll each into view in
    // turn, and leaves the caret at the start.
    void scrollToSubstring(int start, int end) override {
        field()->setCursorPosition(end);
        field()->setCursorPosition(start);
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // Any other index, or no selection, reads as the empty range 0 to 0.
        if (index == 0 && field()->hasSelectedText()) {
            *start = field()->selectionStart();
            *end = *start + field()->selectionLength();
        }
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            field()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            field()->setSelection(start, end - start);
        }
    }

    // Where a character is drawn, on the screen: from the start of the text area, as the field
    // shows its text unscrolled.
    QRect characterRect(int offset) const override {
        // Empty for a hidden field or an offset outside the text, which then has no rectangle.
        const QString character = text(offset, offset + 1);
        if (character.isEmpty()) {
            return {};
        }
        const QFontMetrics metrics(field()->font());
        const QPoint origin = textArea().topLeft();
        // For "demo" at offset 2, the box starts the width of "de" past the text area's left edge
        // and is as wide as "m".
        const QRect drawn(origin.x() + metrics.horizontalAdvance(field()->text().left(offset)),
                          origin.y(), metrics.horizontalAdvance(character), metrics.height());
        return drawn.translated(field()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }

    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // The edit is applied to a copy of the whole text first, so the validator judges the result:
    // inserting "x" at 2 in "demo" checks "dexmo".
    void replaceText(int start, int end, const QString& text) override {
        QString changed = field()->text();
        changed.replace(start, end - start, text);
        replaceWhole(changed);
    }

private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
    bool shows() const { return field()->echoMode() == QLineEdit::Normal; }
    // Offset -2 stands for the caret.
    int atCaret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
    static QString nothing(int* start, int* end) {
        *start = *end = -1;
        return {};
    }
    // The style's content rectangle for the frame, less the margins the field sets around its
    // text.
    QRect textArea() const {
        QStyleOptionFrame option;
        option.initFrom(field());
        const QRect contents =
            field()->style()->subElementRect(QStyle::SE_LineEditContents, &option, field());
        return contents.marginsRemoved(field()->textMargins());
    }
    // A change through the accessibility interface obeys the field as typing does: nothing when it
    // is read-only, only what its validator accepts.
    void replaceWhole(QString text) {
        if (field()->isReadOnly()) {
            return;
        }
        // The validator gets the whole new text with the caret at 0; an Intermediate result is
        // turned down just as Invalid is.
        if (const QValidator* validator = field()->validator()) {
            int position = 0;
            if (validator->validate(text, position) != QValidator::Acceptable) {
                return;
            }
        }
        field()->setText(text);
    }
};

// Returning null for anything that is not a line edit leaves it to other factories and Qt's
// default interfaces.
QAccessibleInterface* textFieldAccessible(const QString&, QObject* object) {
    auto* field = qobject_cast<QLineEdit*>(object);
    return field ? new TextFieldAccessible(field) : nullptr;
}

}  // namespace

void exposeFieldTextsWhole() {
    // The static's initializer runs once per process; a second thread that arrives while it runs
    // waits for it.
    static const bool installed = [] {
        QAccessible::installFactory(textFieldAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
