#include "ui/qt/main_window.h"

#include <QApplication>

#include "charts/window_font.h"
#include "form/captions.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/in_place_search.h"
#include "ui/qt/parts_window.h"
#include "ui/qt/chart_menu.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/companions.h"
#include "ui/qt/file_opening.h"
#include "ui/qt/focus_ring.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/search_window.h"
#include "ui/qt/session_tools.h"
#include "ui/qt/text_box_edit.h"

namespace ostrelic {
namespace {

QFont sansFont(double points, bool bold) {
    QFont font = windowFont(points);
    font.setBold(bold);
    return font;
}

QString indexed(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

std::size_t at(int index) { return static_cast<std::size_t>(index); }

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // A disabled label keeps the greyed text of the style.
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Keyboard focus order of the window, by object name.
const char* const kTabOrder[] = {
    "Value_0",   "Value_1",   "Value_2",     "Value_3",     "Option1_0",   "Text1_0",     "Text1_1",
    "Text1_2",   "Text1_3",   "Component_0", "Component_1", "Component_2", "Component_3", "Picture1_0",
    "Command1",  "Check1_0",  "Match_0",     "Match_1",     "Match_2",     "Match_3",     "Check1_1",
    "Option1_1", "Option1_2", "VScroll1_0",  "VScroll1_1",  "VScroll1_2",  "VScroll1_3",
};

}  // namespace

MainWindow::MainWindow(NumberLocale locale)
    : services_(this), form_(services_, surface_, locale), mirrors_([this] { plot_->update(); }) {
    setWindowTitle(QStringLiteral("Ostrelic " OSTRELIC_VERSION));
    setWindowIcon(appIcon());
    setFont(sansFont(8.25, false));
    setFixedSize(kClientWidth, kClientHeight);

    buildFormatFrame();
    buildBandFrame(0);
    buildBandFrame(1);
    buildMatchingRows();
    buildPlotArea();
    setTabOrder();

    form_.addRefreshListener([this] { plot_->update(); });
    menu_ = new ChartMenu(*plot_);
    chartTools_ = new ChartTools(form_, *plot_, *menu_, surface_, *this);
    sessionTools_ = new SessionTools(form_, *menu_, *chartTools_, *this);
    new FileDropFilter(form_, *this, [this](const QString& path) { return sessionTools_->openSession(path); });
    inPlaceSearch_ = new InPlaceSearch(form_, results_, *plot_, *menu_);
    partsWindow_ = new PartsWindow(form_, *menu_, *this);
    companions_ = new Companions(form_, results_, *plot_, *menu_, surface_, *this, *inPlaceSearch_);
    // Undo, Copy ladder and Find best values work in the Search window as in the main window.
    using Entry = ChartMenu::Entry;
    menu_->share(companions_->searchWindow(), {Entry::Undo, Entry::FindBestValues, Entry::CopyLadder});
    form_.onFocusRequest = [this](Control& control) { showFocus(control); };
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { noteFocus(now); });
}

bool MainWindow::openHandover(const Handover& handover) {
    return ostrelic::openHandover(form_, handover, [this](const QString& path) { return sessionTools_->openSession(path); });
}

MainWindow::~MainWindow() {
    // The form goes before the widgets: nothing may reach it while they are torn down.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    for (TextBoxEdit* box : textBoxes_) box->detach();
}

QWidget* MainWindow::containerOf(const Control& model) {
    return model.container ? widgetOf_.at(model.container) : this;
}

void MainWindow::place(QWidget* widget, Control& model, const QString& name) {
    widget->setObjectName(name);
    widget->setGeometry(model.Left, model.Top, model.Width, model.Height);
    widgetOf_[&model] = widget;
    controlOf_[widget] = &model;
}

template <typename W, typename M>
W* MainWindow::add(W* widget, M& model, const QString& name) {
    place(widget, model, name);
    mirrors_.bind(model, widget);
    return widget;
}

// A label takes its place from its model, which start-up may move.
QLabel* MainWindow::addLabel(Label& model, const QString& name) {
    auto* label = new QLabel(containerOf(model));
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mirrors_.bind(model, label);
    return label;
}

void MainWindow::buildFormatFrame() {
    add(new QGroupBox(this), form_.Frame4, QStringLiteral("Frame4"));
    std::vector<QRadioButton*> buttons;
    std::vector<OptionButton*> models;
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QLatin1String(kDisplayCaptions[static_cast<std::size_t>(i)]), containerOf(form_.Option1[at(i)]));
        place(button, form_.Option1[at(i)], indexed("Option1", i));
        buttons.push_back(button);
        models.push_back(&form_.Option1[at(i)]);
    }
    mirrors_.bind(form_.Option1Group, models, buttons);
    for (int i = 0; i < 2; ++i) addLabel(form_.Label5[at(i)], indexed("Label5", i));
}

