/*
 * Turns plain calls into operations on the form's controls and reads their contents back. Setters
 * go through the control, or through its user-input call where one exists, and leave the rest to
 * the form. Slot values are the exception: they are written straight into the form's state, so a
 * full refresh has to follow. The readers at the end change nothing.
 */
#include "form/actions.h"

#include <algorithm>

#include "form/form.h"

namespace ostrelic {
namespace {

int checkValue(bool on) { return on ? 1 : 0; }

// An entry chosen already raises no Click of its own when it is written again, yet a person's
// pick of it clicks it; no entry (-1) is only ever cleared.
void pick(ComboList& list, int index) {
    if (list.ListIndex() != index) list.setListIndex(index);
    else if (index >= 0 && list.Click) list.Click();
}

// Each band owns two adjacent boxes, low edge first: band 1's high edge is box 2 * 1 + 1 = 3.
std::size_t edgeBox(std::size_t b, BandEdge edge) { return 2 * b + (edge == BandEdge::High ? 1 : 0); }

}  // namespace

bool openWindow(Form1& form) { return form.Form_Load(); }

void clickLoadFile(Form1& form) { form.Command1.userClick(); }

void switchSlot(Form1& form, std::size_t m, bool on) { form.Match[m].setValue(checkValue(on)); }

void pickKind(Form1& form, std::size_t m, std::optional<PartKind> kind) {
    pick(form.Component[m], kind ? listIndexOf(*kind) : -1);
}

void pickEntry(Form1& form, std::size_t m, int entry) { pick(form.Value[m], entry); }

void stepValue(Form1& form, std::size_t m, int delta) { form.VScroll1[m].userStep(delta); }

void applySlotValues(Form1& form, const std::array<Entry, 4>& values) {
    // Must compare before the assignment below, which would make the two equal and the refresh
    // never run.
    if (form.state.CompValue == values) return;
    form.state.CompValue = values;
    form.RefreshAll();
}

void switchBand(Form1& form, std::size_t b, bool on) { form.Check1[b].setValue(checkValue(on)); }

void enterBandEdge(Form1& form, std::size_t b, BandEdge edge, const std::string& mhz) {
    const std::size_t box = edgeBox(b, edge);
    form.Text1[box].setText(mhz);
    // The text has to be in the box first, since both calls receive no text themselves.
    if (form.bandOn(static_cast<int>(b))) form.Text1_LostFocus(static_cast<int>(box));
    else form.setBandEdgeIndexes();
}

void showChange(Form1& form) {
    if (pointCount(form.state) > 0) form.RefreshAll();
}

void pickDisplay(Form1& form, Display display) { form.Option1Group.userPick(static_cast<int>(display)); }

const std::string& bandEdgeText(const Form1& form, std::size_t b, BandEdge edge) {
    return form.Text1[edgeBox(b, edge)].Text();
}

WorkBand bandAt(const Form1& form, std::size_t b) {
    return {form.bandOn(static_cast<int>(b)), bandEdgeText(form, b, BandEdge::Low), bandEdgeText(form, b, BandEdge::High)};
}

Display shownDisplay(const Form1& form) { return form.state.DisplayMode; }

std::vector<MeasuredPoint> shownMeasurementPoints(const Form1& form) {
    const WindowState& s = form.state;
    std::vector<MeasuredPoint> points;
    // The state's points count from 1 while loadedBeyondUnit holds indexes from 0, hence k - 1:
    // point 1 is looked up as 0. The binary search needs that list kept in ascending order.
    for (std::size_t k = 1; k <= static_cast<std::size_t>(pointCount(s)); ++k)
        points.push_back({s.Freq[k], s.Omega[k], s.GamReMeas[0][k], s.GamImMeas[0][k], s.RMeas[0][k], s.XMeas[0][k],
                          s.SwrMeas[0][k],
                          std::binary_search(form.loadedBeyondUnit.begin(), form.loadedBeyondUnit.end(), k - 1)});
    return points;
}

std::array<std::optional<BandEdgesGHz>, 2> edgesOfBandsOn(std::span<const WorkBand, 2> bands, const NumberLocale& locale) {
    std::array<std::optional<BandEdgesGHz>, 2> edges;
    // The texts of a band that is off are not even parsed; its entry stays nullopt.
    for (std::size_t b = 0; b < edges.size(); ++b)
        if (bands[b].on) edges[b] = bandEdgesOfText(bands[b].low, bands[b].high, locale);
    return edges;
}

}  // namespace ostrelic
