#include "ui/qt/settings.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace ostrelic {
namespace {

QString folderKey(const QString& dialog) { return QStringLiteral("folders/") + dialog; }

// Why the settings file must be left alone; empty when it may be used (or is not there yet).
// QSettings reads the whole file at once and would block on a FIFO or read a device for ever.
QString whyNotUsable(const QString& path) {
    const QFileInfo file(path);
    // A dangling symbolic link also counts as not existing, so it is let through here and refused
    // by the next test.
    if (!file.exists() && !file.isSymLink()) return {};
    if (!file.isFile()) return QStringLiteral("it is not a regular file");
    if (file.size() > kMaxSettingsBytes)
        return QStringLiteral("it is larger than %1 KiB").arg(kMaxSettingsBytes / 1024);
    return {};
}

// The settings, or none when the file must be left alone (said once, not at every look).
std::unique_ptr<QSettings> openSettings() {
    const QString path = settingsFile();
    const QString why = whyNotUsable(path);
    if (why.isEmpty()) return std::make_unique<QSettings>(path, QSettings::IniFormat);
    static QString said;
    // Path and reason are compared together, so a new problem with the same file is still
    // reported.
    if (said != path + why)
        std::fprintf(stderr, "ostrelic: the settings file '%s' is ignored: %s.\n", qPrintable(path), qPrintable(why));
    said = path + why;
    return nullptr;
}

QMargins frameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

QString settingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ostrelic/ostrelic.conf");
}

QVariant storedSetting(const QString& key, const QVariant& fallback) {
    const auto settings = openSettings();
    return settings ? settings->value(key, fallback) : fallback;
}

void storeSetting(const QString& key, const QVariant& value) {
    if (const auto settings = openSettings()) settings->setValue(key, value);
}

QString rememberedFolder(const QString& dialog) { return storedSetting(folderKey(dialog)).toString(); }

void rememberFolderOf(const QString& dialog, const QString& chosenFile) {
    if (chosenFile.isEmpty()) return;
    storeSetting(folderKey(dialog), QFileInfo(chosenFile).absolutePath());
}

QRect placedOnScreen(const QRect& wanted, const QWidget& owner) {
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen) screen = owner.screen();
    if (!screen) return wanted;
    const QRect room = screen->availableGeometry().marginsRemoved(frameOf(owner));
    // The 1 by 1 minimum keeps the size valid when the frame leaves no room.
    const QSize size = wanted.size().boundedTo(room.size()).expandedTo(QSize(1, 1));
    // right() is left + width - 1, hence the + 1: with room from 0 to 999 and a width of 300, a
    // wanted left of 900 becomes 700. std::max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow.
    const int left = std::clamp(wanted.left(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int top = std::clamp(wanted.top(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {QPoint(left, top), size};
}

namespace {

long long overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

}  // namespace

QRect placeBeside(QSize size, const QWidget& owner, const std::vector<QRect>& inSight) {
    constexpr int kGap = 8;
    const QMargins frame = frameOf(owner);
    const QRect outer = owner.frameGeometry();
    const QSize framed = size.grownBy(frame);
    // Frame positions to try, best first: right of owner, then right of, below, left of and
    // above owner and each window in sight.
    std::vector<QPoint> tries;
    std::vector<QRect> anchors{outer};
    anchors.insert(anchors.end(), inSight.begin(), inSight.end());
    for (const QRect& r : anchors) {
        tries.push_back(r.topRight() + QPoint(kGap + 1, 0));
        tries.push_back(r.bottomLeft() + QPoint(0, kGap + 1));
        tries.push_back(r.topLeft() - QPoint(framed.width() + kGap, 0));
        tries.push_back(r.topLeft() - QPoint(0, framed.height() + kGap));
    }
    const QWidget* chart = owner.findChild<QWidget*>(QStringLiteral("Picture1_0"));
    const QRect chartRect = chart ? QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size()) : QRect();
    QRect best;
    long long bestCost = -1;
    for (const QPoint& at : tries) {
        const QRect placed = placedOnScreen(QRect(at + QPoint(frame.left(), frame.top()), size), owner);
        const QRect placedOuter = placed.marginsAdded(frame);
        // The chart and the other companions weigh more than the rest of the window.
        long long cost = overlap(placedOuter, outer) + 4 * overlap(placedOuter, chartRect);
        for (const QRect& r : inSight) cost += 4 * overlap(placedOuter, r);
        if (bestCost < 0 || cost < bestCost) best = placed, bestCost = cost;
    }
    return best;
}

void placeCompanion(QWidget& companion, const QWidget& owner, const QString& key) {
    const QRect stored = storedSetting(key).toRect();
    if (stored.isValid()) {
        companion.setGeometry(placedOnScreen(stored, owner));
        return;
    }
    std::vector<QRect> inSight;
    for (const QWidget* other : owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != &companion && other->isWindow() && other->isVisible()) inSight.push_back(other->frameGeometry());
    const QSize size = companion.isVisible() ? companion.size() : companion.sizeHint().expandedTo(companion.minimumSize());
    companion.setGeometry(placeBeside(size, owner, inSight));
}

void rememberPlace(const QWidget& companion, const QString& key) {
    if (companion.isVisible()) storeSetting(key, companion.geometry());
}

}  // namespace ostrelic

namespace ostrelic {

KeptOpen::KeptOpen(QWidget& companion, QWidget& owner, QString key, std::function<void()> open)
    : QObject(&companion), companion_(companion), owner_(owner), key_(std::move(key)), open_(std::move(open)) {
    companion_.installEventFilter(this);
    owner_.installEventFilter(this);
}

bool KeptOpen::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == &owner_ && type == QEvent::Show && !restored_) {
        restored_ = true;
        if (storedSetting(key_, false).toBool()) open_();
    } else if (watched == &companion_ && owner_.isVisible() && !event->spontaneous() &&
               (type == QEvent::Show || type == QEvent::Hide)) {
        // A companion hidden once owner is (the program quits), or by the desktop (owner
        // minimised), was not closed by the person. A quit that is called off leaves owner
        // shown, and what follows is noted again.
        storeSetting(key_, type == QEvent::Show);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ostrelic
