#pragma once
// The desktop services of the form realised with Qt: the open-file dialog and the message box.
#include <QLabel>
#include <QWidget>

#include "form/form.h"

namespace ostrelic {

class QtServices : public FormServices {
public:
    explicit QtServices(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    std::optional<std::string> ShowOpen(const std::string& filter, int filterIndex) override;
    void MsgBox(const std::string& text) override;

private:
    QWidget* parent_;
};

// A label for text that may quote a file, a session or what was typed: shown as it stands,
// never read as HTML, whatever it holds.
QLabel* plainLabel(QWidget* parent);
// Such text as a tooltip, which Qt would read as HTML when it looks like some.
QString plainToolTip(const QString& text);

// A modal message with a warning's icon, for what was refused or is not as it should be (a
// session that does not open); MsgBox shows the others.
void showWarning(QWidget* parent, const std::string& text);

// "All Files (*.*)|*.*|Touchstone ..." to Qt's ";;"-separated filter list.
QStringList qtFilters(const std::string& filter);
// What the open-file dialog offers for that list: every measurement the window reads first.
QStringList openDialogFilters(const std::string& filter);

}  // namespace ostrelic
