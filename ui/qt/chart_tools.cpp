/*
 * Turns mouse events on the plot and picks from its context menu into a readout window, a marker
 * and saved or copied results. Events reach eventFilter, which passes moves to hover and left
 * clicks to pin; both set the readout's point and then let showMarker draw it, while pinned_ keeps
 * later moves from changing it. Each export runs from choosePath through a formatter that builds
 * the result in memory to writeResult, which alone touches the disk. A refresh of the form comes
 * in through afterRefresh, which renews the enabled actions and an open readout.
 */
#include "ui/qt/chart_tools.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "charts/image_format.h"
#include "charts/labelled_chart.h"
#include "core/output_file.h"
#include "form/ladder_slots.h"
#include "form/readout.h"
#include "form/writers.h"
#include "matching/library_search.h"
#include "ui/qt/chart_menu.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

const QString kReadoutOpenKey = QStringLiteral("readout/open");
const QString kReadoutGeometryKey = QStringLiteral("readout/geometry");

// Returns an empty string when the dialog is cancelled or yields no file, which the callers take
// as "write nothing".
QString askWithDialog(QWidget* parent, const SaveRequest& request, const QString& folder) {
    QFileDialog dialog(parent, request.caption, folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.suffix);
    // Qt's own dialog, as the open-file dialog uses.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(request.suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

ChartTools::ChartTools(Form1& form, PlotView& plot, ChartMenu& menu, const ImageSurface& surface, QWidget& window)
    : QObject(&window), form_(form), plot_(plot), surface_(surface), window_(window),
      readout_(new ReadoutWindow(form, &window)) {
    // Kept in a replaceable function because exec() blocks until someone answers; choosePath goes
    // through it and never calls the dialog directly.
    askSavePath = [this](const SaveRequest& request, const QString& folder) {
        return askWithDialog(&window_, request, folder);
    };
    // Without tracking, Qt sends mouse moves only while a button is held, and the readout would
    // not follow a plain hover.
    plot_.setMouseTracking(true);
    plot_.installEventFilter(this);
    // The window is watched for its Close event alone, so that a readout still open at that moment
    // has its place stored.
    window_.installEventFilter(this);

    using Entry = ChartMenu::Entry;
    readoutAction_ = menu.add(Entry::Readout, "readoutAction", QStringLiteral("Readout window"),
                              QKeySequence(QLatin1String(kReadoutShortcut)), *this, [this] { toggleReadout(); });
    readoutAction_->setCheckable(true);
    // The shortcut also closes the readout while it has the focus.
    menu.share(*readout_, {Entry::Readout});
    // These four need measurement data and are switched together in afterRefresh. The two copy
    // actions below stay out of the list because they depend on the ladder instead.
    dataActions_ = {
        menu.add(Entry::ExportMatched, "exportAction", QStringLiteral("Export matched Touchstone\u2026"), {}, *this,
                 [this] { exportThroughDialog(); }),
        menu.add(Entry::ExportNetwork, "exportNetworkAction", QStringLiteral("Export matching network\u2026"),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), *this, [this] { exportNetworkThroughDialog(); }),
        menu.add(Entry::SaveImage, "saveImageAction", QStringLiteral("Save chart image\u2026"), {}, *this,
                 [this] { saveImageThroughDialog(false); }),
        menu.add(Entry::SaveLabelledImage, "saveLabelledImageAction", QStringLiteral("Save labelled chart image\u2026"),
                 {}, *this, [this] { saveImageThroughDialog(true); })};
    copyLadderAction_ = menu.add(Entry::CopyLadder, "copyLadderAction", QStringLiteral("Copy ladder"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), *this, [this] { copyLadder(); });
    copyBillAction_ = menu.add(Entry::CopyBill, "copyBillAction", QStringLiteral("Copy bill of materials"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), *this, [this] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(billOfMaterials(ladderOn(form_), form_.partModels())));
    });
    // The window is already closing itself, so this repeats the bookkeeping of
    // setReadoutOpen(false) without hiding it. The marker is cleared directly because showMarker
    // tests isVisible() and would draw it again.
    readout_->closedByUser = [this] {
        storeReadoutGeometry();
        readoutAction_->setChecked(false);
        pinned_ = false;
        plot_.setMarker(std::nullopt);  // the readout is still visible while it closes
    };

    new KeptOpen(*readout_, window_, kReadoutOpenKey, [this] { setReadoutOpen(true); });

    // The first call is made by hand so that the actions start out rightly enabled or disabled. It
    // has to come after the menu entries are made, since afterRefresh uses their pointers.
    form_.addRefreshListener([this] { afterRefresh(); });
    afterRefresh();
}

