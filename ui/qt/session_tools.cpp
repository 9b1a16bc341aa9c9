#include "ui/qt/session_tools.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "work/session.h"
#include "ui/qt/chart_tools.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/qt_services.h"
#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

const QString kSessionDialog = QStringLiteral("session");
const QString kSessionFilter = QStringLiteral("Ostrelic session (*.ostrelic)");
const QString kProgramTitle = QStringLiteral("Ostrelic " OSTRELIC_VERSION);

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::optional<SessionFile> keptWorkOf(const Form1& form) {
    auto work = workOfForm(form);
    if (auto* session = std::get_if<SessionFile>(&work)) return std::move(*session);
    return std::nullopt;
}

SessionTools::Keep askWithBox(QWidget* parent, const QString& name) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Ostrelic"),
                    QStringLiteral("The session %1 has changed since it was saved. Save it?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);  // the name is shown as it stands
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save: return SessionTools::Keep::Save;
        case QMessageBox::Discard: return SessionTools::Keep::Discard;
        default: return SessionTools::Keep::Cancel;
    }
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

SessionTools::SessionTools(Form1& form, PlotView& plot, ChartTools& chartTools, QWidget& window)
    : QObject(&window), form_(form), plot_(plot), chartTools_(chartTools), window_(window) {
    askToKeep = [this](const QString& name) { return askWithBox(&window_, name); };
    askOpenPath = [this](const QString& folder) { return askOpenWithDialog(&window_, folder); };
    askLocate = [this](const MissingMeasurement& missing) { return askLocateWithBox(&window_, form_.services, missing); };
    saveAction_ = addAction("saveSessionAction", QStringLiteral("Save Session\u2026"), kSaveShortcut,
                            [this] { saveThroughDialog(); });
    addAction("openSessionAction", QStringLiteral("Open Session\u2026"), kOpenShortcut, [this] { openThroughDialog(); });
    form_.addRefreshListener([this] { afterRefresh(); });
    window_.installEventFilter(this);
    afterRefresh();
}

QAction* SessionTools::addAction(const char* name, const QString& text, const char* shortcut,
                                 std::function<void()> run) {
    auto* action = new QAction(text, &plot_);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(QKeySequence(QLatin1String(shortcut)));
    connect(action, &QAction::triggered, this, std::move(run));
    plot_.addAction(action);
    return action;
}

bool SessionTools::modified() const { return !path_.isEmpty() && keptWorkOf(form_) != saved_; }

void SessionTools::afterRefresh() {
    saveAction_->setEnabled(form_.state.NPoints > 0);
    showTitle();
}

void SessionTools::showTitle() {
    if (path_.isEmpty()) {
        window_.setWindowTitle(kProgramTitle);
        window_.setWindowModified(false);
        return;
    }
    window_.setWindowTitle(QFileInfo(path_).fileName() + QStringLiteral("[*] - ") + kProgramTitle);
    window_.setWindowModified(modified());
}

bool SessionTools::saveSession(const QString& path) {
    const auto session = sessionOfForm(form_, localPath(path));
    if (const auto* problem = std::get_if<SessionProblem>(&session)) {
        showWarning(&window_, "The session cannot be saved: " + path.toStdString() + "\n" + problem->reason);
        return false;
    }
    const std::string text = sessionText(std::get<SessionFile>(session));
    if (!chartTools_.writeResult(path, text)) return false;
    path_ = QFileInfo(path).absoluteFilePath();
    saved_ = keptWorkOf(form_);
    showTitle();
    return true;
}

bool SessionTools::openSession(const QString& path) {
    if (!settleUnsaved()) return false;
    const SessionOpening opening = openSessionFile(form_, localPath(path));
    if (opening.refusal) {
        showWarning(&window_, "The session cannot be opened: " + path.toStdString() + "\n" + *opening.refusal);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    saved_ = keptWorkOf(form_);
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
        if (!path || !addMeasurement(form_, *path)) continue;
        const std::size_t added = form_.addedMeasurements.size() - 1;
        setMeasurementLabel(form_, added, m.label);
        setMeasurementOn(form_, added, m.on);
    }
    showTitle();
}

bool SessionTools::settleUnsaved() {
    if (!modified()) return true;
    switch (askToKeep(QFileInfo(path_).fileName())) {
        case Keep::Save: return saveSession(path_);
        case Keep::Discard: return true;
        case Keep::Cancel: break;
    }
    return false;
}

void SessionTools::saveThroughDialog() {
    if (form_.state.NPoints <= 0) return;
    const QString suggested = path_.isEmpty()
                                  ? QFileInfo(QString::fromStdString(form_.loadedFile)).completeBaseName() +
                                        QString::fromUtf8(kSessionSuffix.data(), static_cast<qsizetype>(kSessionSuffix.size()))
                                  : QFileInfo(path_).fileName();
    const QString path = chartTools_.choosePath(
        {kSessionDialog, QStringLiteral("Save Session"), kSessionFilter, QStringLiteral("ostrelic"), suggested});
    if (!path.isEmpty()) saveSession(path);
}

void SessionTools::openThroughDialog() {
    const QString path = askOpenPath(rememberedFolder(kSessionDialog));
    if (path.isEmpty()) return;
    rememberFolderOf(kSessionDialog, path);
    openSession(path);
}

bool SessionTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close && !settleUnsaved()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ostrelic
