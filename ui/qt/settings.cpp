/*
 * Reads and writes single values in the user's settings file, and turns remembered rectangles into
 * window places that fit a screen. Each read or write goes through openSettings, which checks the
 * file afresh and yields nothing when it must be left alone; a read then gives its fallback and a
 * write is dropped. placeCompanion sends a stored or computed rectangle through placedOnScreen,
 * and rememberPlace stores what it reads back later.
 */
#include "ui/qt/settings.h"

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

void placeCompanion(QWidget& companion, const QWidget& owner, const QString& key) {
    QRect wanted = storedSetting(key).toRect();
    // A missing entry converts to a null rectangle, which is invalid.
    if (!wanted.isValid()) {
        const QMargins frame = frameOf(owner);
        const QSize size = companion.isVisible() ? companion.size() : companion.sizeHint().expandedTo(companion.minimumSize());
        // Offsetting by the frame puts the companion's outer edge, not its contents, 8 pixels from
        // owner's right edge.
        wanted = QRect(owner.frameGeometry().topRight() + QPoint(8 + frame.left(), frame.top()), size);
    }
    companion.setGeometry(placedOnScreen(wanted, owner));
}

void rememberPlace(const QWidget& companion, const QString& key) {
    if (companion.isVisible()) storeSetting(key, companion.geometry());
}

}  // namespace ostrelic
