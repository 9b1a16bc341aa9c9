/*
 * Answers the form's requests for a file and for a message with modal Qt dialogs over parent_, so
 * both calls return once the person has answered. ShowOpen has qtFilters turn the form's
 * '|'-separated filter text into Qt's name filters, and starts in the remembered folder if there
 * is one.
 */
#include "ui/qt/qt_services.h"

#include <QFileDialog>
#include <QMessageBox>

#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

const QString kOpenDialog = QStringLiteral("open");

}  // namespace

QStringList qtFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Parts come in pairs of description and patterns, and a last part without a partner is
    // dropped. "Data (*.a;*.b)|*.a;*.b" gives the one filter "Data (*.a *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // The description already names its patterns; Qt wants them in parentheses.
        QString description = parts[i];
        const int open = description.indexOf('(');
        if (open >= 0) description = description.left(open).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

std::optional<std::string> QtServices::ShowOpen(const std::string& filter, int filterIndex) {
    QFileDialog dialog(parent_, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog behaves the same on every desktop: a typed path is always accepted.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = qtFilters(filter);
    dialog.setNameFilters(filters);
    // The index counts from 1: 2 selects filters[1]. One out of range leaves the dialog's own
    // choice.
    if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
    const QString lastFolder = rememberedFolder(kOpenDialog);
    if (!lastFolder.isEmpty()) dialog.setDirectory(lastFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Reached only on acceptance, so a cancelled dialog leaves the remembered folder alone.
    rememberFolderOf(kOpenDialog, dialog.selectedFiles().first());
    return dialog.selectedFiles().first().toStdString();
}

void QtServices::MsgBox(const std::string& text) {
    QMessageBox::information(parent_, QStringLiteral("Ostrelic"), QString::fromStdString(text));
}

}  // namespace ostrelic
