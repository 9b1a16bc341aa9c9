/*
 * Builds the Search, Measurements and Potential windows and the chart aids, and ties them to the
 * form, the chart's menu and the main window. Menu actions lead to showBeside, loadFile or undo,
 * while each refresh of the form leads to afterRefresh. The event filter stores a window's place
 * when it goes away, and showBeside reads it back under the same key. The target VSWR and the
 * search status travel between the parts through callbacks set in the constructor.
 */
#include "ui/qt/companions.h"

#include <QEvent>
#include <QMessageBox>

#include "form/added_measurements.h"
#include "form/chart_aids_state.h"

#include "ui/qt/in_place_search.h"
#include "ui/qt/chart_aids_menu.h"
#include "ui/qt/chart_menu.h"
#include "ui/qt/measurements_window.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/potential_window.h"
#include "ui/qt/search_window.h"
#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

// The key comes from the object name, so each companion needs a name of its own or two would share
// one place; a window named "search" gets "search/geometry".
QString placeKey(const QWidget& companion) { return companion.objectName() + QStringLiteral("/geometry"); }

}  // namespace

Companions::Companions(Form1& form, ResultUndo& results, PlotView& plot, ChartMenu& menu, const ImageSurface& surface,
                       QWidget& window, InPlaceSearch& inPlaceSearch)
    : QObject(&window), form_(form), results_(results), window_(window),
      chartAids_(new ChartAidsMenu(form, plot, menu, surface)), measurements_(new MeasurementsWindow(form, &window)),
      search_(new SearchWindow(form, results, &window)), potential_(new PotentialWindow(form, &window)) {
    using Entry = ChartMenu::Entry;
    menu.add(Entry::Search, "searchAction", QStringLiteral("Search\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
             *this, [this] { showBeside(*search_); });
    menu.add(Entry::Measurements, "measurementsAction", QStringLiteral("Measurements\u2026"),
             QKeySequence(Qt::CTRL | Qt::Key_M), *this, [this] { showBeside(*measurements_); });
    menu.add(Entry::Potential, "potentialAction", QStringLiteral("Potential\u2026"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), *this, [this] { showBeside(*potential_); });
    undo_ = menu.add(Entry::Undo, "undoAction", QStringLiteral("Undo applied result"), QKeySequence(QKeySequence::Undo),
                     *this, [this] { undo(); });
    // Load File on a shortcut: the button's own click, dialog and all.
    menu.add(Entry::LoadFile, "loadFileAction", QStringLiteral("Load File\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O),
             *this, [this] { loadFile(); });
    // A count of 1 reads "1 added measurement" and 3 reads "3 added measurements". Any answer but
    // Yes counts as no, and loadFile then removes them.
    askKeepAdded = [this](std::size_t count) {
        return QMessageBox::question(&window_, QStringLiteral("Ostrelic"),
                                     QStringLiteral("Keep the %1 added measurement%2 beside the antenna just loaded?")
                                         .arg(count)
                                         .arg(count == 1 ? QString() : QStringLiteral("s")),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
    };

    form_.addRefreshListener([this] { afterRefresh(); });
    measurements_->installEventFilter(this);
    search_->installEventFilter(this);
    potential_->installEventFilter(this);
    // The casts give the list one element type. The lambda copies the pointer because it outlives
    // the loop variable.
    for (QWidget* companion :
         {static_cast<QWidget*>(measurements_), static_cast<QWidget*>(search_), static_cast<QWidget*>(potential_)})
        new KeptOpen(*companion, window, companion->objectName() + QStringLiteral("/open"),
                     [this, companion] { showBeside(*companion); });

    // The target VSWR is set in the Search window and drawn by the chart aids.
    search_->onTargetVswr = [this](double vswr) { chartAids_->setTargetVswr(vswr); };
    // The box starts from the value the form holds, so that it agrees with the circle the chart
    // aids draw.
    search_->showTargetVswr(form_.chartAids().targetVswr);
    inPlaceSearch.onStatus = [this](const std::string& line) { search_->setStatus(QString::fromStdString(line)); };
    afterRefresh();
}

// A companion window is remembered where it stood when it is hidden or closed.
bool Companions::eventFilter(QObject* watched, QEvent* event) {
    // The place is stored under the key that showBeside uses. The cast yields null for an object
    // that is not a widget, which is then passed over.
    if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
        if (auto* companion = qobject_cast<QWidget*>(watched)) rememberPlace(*companion, placeKey(*companion));
    return QObject::eventFilter(watched, event);
}

// The added measurements belong to the antenna they were added beside: once another file is
// loaded, the person says whether they stay.
void Companions::loadFile() {
    // The name is copied before the click because the load may replace it. If it is unchanged
    // afterwards, as when the same file is loaded again, the measurements stay and no question is
    // asked. Otherwise a no removes them from the last index down: with three, 2, then 1, then 0.
    const std::string before = form_.loadedFile;
    form_.Command1.userClick();
    if (form_.addedMeasurements().empty() || form_.loadedFile == before) return;
    if (askKeepAdded(form_.addedMeasurements().size())) return;
    while (!form_.addedMeasurements().empty()) removeMeasurement(form_, form_.addedMeasurements().size() - 1);
}

bool Companions::undo() {
    const bool undone = results_.undo(form_);
    // Called here as well, so that the action is disabled once the last stored result has been
    // used up, whether or not the undo refreshed the form.
    afterRefresh();
    return undone;
}

void Companions::afterRefresh() {
    undo_->setEnabled(!results_.empty());
    measurements_->follow();
    // The Potential window is brought up to date only while it is visible; the Measurements window
    // follows even when hidden.
    if (potential_->isVisible()) potential_->follow();
}

void Companions::showBeside(QWidget& companion) {
    // Only a hidden window is placed, and before it is shown; one that is already open stays where
    // the user moved it and is just brought to the front.
    if (!companion.isVisible()) placeCompanion(companion, window_, placeKey(companion));
    companion.show();
    companion.raise();
    companion.activateWindow();
}

}  // namespace ostrelic
