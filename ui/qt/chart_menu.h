#pragma once
// The chart's context menu: the one place that says which entries it has and in which order.
// Each feature makes the actions it offers and hands each to the menu under its entry; the menu
// puts it in its place, whatever order the features are built in. No feature adds itself to
// the chart or looks up another's action.
#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>

namespace ostrelic {

class ChartMenu : public QObject {
public:
    // The entries, in the menu's order.
    enum class Entry {
        Readout,
        ExportMatched,
        ExportNetwork,
        SaveImage,
        SaveLabelledImage,
        CopyLadder,
        CopyBill,
        SaveSession,
        SaveSessionAs,
        OpenSession,
        FindBestValues,
        Parts,
        ChartAids,
        Search,
        Measurements,
        Potential,
        Undo,
        LoadFile,
    };
    static constexpr std::size_t kEntries = static_cast<std::size_t>(Entry::LoadFile) + 1;

    // The menu of this chart, which Qt makes from the chart's actions.
    explicit ChartMenu(QWidget& chart);

    // A new action for the entry, named (for the tests), with its text and shortcut, running
    // run while receiver lives; its shortcut works wherever the chart's window is active.
    QAction* add(Entry entry, const char* name, const QString& text, const QKeySequence& keys, const QObject& receiver,
                 std::function<void()> run);
    // An action the feature made itself (a submenu's, one it also shows elsewhere), put in the
    // entry's place.
    void place(Entry entry, QAction* action);
    // The entries' actions also in another window, where their shortcuts work too and each is
    // enabled as in the menu.
    void share(QWidget& window, std::initializer_list<Entry> entries) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& chart_;
    std::array<QAction*, kEntries> actions_{};
};

}  // namespace ostrelic
