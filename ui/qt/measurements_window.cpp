/*
 * Keeps a list of rows in step with the form's added measurements, in both directions. A tick or
 * label edited in a row goes to the form through itemChanged, and follow rebuilds the rows when
 * the form differs from them; row i stands for measurement i throughout. filling_ marks either
 * direction as under way, so that neither sets off the other. Files from the dialog and from a
 * drop meet in addFiles, while an efficiency file goes to the current row's measurement, or to the
 * loaded one when no row is current.
 */
#include "ui/qt/measurements_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QVBoxLayout>

#include "form/added_measurements.h"
#include "form/captions.h"
#include "form/efficiency_file.h"
#include "form/search_options_state.h"
#include "import/measurement.h"
#include "ui/qt/file_opening.h"
#include "ui/qt/qt_services.h"

namespace ostrelic {
namespace {

QIcon swatch(Rgb colour) {
    QPixmap pixmap(12, 12);
    pixmap.fill(QColor(colour.r, colour.g, colour.b));
    return QIcon(pixmap);
}

}  // namespace

MeasurementsWindow::MeasurementsWindow(Form1& form, QWidget* parent)
    : QWidget(parent, Qt::Tool), form_(form), list_(new QListWidget(this)),
      remove_(new QPushButton(QStringLiteral("Remove"), this)) {
    setObjectName(QStringLiteral("measurementsWindow"));
    setWindowTitle(QLatin1String(kTitle));
    setAcceptDrops(true);
    list_->setObjectName(QStringLiteral("measurementList"));
    // A single click is left for choosing a row; it opens no editor.
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    auto* add = new QPushButton(QStringLiteral("Add\u2026"), this);
    add->setObjectName(QStringLiteral("addMeasurement"));
    remove_->setObjectName(QStringLiteral("removeMeasurement"));
    auto* hint = new QLabel(QStringLiteral("Drop files here to add them. Tick to show and score one; "
                                           "F2 renames it."),
                            this);
    hint->setWordWrap(true);
    auto* efficiency = new QPushButton(QStringLiteral("Efficiency\u2026"), this);
    efficiency->setObjectName(QStringLiteral("chooseEfficiency"));
    efficiency->setToolTip(QStringLiteral("The radiation efficiency (CSV: frequency_mhz,efficiency or efficiency_db) of "
                                          "the measurement chosen, or of the loaded one with none chosen"));
    auto* noEfficiency = new QPushButton(QStringLiteral("No efficiency"), this);
    noEfficiency->setObjectName(QStringLiteral("clearEfficiency"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove_);
    // A row of their own, so that the window stays as narrow as before.
    auto* efficiencies = new QHBoxLayout;
    efficiencies->addWidget(efficiency);
    efficiencies->addWidget(noEfficiency);
    efficiencies->addStretch();
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    layout->addLayout(efficiencies);
    layout->addWidget(hint);
    connect(add, &QPushButton::clicked, this, [this] { addThroughDialog(); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(efficiency, &QPushButton::clicked, this, [this] { chooseEfficiency(); });
    connect(noEfficiency, &QPushButton::clicked, this, [this] { clearEfficiency(); });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { itemChanged(item); });
    // Qt reports row -1 when no item is current, which turns the button off.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { remove_->setEnabled(row >= 0); });
    follow();
}

// Compares first and rebuilds only on a difference, because clear() would drop the current item
// and an editor open in it.
void MeasurementsWindow::follow() {
    if (filling_) return;
    const auto& added = form_.addedMeasurements();
    // Count, label, tick and path are compared. The swatch needs no check, since its colour
    // follows from the row number alone.
    bool same = list_->count() == static_cast<int>(added.size());
    for (int i = 0; same && i < list_->count(); ++i) {
        const QListWidgetItem* item = list_->item(i);
        const AddedMeasurement& m = added[static_cast<std::size_t>(i)];
        same = item->text().toStdString() == m.label && (item->checkState() == Qt::Checked) == m.on &&
               item->toolTip() == plainToolTip(QString::fromStdString(m.path));
    }
    if (same) return;
    // The items below belong to the list before their flags and ticks are set, so Qt emits
    // itemChanged for them; without the flag half-built rows would be written back to the form.
    filling_ = true;
    const int row = list_->currentRow();
    list_->clear();
    for (std::size_t i = 0; i < added.size(); ++i) {
        auto* item = new QListWidgetItem(swatch(addedColour(i)), QString::fromStdString(added[i].label), list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        item->setCheckState(added[i].on ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(plainToolTip(QString::fromStdString(added[i].path)));
    }
    // Keeps the row number where it can: with row 3 current and three rows left, row 2 is chosen.
    // An empty list gives -1, no current row.
    list_->setCurrentRow(std::min(row, list_->count() - 1));
    remove_->setEnabled(list_->currentRow() >= 0);
    filling_ = false;
}

void MeasurementsWindow::addFiles(const QStringList& paths) {
    for (const QString& path : paths) addMeasurement(form_, QFile::encodeName(path).toStdString());
    follow();
    // The last row becomes current, so an efficiency chosen next goes to that measurement; in an
    // empty list this is -1 and chooses none.
    list_->setCurrentRow(list_->count() - 1);
}

// The dialog gives an encoded file name, which is decoded here because addFiles takes QStrings and
// encodes them again. A cancelled dialog adds nothing.
void MeasurementsWindow::addThroughDialog() {
    if (const auto chosen = form_.services.ShowOpen(kMeasurementFilter, 2))
        addFiles({QFile::decodeName(QByteArray::fromStdString(*chosen))});
}

void MeasurementsWindow::chooseEfficiency() {
    const auto chosen = form_.services.ShowOpen(kEfficiencyFilter, 1);
    if (!chosen) return;
    // The result holds either a curve or a problem. The form is not touched until the file has
    // been read as a curve, so a refusal leaves the former efficiency in place.
    auto curve = EfficiencyCurve::readFile(*chosen);
    if (const auto* why = std::get_if<EfficiencyFileProblem>(&curve)) {
        form_.services.MsgBox("The efficiency file '" + *chosen + "' is refused: " + why->reason + ".");
        return;
    }
    EfficiencyFile chosenFile{*chosen, std::get<EfficiencyCurve>(std::move(curve))};
    // The row number serves as index into the form's measurements, which holds because follow
    // builds the rows in their order.
    const int row = list_->currentRow();
    if (row >= 0) form_.addedMeasurements()[static_cast<std::size_t>(row)].efficiency = std::move(chosenFile);
    else form_.searchOptions().loadedEfficiency = std::move(chosenFile);
    // The efficiency was written straight into the form's data, so the refresh has to be asked for
    // here.
    form_.RefreshAll();
}

void MeasurementsWindow::clearEfficiency() {
    const int row = list_->currentRow();
    if (row >= 0) form_.addedMeasurements()[static_cast<std::size_t>(row)].efficiency.reset();
    else form_.searchOptions().loadedEfficiency.reset();
    form_.RefreshAll();
}

void MeasurementsWindow::removeSelected() {
    const int row = list_->currentRow();
    // Without a current row the cast below would turn -1 into a huge index.
    if (row < 0) return;
    removeMeasurement(form_, static_cast<std::size_t>(row));
    follow();
}

// The list is not rebuilt while its item is being changed: the refreshes the change raises
// leave it alone, and it follows the form once the change is through.
void MeasurementsWindow::itemChanged(QListWidgetItem* item) {
    // Rows being filled by follow emit this signal too; they already show what the form holds.
    if (filling_) return;
    filling_ = true;
    const auto i = static_cast<std::size_t>(list_->row(item));
    // "  A  " becomes "A". A label of blanks alone becomes empty and the form keeps its old one,
    // which the follow below puts back into the row.
    const std::string label = item->text().trimmed().toStdString();
    if (!label.empty()) setMeasurementLabel(form_, i, label);  // an empty label is refused
    // The signal does not tell whether the text or the tick changed, so both are handed over.
    setMeasurementOn(form_, i, item->checkState() == Qt::Checked);
    filling_ = false;
    // Queued, because follow may clear the list and so delete this item while Qt is still
    // reporting its change.
    QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection);
}

// Qt sends the drop only to a widget that has accepted the drag on entering.
void MeasurementsWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Each dropped file is handed over as one dropped on the main window would be: a folder or a
// remote file is refused with its reason; the files are added once the drop has ended.
void MeasurementsWindow::dropEvent(QDropEvent* event) {
    if (!event->mimeData() || !event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    // The list is copied into the queued call, since the event and its data are no longer there
    // when that call runs.
    const QList<QUrl> urls = event->mimeData()->urls();
    QMetaObject::invokeMethod(
        this,
        [this, urls] {
            QStringList paths;
            for (const QUrl& url : urls) {
                // Each address gets a handover of its own, so that one refusal does not keep the
                // other files from being added.
                const Handover handover = handoverOfUrls({url});
                if (!handover.refusal.isEmpty()) form_.services.MsgBox(handover.refusal.toStdString());
                else if (!handover.path.isEmpty()) paths.push_back(handover.path);
            }
            addFiles(paths);
        },
        Qt::QueuedConnection);
}

}  // namespace ostrelic
