// The window program: Form1 on the desktop.
#include <QApplication>
#include <QLocale>
#include <cstdio>

#include "core/valuelist.h"
#include "ui/qt/file_opening.h"
#include "ui/qt/main_window.h"
#include "ui/qt/start_checks.h"

namespace {

// Without a usable system decimal point the default NumberLocale stands.
ostrelic::NumberLocale userNumberLocale() {
    const QString point = QLocale::system().decimalPoint();
    ostrelic::NumberLocale locale;
    // The separator is one char, so a longer or non-ASCII decimal point is passed over; a system
    // that writes 1,5 gives ','.
    if (point.size() == 1 && point.at(0).unicode() < 128)
        locale.decimalSeparator = static_cast<char>(point.at(0).unicode());
    return locale;
}

}  // namespace

int main(int argc, char** argv) {
    // Both checks come before QApplication is built, because its constructor ends the program when
    // no display can be opened.
    if (const auto information = ostrelic::informationRequested(argc, argv))
        return ostrelic::printInformation(*information);
    if (const auto problem = ostrelic::displayProblem(argc, argv)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    ostrelic::MainWindow window(userNumberLocale());
    ostrelic::Form1& form = window.form();
    // Form_Load looks in the current folder first, then where the shipped lists lie.
    form.valueListFolders =
        ostrelic::shippedValueListFolders(QCoreApplication::applicationDirPath().toStdString());
    // A failed load ends the program before the window has been shown.
    if (!form.Form_Load()) return 1;
    window.show();
    // mid(1) drops the program's own name. The handover comes after Form_Load, so it meets a form
    // that is already set up.
    window.openHandover(ostrelic::handoverOfArguments(QCoreApplication::arguments().mid(1)));
    return app.exec();
}
