#pragma once
// The parts window, "Ostrelic Parts": a small companion window where the ladder's inductors
// and capacitors are made lossy (Q0 at f0, and the exponent of Q's rise with frequency) or
// left ideal. Opened from the chart's context menu ("Parts…") or with Ctrl+P; every change
// refreshes the chart at once; what it holds, whether it is open and where are kept in the
// user's settings.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>

#include "form/form.h"
#include "form/parts_entry.h"

namespace ostrelic {

class ChartMenu;

class PartsWindow : public QWidget {
public:
    static constexpr const char* kTitle = "Ostrelic Parts";
    static constexpr const char* kShortcut = "Ctrl+P";

    PartsWindow(Form1& form, ChartMenu& menu, QWidget& window);

    // Shows the window (where it was left) and brings it to the front.
    void open();
    QAction& action() { return *action_; }

    // What the fields hold; setting it applies it as if typed.
    PartsEntry entry() const;
    void setEntry(const PartsEntry& entry);
    // Why the fields are not applied, or empty.
    QString problem() const { return problem_->text(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();
    void enableFields();
    // Models set from elsewhere (a session opened) show in the fields.
    void followForm();
    PartModels withFormsBuild(PartModels models) const;

    Form1& form_;
    QWidget& window_;
    QAction* action_;
    QCheckBox* ideal_;
    std::array<QLineEdit*, 3> inductor_{}, capacitor_{};
    QLabel* problem_;
};

}  // namespace ostrelic
