#pragma once
// What the chart offers beyond the window's own controls, all from its context menu: the
// readout window (also on a shortcut) with a marker at the point under the mouse, or where a
// click on the chart left it (which opens the readout), the matched Touchstone export, the
// matching network's export, the chart image, and the ladder for the clipboard. None of it changes
// the form; the marker is painted on the screen only, never into the chart image.
#include <QAction>
#include <QObject>
#include <QString>
#include <functional>
#include <string_view>

#include "charts/image_surface.h"
#include "form/form.h"
#include "ui/qt/readout_window.h"

namespace ostrelic {

class ChartMenu;
class PlotView;

// What a save dialog is asked for.
struct SaveRequest {
    QString dialog;   // the key under which its last folder is remembered
    QString caption;
    QString filter;   // Qt's form, e.g. "Touchstone (*.s1p)"
    QString suffix;   // added when the name typed has none
    QString suggestedName;
};

class ChartTools : public QObject {
public:
    static constexpr const char* kReadoutShortcut = "Ctrl+R";

    ChartTools(Form1& form, PlotView& plot, ChartMenu& menu, const ImageSurface& surface, QWidget& window);

    ReadoutWindow& readout() { return *readout_; }
    void setReadoutOpen(bool open);

    // Each writes the whole file or nothing (a message says why), never over the measurement
    // file; true when it was written. The image's format is the one its extension names.
    bool exportMatchedTouchstone(const QString& path);
    // The ladder itself with the parts in use: a SPICE subcircuit for a name ending in .cir, else
    // a two-port Touchstone file, port 1 the source side.
    bool exportMatchingNetwork(const QString& path);
    bool saveChartImage(const QString& path, bool labelled);
    void copyLadder();

    // The save dialog, started in the folder the same dialog last chose; empty on Cancel.
    // Tests answer it themselves.
    std::function<QString(const SaveRequest& request, const QString& folder)> askSavePath;
    // askSavePath, started in the folder the dialog last chose (at first the measurement's),
    // which is then remembered; empty on Cancel.
    QString choosePath(const SaveRequest& request);
    // Writes a result to path whole (see writeOutputFile), never over the loaded measurement;
    // false with a message when it is not written.
    bool writeResult(const QString& path, std::string_view bytes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleReadout();
    void exportThroughDialog();
    void exportNetworkThroughDialog();
    void saveImageThroughDialog(bool labelled);
    QString suggestedName(const QString& ending) const;
    bool hover(const QPointF& position);
    void pin(const QPointF& position);
    void afterRefresh();
    void showMarker();
    void storeReadoutGeometry();
    // Shows why path was not written; false.
    bool cannotWrite(const QString& path, const QString& reason);

    Form1& form_;
    PlotView& plot_;
    const ImageSurface& surface_;
    QWidget& window_;
    ReadoutWindow* readout_;
    QAction* readoutAction_ = nullptr;
    std::vector<QAction*> dataActions_;  // need loaded data
    QAction* copyLadderAction_ = nullptr;
    QAction* copyBillAction_ = nullptr;  // the ladder's parts as CSV lines, with their part numbers
    bool pinned_ = false;  // a click holds the readout's point
};

}  // namespace ostrelic
