#include "ui/qt/file_opening.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

#include "work/session.h"

namespace ostrelic {
namespace {

// The dialog hands over absolute paths, and the file name label shows the path's end.
Handover handoverOfPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return {{}, QLatin1String(kFolderText)};
    return {info.absoluteFilePath(), {}};
}

bool isOurs(QObject* watched, const QWidget& window) {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == &window;
}

}  // namespace

Handover handoverOfUrls(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return {};
    if (urls.size() > 1) return {{}, QLatin1String(kOneFileText)};
    if (!urls.first().isLocalFile()) return {{}, QLatin1String(kNotLocalText)};
    return handoverOfPath(urls.first().toLocalFile());
}

Handover handoverOfArguments(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    if (arguments.size() > 1) return {{}, QLatin1String(kOneFileText)};
    return handoverOfPath(arguments.first());
}

bool openHandover(Form1& form, const Handover& handover, const SessionOpener& openSession) {
    if (!handover.refusal.isEmpty()) {
        form.services.MsgBox(handover.refusal.toStdString());
        return false;
    }
    if (handover.path.isEmpty()) return false;
    const std::string path = QFile::encodeName(handover.path).toStdString();
    if (openSession && isSessionPath(path)) return openSession(handover.path);
    return form.openDataFile(path);
}

FileDropFilter::FileDropFilter(Form1& form, QWidget& window, SessionOpener openSession)
    : QObject(&window), form_(form), window_(window), openSession_(std::move(openSession)) {
    window_.setAcceptDrops(true);
    // The text boxes take drops of text themselves; a drop of files is the window's wherever
    // it lands, so it is caught before any widget sees it.
    qApp->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    if (!isOurs(watched, window_)) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasUrls()) return false;
    drop->acceptProposedAction();
    // The load, and any message, once the drop has ended, so that the program the file
    // came from is not kept waiting.
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(
            this, [this, handover = handoverOfUrls(drop->mimeData()->urls())] { openHandover(form_, handover, openSession_); },
            Qt::QueuedConnection);
    return true;
}

}  // namespace ostrelic
