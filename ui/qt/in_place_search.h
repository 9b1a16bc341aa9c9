#pragma once
// The search in place, offered as "Find best values": the Search window's options searched off
// the GUI thread behind a progress dialog that can be cancelled, and the best result applied at
// once to the ladder in the window, as if chosen in its Value lists. Named for what it does
// beside the Search window, which lists its results and applies the one a person picks.
#include <QAction>
#include <QObject>
#include <QProgressDialog>
#include <QWidget>
#include <functional>
#include <string>

#include "form/form.h"
#include "form/search_options_state.h"
#include "ui/qt/search_run.h"
#include "work/results.h"

namespace ostrelic {

class ChartMenu;
class PlotView;

class InPlaceSearch : public QObject {
public:
    static constexpr const char* kText = "Find best values";

    // Gives the chart's context menu its entry and keeps it up to date after every refresh.
    InPlaceSearch(Form1& form, ResultUndo& results, PlotView& plot, ChartMenu& menu);

    QAction* action() const { return action_; }
    SearchRun& search() { return *search_; }
    // Enables the entry when there is something to search, else disables it and says why.
    void update();
    // Starts searching the slots that are on over the bands that are on, unless a search runs;
    // the best combination is chosen when it ends, unless it was cancelled or its inputs changed
    // (then the window says so). Returns at once.
    void run();
    // A short line on the result applied, or on why nothing was searched.
    std::function<void(const std::string&)> onStatus;

private:
    // The input of the search that runs, as the window holds it now.
    SearchInput searchedInput() const;
    void ended(const SearchRun::Outcome& outcome);

    Form1& form_;
    ResultUndo& results_;
    QWidget* window_;
    QAction* action_;
    QProgressDialog* dialog_;
    SearchRun* search_;
    SearchOptions options_;  // those of the search that runs
};

}  // namespace ostrelic
