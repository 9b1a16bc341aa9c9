#include "ui/qt/qt_services.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTextDocument>

#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

const QString kOpenDialog = QStringLiteral("open");

void showMessage(QWidget* parent, const std::string& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, QStringLiteral("Ostrelic"), QString::fromStdString(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // the text often names a file, shown as it stands, never as HTML
    box.exec();
}

// Every kind of measurement file the window reads, offered before the file type list's own
// entries, which name the Touchstone endings alone.
const QString kMeasurementsEntry = QStringLiteral("Measurements (*.s1p *.s2p *.ts *.cti *.cit *.citi)");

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

QStringList openDialogFilters(const std::string& filter) { return QStringList{kMeasurementsEntry} + qtFilters(filter); }

// The dialog opens on the measurements entry, whichever of the list's own the form names.
std::optional<std::string> QtServices::ShowOpen(const std::string& filter, int) {
    QFileDialog dialog(parent_, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog behaves the same on every desktop: a typed path is always accepted.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = openDialogFilters(filter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    const QString lastFolder = rememberedFolder(kOpenDialog);
    if (!lastFolder.isEmpty()) dialog.setDirectory(lastFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    rememberFolderOf(kOpenDialog, dialog.selectedFiles().first());
    return dialog.selectedFiles().first().toStdString();
}

QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString plainToolTip(const QString& text) { return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal); }

void QtServices::MsgBox(const std::string& text) { showMessage(parent_, text, QMessageBox::Information); }

void showWarning(QWidget* parent, const std::string& text) { showMessage(parent, text, QMessageBox::Warning); }

}  // namespace ostrelic
