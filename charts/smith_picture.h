#pragma once
#include <QImage>

namespace ostrelic {

// The Smith chart picture held by the window: 339 × 340 pixels, an impedance Smith chart on
// white whose outer circle is centred on pixel (169, 169) with a radius of 164 pixels.
// Drawn once by code and kept.
const QImage& smithChartPicture();

}  // namespace ostrelic
