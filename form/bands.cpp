#include <cstdint>
#include <limits>
#include <optional>

#include "form/actions.h"
#include "form/captions.h"
#include "form/form.h"
#include "matching/freqindex.h"

namespace ostrelic {
namespace {

constexpr int kEnterKey = 13;
constexpr const char* kNotANumber = "The band edge must be a number in MHz!";

enum class Beyond { Below, Above };

// Sets the box to the limit when its text, read leniently, lies beyond it on that side.
void pullTo(TextBox& box, double limitMHz, Beyond side, const NumberLocale& locale) {
    const double edge = lenientParse(box.Text());
    if (side == Beyond::Below ? edge < limitMHz : edge > limitMHz) box.setText(plainNumberText(limitMHz, locale));
}

}  // namespace

std::int16_t Form1::FreqToIndex(double f) const {
    return frequencyIndex(loadedPoints(state, state.Freq), state.FMin, state.FMax, f);
}

std::optional<std::int16_t> Form1::edgeIndex(int box) const {
    const auto mhz = strictParse(Text1[static_cast<std::size_t>(box)].Text(), locale);
    if (!mhz) return std::nullopt;
    return FreqToIndex(*mhz / 1000);
}

// Switching a band on or off pulls its edges into the data and recomputes every edge index;
// an edge that is not a number lies outside the data.
void Form1::Check1_Click(int b) {
    TextBox& lower = Text1[static_cast<std::size_t>(2 * b)];
    TextBox& upper = Text1[static_cast<std::size_t>(2 * b + 1)];
    const bool on = bandOn(b);
    lower.setEnabled(on);
    upper.setEnabled(on);
    const double lowestMHz = 1000 * state.FMin;
    const double highestMHz = 1000 * state.FMax;
    pullTo(lower, lowestMHz, Beyond::Below, locale);
    pullTo(upper, lowestMHz, Beyond::Below, locale);
    pullTo(lower, highestMHz, Beyond::Above, locale);
    pullTo(upper, highestMHz, Beyond::Above, locale);
    setBandEdgeIndexes();
    RefreshAll();
}

std::array<std::optional<BandEdgesGHz>, 2> Form1::bandEdgesOn() const {
    return edgesOfBandsOn(std::array{bandAt(*this, 0), bandAt(*this, 1)}, locale);
}

void Form1::setBandEdgeIndexes() {
    for (int i = 0; i < 4; ++i) state.BandIdx[static_cast<std::size_t>(i)] = edgeIndex(i).value_or(0);
}

// Enter checks the edge at once, with the focus still in the box; the key goes on unchanged.
void Form1::Text1_KeyPress(int index, int& keyAscii) {
    if (keyAscii == kEnterKey) Text1_LostFocus(index);
}

void Form1::Text1_LostFocus(int index) {
    if (edgeMessageOpen_) return;
    const auto r = edgeIndex(index);
    if (!r || *r == 0) {
        edgeMessageOpen_ = true;
        services.MsgBox(r ? outOfRangeMessage(index, Text1[static_cast<std::size_t>(index)].Text(), state.FMin, state.FMax) : kNotANumber);
        edgeMessageOpen_ = false;
        Text1[static_cast<std::size_t>(index)].SetFocus();
        return;
    }
    state.BandIdx[static_cast<std::size_t>(index)] = *r;
    RefreshAll();
}

}  // namespace ostrelic
