/*
 * Builds one icon from two compiled-in XPM images; QPixmap needs a QGuiApplication to exist first.
 */
#include "ui/qt/app_icon.h"

#include <QPixmap>

#include "assets/ostrelic-16.xpm"
#include "assets/ostrelic-32.xpm"

namespace ostrelic {

QIcon appIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(ostrelic_32_xpm));
    icon.addPixmap(QPixmap(ostrelic_16_xpm));
    return icon;
}

}  // namespace ostrelic
