#pragma once
// The window Form1 on screen: owns the form with its services and plot surface, and shows
// every control model on a widget at the place the window is defined with.
#include <QLabel>
#include <QWidget>
#include <unordered_map>
#include <vector>

#include "charts/image_surface.h"
#include "form/form.h"
#include "form/layout.h"
#include "ui/qt/file_opening.h"
#include "ui/qt/qt_services.h"
#include "ui/qt/widget_mirrors.h"
#include "work/results.h"

namespace ostrelic {

class InPlaceSearch;
class ChartMenu;
class ChartTools;
class PartsWindow;
class Companions;
class PlotView;
class SessionTools;
class TextBoxEdit;

class MainWindow : public QWidget {
public:
    static constexpr int kClientWidth = ostrelic::kClientWidth;
    static constexpr int kClientHeight = ostrelic::kClientHeight;

    explicit MainWindow(NumberLocale locale = {});
    ~MainWindow() override;

    Form1& form() { return form_; }
    InPlaceSearch& inPlaceSearch() { return *inPlaceSearch_; }
    ChartTools& chartTools() { return *chartTools_; }
    PartsWindow& partsWindow() { return *partsWindow_; }
    Companions& companions() { return *companions_; }
    SessionTools& sessionTools() { return *sessionTools_; }
    // A file handed to the window: a session is opened, any other file loaded.
    bool openHandover(const Handover& handover);

private:
    void buildFormatFrame();
    void buildBandFrame(int band);
    QLabel* addLabel(Label& model, const QString& name);
    void buildMatchingRows();
    void buildPlotArea();
    void setTabOrder();
    // The widget that shows the control's container: its frame's, or the window.
    QWidget* containerOf(const Control& model);
    void place(QWidget* widget, Control& model, const QString& name);
    template <typename W, typename M>
    W* add(W* widget, M& model, const QString& name);
    void showFocus(Control& model);
    void noteFocus(QWidget* now);

    QtServices services_;
    ImageSurface surface_;
    Form1 form_;
    ResultUndo results_;  // the results applied, for undo
    WidgetMirrors mirrors_;
    PlotView* plot_ = nullptr;
    ChartMenu* menu_ = nullptr;  // the chart's context menu
    InPlaceSearch* inPlaceSearch_ = nullptr;
    ChartTools* chartTools_ = nullptr;
    PartsWindow* partsWindow_ = nullptr;
    Companions* companions_ = nullptr;
    SessionTools* sessionTools_ = nullptr;
    std::vector<TextBoxEdit*> textBoxes_;
    std::unordered_map<const Control*, QWidget*> widgetOf_;
    std::unordered_map<const QWidget*, Control*> controlOf_;
};

}  // namespace ostrelic
