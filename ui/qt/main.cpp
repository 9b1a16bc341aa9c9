// The window program: Form1 on the desktop.
#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/valuelist.h"
#include "ui/qt/file_opening.h"
#include "ui/qt/main_window.h"

namespace {

// Qt aborts when it finds no display to open; say how to run the window instead.
bool haveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

ostrelic::NumberLocale userNumberLocale() {
    const QString point = QLocale::system().decimalPoint();
    ostrelic::NumberLocale locale;
    if (point.size() == 1 && point.at(0).unicode() < 128)
        locale.decimalSeparator = static_cast<char>(point.at(0).unicode());
    return locale;
}

}  // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fputs(
            "ostrelic: no display found (DISPLAY is not set); run it on a desktop or under a virtual one: "
            "xvfb-run -a ostrelic\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    ostrelic::MainWindow window(userNumberLocale());
    ostrelic::Form1& form = window.form();
    // Form_Load looks in the current folder first, then where the shipped lists lie.
    form.valueListFolders =
        ostrelic::shippedValueListFolders(QCoreApplication::applicationDirPath().toStdString());
    if (!form.Form_Load()) return 1;
    window.show();
    ostrelic::openHandover(form, ostrelic::handoverOfArguments(QCoreApplication::arguments().mid(1)));
    return app.exec();
}
