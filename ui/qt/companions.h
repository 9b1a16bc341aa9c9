#pragma once
// What the window offers beyond its own controls besides the chart tools: the chart aids, the
// Search, Measurements and Potential windows, undo of an applied result and the shortcut for Load File;
// all from the chart's context menu or a shortcut, none of it a control of the window's layout.
#include <QAction>
#include <QObject>
#include <functional>

#include "charts/image_surface.h"
#include "form/form.h"
#include "work/results.h"

namespace ostrelic {

class InPlaceSearch;
class ChartAidsMenu;
class ChartMenu;
class MeasurementsWindow;
class PlotView;
class PotentialWindow;
class SearchWindow;

class Companions : public QObject {
public:
    Companions(Form1& form, ResultUndo& results, PlotView& plot, ChartMenu& menu, const ImageSurface& surface,
               QWidget& window, InPlaceSearch& inPlaceSearch);

    ChartAidsMenu& chartAids() { return *chartAids_; }
    MeasurementsWindow& measurements() { return *measurements_; }
    SearchWindow& searchWindow() { return *search_; }
    PotentialWindow& potentialWindow() { return *potential_; }
    QAction* undoAction() const { return undo_; }
    // Restores the ladder from before the last applied result; false when there is none.
    bool undo();
    // Shows a companion window beside the main window (where it was last), raised and active.
    void showBeside(QWidget& companion);
    // Load File on its shortcut; when another file was loaded beside added measurements, asks
    // whether to keep them (askKeepAdded, with their count: true keeps them).
    void loadFile();
    std::function<bool(std::size_t count)> askKeepAdded;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterRefresh();

    Form1& form_;
    ResultUndo& results_;
    QWidget& window_;
    ChartAidsMenu* chartAids_;
    MeasurementsWindow* measurements_;
    SearchWindow* search_;
    PotentialWindow* potential_;
    QAction* undo_ = nullptr;
};

}  // namespace ostrelic