// The order matters: the readout is placed and filled before it is shown, and its place is stored
// before it is hidden. showMarker comes last because it goes by the visibility just set. Closing
// drops the pin, so the point follows the mouse again; opening leaves pinned_ alone, because pin
// sets it just before calling here.
void ChartTools::setReadoutOpen(bool open) {
    if (open) {
        placeCompanion(*readout_, window_, kReadoutGeometryKey);
        readout_->refresh();
        readout_->show();
    } else {
        storeReadoutGeometry();
        readout_->hide();
        pinned_ = false;
    }
    readoutAction_->setChecked(open);
    showMarker();
}

// Goes by the window's visibility and not by the action's check mark, which Qt has already flipped
// when triggered arrives; setReadoutOpen then sets the mark to match.
void ChartTools::toggleReadout() { setReadoutOpen(!readout_->isVisible()); }

void ChartTools::storeReadoutGeometry() {
    rememberPlace(*readout_, kReadoutGeometryKey);
}

bool ChartTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &plot_ && event->type() == QEvent::MouseMove && !pinned_)
        hover(static_cast<QMouseEvent*>(event)->position());
    else if (watched == &plot_ && event->type() == QEvent::MouseButtonPress &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        pin(static_cast<QMouseEvent*>(event)->position());
    else if (watched == &window_ && event->type() == QEvent::Close)
        storeReadoutGeometry();
    // The events are only observed: passing them on leaves the plot and the window to handle them
    // as usual.
    return QObject::eventFilter(watched, event);
}

// The mouse names the pixel under it; the readout takes that pixel's centre. False when the
// position lies off the drawing area.
bool ChartTools::hover(const QPointF& position) {
    const QRect area = plot_.contentsRect();
    const QPointF inArea = position - area.topLeft();
    // The lower bounds are inside and the upper ones outside: in an area 400 wide, x = 399.9
    // counts and x = 400 does not.
    if (inArea.x() < 0 || inArea.y() < 0 || inArea.x() >= area.width() || inArea.y() >= area.height()) return false;
    // Position (120.7, 45.2) with the contents starting at (1, 1) becomes (119.7, 44.2) in the
    // area, and so the pixel centre (119.5, 44.5). The point is set even while the readout is
    // hidden, so it is there when the readout opens.
    readout_->setPoint(nearestPoint(form_.state, surface_.scale(), std::floor(inArea.x()) + 0.5,
                                    std::floor(inArea.y()) + 0.5));
    showMarker();
    return true;
}

// A click leaves the marker at the point nearest it, the readout open on that point, until the
// next click or the readout closes; the mouse may move away meanwhile.
void ChartTools::pin(const QPointF& position) {
    // Calls hover directly, past the pinned_ test in eventFilter, so a second click moves the pin.
    // A click off the drawing area, or with no data loaded, leaves an existing pin as it was.
    if (form_.state.NPoints == 0 || !hover(position)) return;
    pinned_ = true;
    if (!readout_->isVisible()) setReadoutOpen(true);
}

// The marker stands at the point while the readout is open, held at the edge of the area
// when the point lies beyond it.
void ChartTools::showMarker() {
    // The marker is worked out anew from the readout's point each time, so it moves with the curve
    // when a refresh changes the match.
    const auto point = readout_->point();
    if (!readout_->isVisible() || !point) {
        plot_.setMarker(std::nullopt);
        return;
    }
    const PixelPoint p = matchedPixel(form_.state, surface_.scale(), *point);
    // Each coordinate is limited by itself: a point at x = -12, y = 80 is marked at (0, 80) when
    // the area is larger than 80 pixels.
    const double edge = Scale::kAreaPixels;
    plot_.setMarker(QPointF(std::clamp(p.x, 0.0, edge), std::clamp(p.y, 0.0, edge)));
}

void ChartTools::afterRefresh() {
    const bool loaded = form_.state.NPoints > 0;
    for (QAction* action : dataActions_) action->setEnabled(loaded);
    // An empty ladder text means there is nothing to copy; the bill of materials follows the same
    // test, since it lists the parts of that ladder.
    copyLadderAction_->setEnabled(!ladderText(ladderOn(form_)).empty());
    copyBillAction_->setEnabled(copyLadderAction_->isEnabled());
    // A hidden readout can be skipped because setReadoutOpen refreshes it before showing it.
    if (!readout_->isVisible()) return;
    readout_->refresh();
    showMarker();
}

QString ChartTools::suggestedName(const QString& ending) const {
    // Only the last extension is dropped: "/data/dipole.v2.s1p" with "_matched.s1p" gives
    // "dipole.v2_matched.s1p".
    return QFileInfo(QString::fromStdString(form_.loadedFile)).completeBaseName() + ending;
}

