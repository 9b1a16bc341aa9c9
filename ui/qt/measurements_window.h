#pragma once
// "Ostrelic Measurements": the measurements added beside the loaded one, each on or off and
// with a label, added through the open-file dialog or by dropping files on this window, and
// removed again. Every change goes through the form, which redraws the chart.
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "form/form.h"

namespace ostrelic {

class MeasurementsWindow : public QWidget {
public:
    static constexpr const char* kTitle = "Ostrelic Measurements";

    MeasurementsWindow(Form1& form, QWidget* parent);

    // Adds each file in turn, as the dialog or a drop hands them over.
    void addFiles(const QStringList& paths);
    // The list anew from the form, when it differs from what is shown.
    void follow();
    QListWidget* list() const { return list_; }
    // Chooses the radiation efficiency file of the current added measurement, or with none
    // current of the loaded one, through the open-file dialog; a file that is no efficiency
    // file is refused in one line and nothing changes. clearEfficiency takes it off again.
    void chooseEfficiency();
    void clearEfficiency();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void addThroughDialog();
    void removeSelected();
    void itemChanged(QListWidgetItem* item);

    Form1& form_;
    QListWidget* list_;
    QPushButton* remove_;
    bool filling_ = false;
};

}  // namespace ostrelic
