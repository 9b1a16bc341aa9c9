#pragma once
// A single-line text box that reports to its model as the window runtime would: every
// typed character through KeyPress (Enter as 13), and LostFocus when the keyboard focus
// moves to another control of the window. Focus lost because another window (a message
// box, a popup) became active is not a move between controls and raises nothing.
#include <QLineEdit>

#include "form/controls.h"

namespace ostrelic {

class TextBoxEdit : public QLineEdit {
public:
    TextBoxEdit(TextBox& model, QWidget* parent);
    // Stops reporting to the model; the window calls it before the form goes away.
    void detach() { model_ = nullptr; }
    // While false, losing the focus raises no LostFocus.
    void setReportsLeaving(bool reports) { reportsLeaving_ = reports; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TextBox* model_;
    bool reportsLeaving_ = true;
};

}  // namespace ostrelic
