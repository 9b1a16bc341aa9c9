/*
 * Passes typing and focus changes in a Qt line edit on to a TextBox model. A key goes to the
 * model's KeyPress first and reaches QLineEdit only if the handler leaves its code nonzero; the
 * resulting edit then updates the model's text. After detach the widget still edits but reports
 * nothing.
 */
#include "ui/qt/text_box_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace ostrelic {
namespace {

constexpr int kEnter = 13;

// The character code the runtime passes to KeyPress, or 0 for a key that has none.
int characterCode(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return kEnter;
    const QString text = event.text();
    // Keys such as the arrows carry no text, so they skip KeyPress and go straight to QLineEdit.
    if (text.size() != 1) return 0;
    const char16_t c = text.at(0).unicode();
    return c < 256 ? static_cast<int>(c) : 0;
}

bool movesBetweenControls(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TextBoxEdit::TextBoxEdit(TextBox& model, QWidget* parent) : QLineEdit(parent), model_(&model) {
    // textEdited is not emitted for setText, so text written by the program does not come back to
    // the model.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (model_) model_->setText(text.toStdString());
    });
}

void TextBoxEdit::keyPressEvent(QKeyEvent* event) {
    int code = characterCode(*event);
    if (model_ && code != 0 && model_->KeyPress) {
        model_->KeyPress(code);
        if (code == 0) return;  // the handler swallowed the key
    }
    QLineEdit::keyPressEvent(event);
}

void TextBoxEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (model_ && model_->LostFocus && reportsLeaving_ && movesBetweenControls(event->reason())) model_->LostFocus();
}

}  // namespace ostrelic
