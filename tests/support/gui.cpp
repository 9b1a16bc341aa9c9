/*
 * Creates a QGuiApplication on first need, choosing the offscreen platform beforehand unless the
 * environment already names one.
 */
#include "support/gui.h"

#include <QGuiApplication>

namespace ostrelic::testing {

void ensureGuiApplication() {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "ostrelic-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

}  // namespace ostrelic::testing
