#pragma once
// The readout: a small window of its own beside the main window, with the figures of the
// point under the mouse and of each band that is on, and what physics allows in each band. It
// reads the form and changes nothing.
#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>

#include "form/form.h"

namespace ostrelic {

class ReadoutWindow : public QWidget {
public:
    static constexpr const char* kTitle = "Ostrelic Readout";

    ReadoutWindow(const Form1& form, QWidget* parent);

    // The point under the mouse (1..NPoints), or none.
    void setPoint(std::optional<int> k);
    std::optional<int> point() const { return point_; }
    // Both texts anew from the form.
    void refresh();

    QString cursorText() const { return cursor_->text(); }
    QString bandText() const { return bands_->text(); }
    QString limitText() const { return limits_->text(); }

    // Runs when the person closes the window (not when the program ends).
    std::function<void()> closedByUser;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const Form1& form_;
    QLabel* cursor_;
    QLabel* bands_;
    QLabel* limits_;
    std::optional<int> point_;
};

}  // namespace ostrelic
