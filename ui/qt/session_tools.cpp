/*
 * Saves the form's work as a session, opens one in its place, and tracks whether the work or the
 * file has moved on since. Every successful save or open records the path, the work as text
 * (saved_) and the file's bytes (onDisk_), and later checks compare against these. The menu
 * actions, the window's close and its activation lead into the same few steps: look at the file,
 * ask through a replaceable callback, then write or open. The title bar is redrawn after each of
 * them from that shared state, so the state has to be set first.
 */
#include "ui/qt/session_tools.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "form/added_measurements.h"
#include "form/captions.h"
#include "work/session.h"
#include "ui/qt/chart_menu.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/qt_services.h"
#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

const QString kSessionDialog = QStringLiteral("session");
const QString kSessionFilter = QStringLiteral("Ostrelic session (*.ostrelic)");
const QString kProgramTitle = QStringLiteral("Ostrelic " OSTRELIC_VERSION);

// Qt paths are turned into the system's file name encoding here, as the session functions take a
// std::string.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The text of the form's work as a session keeps it, its files by their absolute paths: what
// tells whether the work changed since it was saved or opened, whatever else did.
std::optional<std::string> keptTextOf(const Form1& form) {
    // Work that cannot be made into a session gives nullopt, which differs from any saved text, so
    // such work then counts as changed.
    const auto work = sessionOfWork(workOf(form), form.locale);
    if (const auto* session = std::get_if<Session>(&work)) return sessionText(*session);
    return std::nullopt;
}

// The bytes of a file, none when it cannot be read (it may be gone); a session is small.
std::optional<std::string> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte past the limit is enough: a longer file then yields kMaxSessionBytes + 1 bytes and
    // cannot equal a text within the limit, without being read whole.
    const QByteArray bytes = file.read(kMaxSessionBytes + 1);
    // read() returns what it got before an error, so without this check a partial read would pass
    // for the file's contents.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes.toStdString();
}

SessionTools::Keep askWithBox(QWidget* parent, const QString& name, bool overwritten) {
    const QString text = overwritten ? QStringLiteral("The session %1 was written over by another window or program "
                                                      "since this window saved it. Save this window's work over it?")
                                     : QStringLiteral("The session %1 has changed since it was saved. Save it?");
    QMessageBox box(QMessageBox::Question, QStringLiteral("Ostrelic"), text.arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);  // the name is shown as it stands
    box.setDefaultButton(QMessageBox::Save);
    // Closing the box or pressing Esc lands in the default case, so neither discards work.
    switch (box.exec()) {
        case QMessageBox::Save: return SessionTools::Keep::Save;
        case QMessageBox::Discard: return SessionTools::Keep::Discard;
        default: return SessionTools::Keep::Cancel;
    }
}

