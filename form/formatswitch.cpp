/*
 * Switches the chart between the Smith chart and two plots over frequency. Background, scale and
 * labels are all set before the closing RefreshAll, so the redraw works from one consistent
 * format.
 */
#include "charts/display.h"
#include "form/captions.h"
#include "form/form.h"

namespace ostrelic {

void Form1::followDataRange() {
    if (state.DisplayMode != Display::Smith) applyFrequencyScale(Picture1_0, state.FMin, state.FMax);
}

void Form1::applySmithScale() {
    Picture1_0.setScale(scaleOf(state.SmithLeft, state.SmithTop, state.SmithWidth, state.SmithHeight));
}

void Form1::Option1_Click(int index) {
    WindowState& s = state;
    PlotSurface& surface = Picture1_0;
    s.DisplayMode = static_cast<Display>(index);
    if (index == 0) {
        surface.setPicture(Background::SmithChart);
        applySmithScale();
        Label2.setCaption(kDisplayCaptions[0]);
        for (Label& caption : Label7) caption.setCaption("");
    } else {
        surface.setPicture(Background::None);
        applyFrequencyScale(surface, s.FMin, s.FMax);
        const bool vswr = index == 1;
        // The negative height makes values grow upwards: VSWR runs from 11 at the top to 11 - 10 =
        // 1 at the bottom, return loss from 25 to -25.
        surface.ScaleTop = vswr ? 11 : 25;
        surface.ScaleHeight = vswr ? -10 : -50;
        Label2.setCaption(kDisplayCaptions[vswr ? 1 : 2]);
        s.PlotKind = vswr ? PlotKind::Vswr : PlotKind::ReturnLoss;
        // Index 0 is the lowest label: 1:1 up to 6:1, or 5 * (0 - 5) = -25dB up to 0dB.
        for (int i = 0; i < 6; ++i)
            Label7[i].setCaption(vswr ? spacedNumberText(i + 1) + ":1" : spacedNumberText(5 * (i - 5)) + "dB");
    }
    RefreshAll();
}

}  // namespace ostrelic
