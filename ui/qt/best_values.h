#pragma once
// "Find best values" in the window: the menu entry and shortcut, the search off the GUI thread
// behind a progress dialog that can be cancelled, and the result chosen in the Value lists.
#include <QAction>
#include <QObject>
#include <QWidget>

#include "form/form.h"

namespace ostrelic {

class PlotView;

class BestValues : public QObject {
public:
    static constexpr const char* kText = "Find best values";

    // Adds the entry to the chart's context menu and keeps it up to date after every refresh.
    BestValues(Form1& form, PlotView& plot);

    QAction* action() const { return action_; }
    // Enables the entry when there is something to search, else disables it and says why.
    void update();
    // Searches the slots that are on over the bands that are on; chooses the best combination
    // unless the search is cancelled. Returns once the search has ended.
    void run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& form_;
    QWidget* window_;
    QAction* action_;
};

}  // namespace ostrelic
