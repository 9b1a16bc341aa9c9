#pragma once
// What the window keeps between runs, in the user's settings: whether the readout window is
// open and where, and the last folder of each file dialog.
#include <QString>
#include <QVariant>

namespace ostrelic {

QVariant storedSetting(const QString& key, const QVariant& fallback = {});
void storeSetting(const QString& key, const QVariant& value);

// The folder a file dialog last chose a file in; empty when it never did.
QString rememberedFolder(const QString& dialog);
// Remembers the folder of a file the dialog has just chosen.
void rememberFolderOf(const QString& dialog, const QString& chosenFile);

}  // namespace ostrelic
