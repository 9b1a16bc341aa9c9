#pragma once
// Answers the window's modal dialogs as they come up, for widget tests: every message box is
// noted and dismissed, an open-file dialog is answered from a queue (empty: Cancel).
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

namespace ostrelic::testing {

class ModalAnswers {
public:
    std::vector<std::string> messages;
    std::vector<QMessageBox::Icon> icons;  // of each message, in the same order
    std::deque<QString> files;         // what the open-file dialogs choose
    std::vector<QString> dialogFolders;  // the folder each open-file dialog started in
    std::vector<QStringList> dialogFilters;  // the file types each offered, and the one it showed
    std::vector<QString> shownFilters;

    ModalAnswers() {
        // A modal dialog runs its own event loop, in which this timer goes on firing.
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(0);
    }

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text().toStdString());
            icons.push_back(box->icon());
            box->accept();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialogFolders.push_back(dialog->directory().absolutePath());
            dialogFilters.push_back(dialog->nameFilters());
            shownFilters.push_back(dialog->selectedNameFilter());
            if (files.empty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(files.front());
            files.pop_front();
            static_cast<QDialog*>(dialog)->accept();
        }
    }

    QTimer timer_;
};

}  // namespace ostrelic::testing
