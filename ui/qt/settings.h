#pragma once
// What the window keeps between runs, in the user's settings: whether the readout window is
// open and where, and the last folder of each file dialog. The file is the user's and may hold
// anything: one that is no regular file or is beyond any size the window writes is left alone
// (read nothing, write nothing, say so once on stderr), and every place read from it is put
// wholly on a screen before a window opens there.
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace ostrelic {

// The settings file: ostrelic/ostrelic.conf in the user's configuration folder.
QString settingsFile();
// A settings file larger than this is no file the window wrote.
inline constexpr qint64 kMaxSettingsBytes = 1 << 20;

QVariant storedSetting(const QString& key, const QVariant& fallback = {});
void storeSetting(const QString& key, const QVariant& value);

// The folder a file dialog last chose a file in; empty when it never did.
QString rememberedFolder(const QString& dialog);
// Remembers the folder of a file the dialog has just chosen.
void rememberFolderOf(const QString& dialog, const QString& chosenFile);

// `wanted` (a window's rectangle without its frame, in screen coordinates) shrunk to fit and
// moved as little as needed to lie wholly, frame included, in the available geometry of the
// screen it belongs to: the one under its centre, else owner's. The frame is taken to be as
// wide as owner's.
QRect placedOnScreen(const QRect& wanted, const QWidget& owner);

// Puts a companion window of owner (the readout, and every later one) where it was last left,
// remembered under key, or beside owner's right edge the first time: wholly on its screen.
void placeCompanion(QWidget& companion, const QWidget& owner, const QString& key);
// Remembers where a shown companion window stands, under key.
void rememberPlace(const QWidget& companion, const QString& key);

}  // namespace ostrelic
