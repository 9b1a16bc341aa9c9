#include "ui/qt/settings.h"

#include <QFileInfo>
#include <QSettings>

namespace ostrelic {
namespace {

// Named here, not taken from the application object, so that every program and test that
// shows the window reads and writes the same place.
const QString kOrganisation = QStringLiteral("ostrelic");
const QString kApplication = QStringLiteral("ostrelic");

QString folderKey(const QString& dialog) { return QStringLiteral("folders/") + dialog; }

}  // namespace

QVariant storedSetting(const QString& key, const QVariant& fallback) {
    return QSettings(kOrganisation, kApplication).value(key, fallback);
}

void storeSetting(const QString& key, const QVariant& value) { QSettings(kOrganisation, kApplication).setValue(key, value); }

QString rememberedFolder(const QString& dialog) { return storedSetting(folderKey(dialog)).toString(); }

void rememberFolderOf(const QString& dialog, const QString& chosenFile) {
    if (chosenFile.isEmpty()) return;
    storeSetting(folderKey(dialog), QFileInfo(chosenFile).absolutePath());
}

}  // namespace ostrelic
