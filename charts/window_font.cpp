/*
 * Builds the font with a sans-serif hint, for when that family is absent.
 */
#include "charts/window_font.h"

namespace ostrelic {

QFont windowFont(double points) {
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

}  // namespace ostrelic