void MainWindow::buildBandFrame(int band) {
    Frame& model = band == 0 ? form_.Frame1 : form_.Frame2;
    add(new QGroupBox(this), model, indexed("Frame", band + 1).remove('_'));
    CheckBox& on = form_.Check1[at(band)];
    add(new QCheckBox(QStringLiteral("Check1"), containerOf(on)), on, indexed("Check1", band));
    for (int edge = 0; edge < 2; ++edge) {
        const int i = 2 * band + edge;
        auto* box = new TextBoxEdit(form_.Text1[at(i)], containerOf(form_.Text1[at(i)]));
        textBoxes_.push_back(box);
        add(box, form_.Text1[at(i)], indexed("Text1", i));
        addLabel(form_.Label5[at(2 + i)], indexed("Label5", 2 + i));
    }
}

void MainWindow::buildMatchingRows() {
    add(new QGroupBox(this), form_.Frame3, QStringLiteral("Frame3"));
    // Slot 0's box and lists lie in the frame, those of slots 1..3 on the window over it.
    for (int k = 0; k < 4; ++k) {
        CheckBox& match = form_.Match[at(k)];
        ComboList& kind = form_.Component[at(k)];
        ComboList& value = form_.Value[at(k)];
        ScrollBar& scroll = form_.VScroll1[at(k)];
        add(new QCheckBox(QStringLiteral("Check3"), containerOf(match)), match, indexed("Match", k));
        add(new QComboBox(containerOf(kind)), kind, indexed("Component", k));
        add(new QComboBox(containerOf(value)), value, indexed("Value", k));
        add(new FocusScrollBar(Qt::Vertical, containerOf(scroll)), scroll, indexed("VScroll1", k));
    }
}

void MainWindow::buildPlotArea() {
    QLabel* title = addLabel(form_.Label2, QStringLiteral("Label2"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setFont(sansFont(9.75, true));

    plot_ = new PlotView(surface_, this);
    plot_->setObjectName(QStringLiteral("Picture1_0"));
    plot_->setGeometry(kChartPlace.left, kChartPlace.top, kChartPlace.width, kChartPlace.height);

    for (int m = 0; m < 6; ++m) addLabel(form_.Label7[at(m)], indexed("Label7", m));

    QLabel* fileName = addLabel(form_.Label1[0], QStringLiteral("Label1_0"));
    setBackground(fileName, QColor(0xE0, 0xE0, 0xE0));
    fileName->setFrameStyle(QFrame::Box | QFrame::Plain);
    fileName->setLineWidth(1);
    // With a frame Qt would indent the text by half an "x" from the top as well, which pushes
    // the descenders (the underscores of a file name) under the bottom line.
    fileName->setIndent(1);

    add(new QPushButton(this), form_.Command1, QStringLiteral("Command1"));

    for (auto [model, name] : {std::pair{&form_.Label4, "Label4"}, std::pair{&form_.Label9, "Label9"}}) {
        QLabel* label = addLabel(*model, QLatin1String(name));
        label->setFont(sansFont(8.25, true));
        setTextColour(label, QColor(0x00, 0x00, 0xFF));
    }

    // Slots 1..3 stand in front of the frame they lie over.
    for (int k = 1; k < 4; ++k)
        for (Control* c :
             {static_cast<Control*>(&form_.Match[at(k)]), static_cast<Control*>(&form_.Component[at(k)]),
              static_cast<Control*>(&form_.Value[at(k)])})
            widgetOf_[c]->raise();
}

void MainWindow::setTabOrder() {
    QWidget* previous = nullptr;
    for (const char* name : kTabOrder) {
        auto* widget = findChild<QWidget*>(QLatin1String(name));
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// The form moves the focus itself only to put it back into a box it has just refused to let
// go. A box the focus merely passed through on its way there was never left by the person,
// so its own check does not run; otherwise two refused boxes would hand the focus and their
// messages back and forth for ever.
void MainWindow::showFocus(Control& model) {
    const auto it = widgetOf_.find(&model);
    if (it == widgetOf_.end()) return;
    for (TextBoxEdit* box : textBoxes_) box->setReportsLeaving(false);
    it->second->setFocus(Qt::OtherFocusReason);
    for (TextBoxEdit* box : textBoxes_) box->setReportsLeaving(true);
}

void MainWindow::noteFocus(QWidget* now) {
    const auto it = controlOf_.find(now);
    form_.focused = it != controlOf_.end() ? it->second : nullptr;
}

}  // namespace ostrelic
