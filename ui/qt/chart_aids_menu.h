#pragma once
// The chart aids in the window: the "Show" submenu of the chart's context menu (legend,
// frequency marks, admittance grid, target VSWR circle, frequency axis), each off until switched on and kept
// in the user's settings; the chart shown with them and with the added measurements; the
// frequency of a mark in a tooltip.
#include <QAction>
#include <QObject>
#include <array>

#include "charts/image_surface.h"
#include "form/form.h"

namespace ostrelic {

class ChartMenu;
class PlotView;

class ChartAidsMenu : public QObject {
public:
    ChartAidsMenu(Form1& form, PlotView& plot, ChartMenu& chartMenu, const ImageSurface& surface);

    // The entries of the submenu: legend, frequency marks, admittance grid, target circle,
    // frequency axis.
    QAction* menuAction() const { return menuAction_; }
    static constexpr std::size_t kAidCount = 6;  // the entries of the Show menu
    QAction* aidAction(std::size_t aid) const { return actions_[aid]; }
    // Sets the target circle's VSWR (above 1), keeps it and redraws.
    void setTargetVswr(double vswr);
    // The chart as shown anew from the form.
    void redraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle(std::size_t aid, bool on);

    Form1& form_;
    PlotView& plot_;
    const ImageSurface& surface_;
    QAction* menuAction_;
    std::array<QAction*, kAidCount> actions_{};
};

}  // namespace ostrelic