SessionTools::Replace askReplaceWithBox(QWidget* parent, const QString& name) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ostrelic"),
                    QStringLiteral("The session %1 has changed on disk since this window opened or saved it, "
                                   "perhaps in another window. Overwrite it?")
                        .arg(name),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);  // the name is shown as it stands
    QPushButton* overwrite = box.addButton(QStringLiteral("Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(QStringLiteral("Save As\u2026"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    // Enter picks Save As, so overwriting the other version takes a deliberate click.
    box.setDefaultButton(saveAs);
    box.exec();
    // The buttons have custom labels, so the answer is read from clickedButton() and not from the
    // result of exec(). Anything but the two named buttons counts as Cancel.
    if (box.clickedButton() == overwrite) return SessionTools::Replace::Overwrite;
    if (box.clickedButton() == saveAs) return SessionTools::Replace::SaveAs;
    return SessionTools::Replace::Cancel;
}

std::optional<std::string> askLocateWithBox(QWidget* parent, FormServices& services, const MissingMeasurement& missing) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ostrelic"),
                    QString::fromStdString(missingWarning(missing)) + QStringLiteral("\nLocate it?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes) return std::nullopt;
    return services.ShowOpen(kMeasurementFilter, 2);
}

QString askOpenWithDialog(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QStringLiteral("Open Session"), folder, kSessionFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

// The window is the QObject parent and so owns this object. The dialogs are set as default
// callbacks that can be replaced later, and askToKeep reads overwritten_ when the question is
// asked, not now. Both save actions must exist before afterRefresh() runs, since it uses them
// unchecked.
SessionTools::SessionTools(Form1& form, ChartMenu& menu, ChartTools& chartTools, QWidget& window)
    : QObject(&window), form_(form), chartTools_(chartTools), window_(window) {
    askToKeep = [this](const QString& name) { return askWithBox(&window_, name, overwritten_); };
    askOpenPath = [this](const QString& folder) { return askOpenWithDialog(&window_, folder); };
    askToReplace = [this](const QString& name) { return askReplaceWithBox(&window_, name); };
    askLocate = [this](const MissingMeasurement& missing) { return askLocateWithBox(&window_, form_.services, missing); };
    using Entry = ChartMenu::Entry;
    saveAction_ = menu.add(Entry::SaveSession, "saveSessionAction", QStringLiteral("Save Session"),
                           QKeySequence(QLatin1String(kSaveShortcut)), *this, [this] { saveInPlace(); });
    saveAsAction_ = menu.add(Entry::SaveSessionAs, "saveSessionAsAction", QStringLiteral("Save Session As\u2026"),
                             QKeySequence(QLatin1String(kSaveAsShortcut)), *this, [this] { saveThroughDialog(); });
    menu.add(Entry::OpenSession, "openSessionAction", QStringLiteral("Open Session\u2026"),
             QKeySequence(QLatin1String(kOpenShortcut)), *this, [this] { openThroughDialog(); });
    form_.addRefreshListener([this] { afterRefresh(); });
    window_.installEventFilter(this);
    afterRefresh();
}

// Without a session path nothing counts as modified, so work never saved as a session is closed or
// replaced without a question.
bool SessionTools::modified() const { return !path_.isEmpty() && (overwritten_ || keptTextOf(form_) != saved_); }

// A file that is gone or unreadable gives nullopt, which differs from recorded bytes and so counts
// as changed.
bool SessionTools::fileChangedSince() const { return !path_.isEmpty() && fileBytes(path_) != onDisk_; }

// The flag is set anew each time, so it also clears when the file holds the recorded bytes again.
void SessionTools::lookAtFile() {
    overwritten_ = fileChangedSince();
    showTitle();
}

void SessionTools::afterRefresh() {
    saveAction_->setEnabled(form_.state.NPoints > 0);
    saveAsAction_->setEnabled(form_.state.NPoints > 0);
    showTitle();
}

void SessionTools::showTitle() {
    if (path_.isEmpty()) {
        window_.setWindowTitle(kProgramTitle);
        window_.setWindowModified(false);
        return;
    }
    // Qt replaces "[*]" with a star while the window is marked modified and with nothing
    // otherwise, so the title must contain it for the mark to show.
    window_.setWindowTitle(QFileInfo(path_).fileName() + QStringLiteral("[*] - ") + kProgramTitle);
    window_.setWindowModified(modified());
}

// The question comes only when the target is the session's own file, compared by absolute path.
// The file is read again here instead of relying on overwritten_, which may date from the last
// activation. Choosing Save As can lead back here with the path picked in the dialog, and picking
// the same file asks again.
bool SessionTools::saveSession(const QString& path) {
    if (!path_.isEmpty() && QFileInfo(path).absoluteFilePath() == path_ && fileChangedSince()) {
        switch (askToReplace(QFileInfo(path_).fileName())) {
            case Replace::Overwrite: break;
            case Replace::SaveAs: return saveThroughDialog();
            // Cancelling still records the change found, so the title shows the star.
            case Replace::Cancel: lookAtFile(); return false;
        }
    }
    return writeSession(path);
}

// The path and the recorded state change only once the file is written, so a failed save leaves
// the previous session in place.
bool SessionTools::writeSession(const QString& path) {
    const auto session = sessionOfForm(form_, localPath(path));
    if (const auto* problem = std::get_if<SessionProblem>(&session)) {
        showWarning(&window_, "The session cannot be saved: " + path.toStdString() + "\n" + problem->reason);
        return false;
    }
    const std::string text = sessionText(std::get<Session>(session));
    if (!chartTools_.writeResult(path, text)) return false;
    path_ = QFileInfo(path).absoluteFilePath();
    // Two records are kept because they answer different questions: saved_ has the form that
    // modified() compares with, while onDisk_ is the exact text written, which fileChangedSince()
    // compares with the file's bytes.
    saved_ = keptTextOf(form_);
    onDisk_ = text;
    overwritten_ = false;
    showTitle();
    return true;
}

// Unsaved work is settled before the form is touched, and a refusal returns before the recorded
// path and texts change.
bool SessionTools::openSession(const QString& path) {
    if (!settleUnsaved()) return false;
    const SessionOpening opening = openSessionFile(form_, localPath(path));
    if (opening.refusal) {
        showWarning(&window_, "The session cannot be opened: " + path.toStdString() + "\n" + *opening.refusal);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    // Taken before locateMissing(), so a measurement located there makes the work differ from what
    // was opened.
    saved_ = keptTextOf(form_);
    onDisk_ = fileBytes(path_);
    overwritten_ = false;
    showTitle();
    for (const std::string& warning : opening.warnings) form_.services.MsgBox(warning);
    locateMissing(opening.missing);
    return true;
}

// A file located takes the place of the one missing, labelled and switched as the session
// had it; the work then differs from the session's file until it is saved.
void SessionTools::locateMissing(const std::vector<MissingMeasurement>& missing) {
    for (const MissingMeasurement& m : missing) {
        const auto path = askLocate(m);
        // A declined or failed replacement is skipped, and the remaining ones are still asked
        // about.
        if (!path || !addMeasurement(form_, *path)) continue;
        // The measurement just added is taken to be the last in the list: with two there before,
        // it has index 2.
        const std::size_t added = form_.addedMeasurements().size() - 1;
        setMeasurementLabel(form_, added, m.label);
        setMeasurementOn(form_, added, m.on);
    }
    showTitle();
}

// The file is looked at first because both modified() and the wording of the question depend on
// overwritten_. True means the caller may go on, either because nothing was unsaved or because the
// user saved or discarded it.
bool SessionTools::settleUnsaved() {
    lookAtFile();
    if (!modified()) return true;
    // When the file was not known to be overwritten, Save goes through saveSession(), which checks
    // once more in case it changed while the question was open.
    switch (askToKeep(QFileInfo(path_).fileName())) {
        // The question said when the file was written over: the answer is to write over it.
        case Keep::Save: return overwritten_ ? writeSession(path_) : saveSession(path_);
        case Keep::Discard: return true;
        case Keep::Cancel: break;
    }
    return false;
}

void SessionTools::saveInPlace() {
    if (path_.isEmpty()) saveThroughDialog();
    else if (form_.state.NPoints > 0) saveSession(path_);
}

bool SessionTools::saveThroughDialog() {
    if (form_.state.NPoints <= 0) return false;
    // A first save suggests the loaded file's name without its last extension, so "a.b.s1p" gives
    // "a.b" plus the session suffix. Later saves suggest the session's current file name.
    const QString suggested = path_.isEmpty()
                                  ? QFileInfo(QString::fromStdString(form_.loadedFile)).completeBaseName() +
                                        QString::fromUtf8(kSessionSuffix.data(), static_cast<qsizetype>(kSessionSuffix.size()))
                                  : QFileInfo(path_).fileName();
    const QString path = chartTools_.choosePath(
        {kSessionDialog, QStringLiteral("Save Session"), kSessionFilter, QStringLiteral("ostrelic"), suggested});
    // An empty path means the dialog was cancelled.
    return !path.isEmpty() && saveSession(path);
}

void SessionTools::openThroughDialog() {
    const QString path = askOpenPath(rememberedFolder(kSessionDialog));
    if (path.isEmpty()) return;
    // The folder is remembered before opening, so it is kept even if the session is then refused.
    rememberFolderOf(kSessionDialog, path);
    openSession(path);
}

bool SessionTools::eventFilter(QObject* watched, QEvent* event) {
    // A close that is not settled is ignored and also consumed by returning true, so the window
    // never handles it and stays open.
    if (watched == &window_ && event->type() == QEvent::Close && !settleUnsaved()) {
        event->ignore();
        return true;
    }
    // Back in this window, perhaps from another that saved the same session.
    if (watched == &window_ && event->type() == QEvent::WindowActivate) lookAtFile();
    return QObject::eventFilter(watched, event);
}

}  // namespace ostrelic
