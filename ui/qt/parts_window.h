#pragma once
// The parts window, "Ostrelic Parts": a small companion window where the ladder's parts are
// chosen, family by family: ideal, lossy (Q0 at f0, and the exponent of Q's rise with
// frequency), lossy with a capacitance across each inductor or an inductance in series with
// each capacitor, or measured parts from a library folder; "Ideal parts" sets every family
// ideal at once. Opened from the chart's context menu ("Parts…") or with Ctrl+P; every change
// refreshes the chart at once; what it holds, whether it is open and where are kept in the
// user's settings.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>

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
    // A family's library line: its part count, or why it cannot be read; empty without the
    // library choice.
    QString libraryLine(PartFamily family) const;

    // Asks for a family's library folder, starting in `start`; empty when none is chosen. A
    // folder dialog, unless a test puts another in its place.
    std::function<QString(PartFamily family, const QString& start)> askFolder;
    // Takes a family's library folder from askFolder ("Choose…") and reads it afresh.
    void chooseLibrary(PartFamily family);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FamilyRow {
        QComboBox* choice = nullptr;
        std::array<QLineEdit*, 3> q{};  // Q0, f0, exponent
        QLineEdit* parasitic = nullptr;
        QLineEdit* library = nullptr;
        QPushButton* choose = nullptr;
        QLabel* line = nullptr;
    };
    FamilyRow makeRow(PartFamily family, QGridLayout& grid, int row);
    void changed();
    void enableFields();
    // Models set from elsewhere (a session opened) show in the fields.
    void followForm();
    LibraryOutcome readLibrary(const std::string& folder, PartFamily family);
    PartsReading readFields(const PartsEntry& entry);

    Form1& form_;
    QWidget& window_;
    QAction* action_;
    QCheckBox* ideal_;
    std::array<FamilyRow, 2> rows_{};  // inductors, capacitors
    QLabel* problem_;
    // What each family's library folder gave when last read: a folder is read again only when
    // it is chosen again, not at every change of another field.
    std::array<std::optional<std::pair<std::string, LibraryOutcome>>, 2> read_{};
};

}  // namespace ostrelic