QString ChartTools::choosePath(const SaveRequest& request) {
    // The folder is kept per request.dialog, so requests with the same key share one; the plain
    // and the labelled chart image both use "image".
    QString folder = rememberedFolder(request.dialog);
    if (folder.isEmpty()) folder = QFileInfo(QString::fromStdString(form_.loadedFile)).absolutePath();
    const QString path = askSavePath(request, folder);
    rememberFolderOf(request.dialog, path);
    return path;
}

// The result is always false, so that a caller can report the failure and return in one statement.
bool ChartTools::cannotWrite(const QString& path, const QString& reason) {
    form_.services.MsgBox("The file cannot be written: " + path.toStdString() + "\n" + reason.toStdString());
    return false;
}

bool ChartTools::writeResult(const QString& path, std::string_view bytes) {
    // The loaded file's name goes along so that a path naming the measurement itself can be
    // refused; that refusal gets its own wording below, while other faults show the reason they
    // carry.
    const auto failure = writeOutputFile(path.toStdString(), bytes, form_.loadedFile);
    if (!failure) return true;
    if (failure->fault == OutputFault::IsTheInput)
        return cannotWrite(path, QStringLiteral("It is the measurement file; it would be overwritten."));
    return cannotWrite(path, QString::fromStdString(failure->reason));
}

bool ChartTools::exportMatchedTouchstone(const QString& path) {
    // The text is complete in memory before writeResult is called, so a file is never opened for a
    // half-built result.
    std::ostringstream text;
    writeMatchedTouchstone(text, form_.state, "ostrelic", form_.loadedFile, ladderOn(form_), form_.partModels());
    return writeResult(path, text.str());
}

bool ChartTools::exportMatchingNetwork(const QString& path) {
    const Ladder ladder = ladderOn(form_);
    // The name alone picks the format, in either case of letters: "match.CIR" becomes a netlist,
    // and a name with another ending or none becomes Touchstone.
    if (path.endsWith(QStringLiteral(".cir"), Qt::CaseInsensitive))
        return writeResult(path, networkNetlist("ostrelic", form_.loadedFile, ladder, form_.partModels()));
    std::ostringstream text;
    writeNetworkTouchstone(text, form_.state, "ostrelic", form_.loadedFile, ladder, form_.partModels());
    return writeResult(path, text.str());
}

bool ChartTools::saveChartImage(const QString& path, bool labelled) {
    // The labelled image shows the chart as the window shows it, with what is drawn over it.
    const QImage image = labelled ? labelledChart(plot_.shownImage(), chartLabelLines(form_)) : surface_.image();
    // The format is settled and the image encoded before the disk is touched, so an unknown
    // extension or an encoding error ends in a message and leaves a file already at that path as
    // it was.
    const auto format = imageFormatOf(path.toStdString());
    if (!format)
        return cannotWrite(path, QString::fromStdString("Its extension names no image format that can be written (" +
                                                        writableImageExtensions() + ")."));
    const EncodedImage encoded = encodeImage(image, *format);
    if (encoded.error) return cannotWrite(path, QString::fromStdString(*encoded.error));
    // The view does not own the bytes; encoded stays alive until writeResult returns.
    return writeResult(path, std::string_view(encoded.bytes.constData(), static_cast<std::size_t>(encoded.bytes.size())));
}

void ChartTools::copyLadder() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(ladderText(ladderOn(form_))));
}

void ChartTools::exportNetworkThroughDialog() {
    // The request is filled by position, in the order of SaveRequest's fields: folder key,
    // caption, filter, suffix, suggested name.
    const QString path = choosePath({QStringLiteral("network"), QStringLiteral("Export matching network"),
                                     QStringLiteral("Touchstone two-port (*.s2p);;SPICE netlist (*.cir)"),
                                     QStringLiteral("s2p"), suggestedName(QStringLiteral("_network.s2p"))});
    if (!path.isEmpty()) exportMatchingNetwork(path);
}

void ChartTools::exportThroughDialog() {
    const QString path = choosePath({QStringLiteral("export"), QStringLiteral("Export matched Touchstone"),
                                     QStringLiteral("Touchstone (*.s1p)"), QStringLiteral("s1p"),
                                     suggestedName(QStringLiteral("_matched.s1p"))});
    if (!path.isEmpty()) exportMatchedTouchstone(path);
}

void ChartTools::saveImageThroughDialog(bool labelled) {
    const QString path = choosePath({QStringLiteral("image"),
                                     labelled ? QStringLiteral("Save labelled chart image") : QStringLiteral("Save chart image"),
                                     QStringLiteral("PNG image (*.png)"), QStringLiteral("png"),
                                     suggestedName(labelled ? QStringLiteral("_labelled.png") : QStringLiteral(".png"))});
    if (!path.isEmpty()) saveChartImage(path, labelled);
}

}  // namespace ostrelic
