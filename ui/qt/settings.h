#pragma once
// What the window keeps between runs, in the user's settings: which companion windows are
// open and where, and the last folder of each file dialog. The file is the user's and may hold
// anything: one that is no regular file or is beyond any size the window writes is left alone
// (read nothing, write nothing, say so once on stderr), and every place read from it is put
// wholly on a screen before a window opens there.
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>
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

// Where a companion window of size `size` (without its frame) first opens: beside owner, wholly
// on the screen, over as little as it can of what must stay in sight (owner's chart, then the
// rest of owner, and the rectangles of inSight, all frames included, in screen coordinates).
QRect placeBeside(QSize size, const QWidget& owner, const std::vector<QRect>& inSight);

// Keeps, under key, whether a companion window of owner is open, and opens it again through
// `open` when owner is first shown, in the next run too. Shown, it is noted open; closed or
// hidden by the person, closed; hidden because owner closes (the program quits), still open.
class KeptOpen : public QObject {
public:
    KeptOpen(QWidget& companion, QWidget& owner, QString key, std::function<void()> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& companion_;
    QWidget& owner_;
    QString key_;
    std::function<void()> open_;
    bool restored_ = false;
};

}  // namespace ostrelic
