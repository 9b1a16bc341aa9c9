/*
 * Builds the form: the feature states are created, the controls get their frames, and the
 * controls' callbacks are tied to the form's numbered handlers. From then on a control that raises
 * its callback runs the matching handler, with its index, before the call returns. The handlers
 * are tied last, so control writes made earlier in the constructor do not reach them.
 */
#include "form/form.h"

#include "form/added_measurements_state.h"
#include "form/chart_aids_state.h"
#include "form/search_options_state.h"
#include "matching/part_model.h"

namespace ostrelic {

Form1::Form1(FormServices& s, PlotSurface& surface, NumberLocale numberLocale)
    : services(s),
      locale(numberLocale),
      Option1Group({&Option1[0], &Option1[1], &Option1[2]}),
      Picture1_0(surface),
      addedMeasurements_(std::make_unique<std::vector<AddedMeasurement>>()),
      chartAids_(std::make_unique<ChartAids>()),
      searchOptions_(std::make_unique<SearchOptions>()),
      partModels_(std::make_unique<PartModels>()) {
    // Containers: a disabled frame stops input to what lies in it. The check box and lists
    // of slot 0 and all four scroll bars are inside Frame3; those of slots 1..3 lie on the
    // window itself.
    for (auto& o : Option1) o.container = &Frame4;
    Label5[0].container = Label5[1].container = &Frame4;
    Label5[2].container = Label5[3].container = &Frame1;
    Label5[4].container = Label5[5].container = &Frame2;
    Check1[0].container = Text1[0].container = Text1[1].container = &Frame1;
    Check1[1].container = Text1[2].container = Text1[3].container = &Frame2;
    Match[0].container = Component[0].container = Value[0].container = &Frame3;
    for (auto& v : VScroll1) v.container = &Frame3;
    // Gives the display group a choice from the start, so that chosen() returns 0 and not -1.
    Option1[0].setValueSilently(true);
    defineControls();
    wireHandlers();
}

// Defined here because the header only declares the feature types, and deleting what the
// unique_ptrs hold needs them complete.
Form1::~Form1() = default;

void Form1::wireHandlers() {
    Command1.Click = [this] { Command1_Click(); };
    Command1.focusRequest = [this](Control& c) { requestFocus(c); };
    // The lambda copies i, since the loop variable is gone when a click comes; this stays valid
    // because the form cannot be copied.
    for (int i = 0; i < 3; ++i) Option1[static_cast<std::size_t>(i)].Click = [this, i] { Option1_Click(i); };
    for (int b = 0; b < 2; ++b) Check1[static_cast<std::size_t>(b)].Click = [this, b] { Check1_Click(b); };
    for (int i = 0; i < 4; ++i) {
        auto& box = Text1[static_cast<std::size_t>(i)];
        box.KeyPress = [this, i](int& key) { Text1_KeyPress(i, key); };
        box.LostFocus = [this, i] { Text1_LostFocus(i); };
        box.focusRequest = [this](Control& c) { requestFocus(c); };
    }
    for (int m = 0; m < 4; ++m) {
        const auto k = static_cast<std::size_t>(m);
        Match[k].Click = [this, m] { Match_Click(m); };
        Component[k].Click = [this, m] { Component_Click(m); };
        Value[k].Click = [this, m] { Value_Click(m); };
        VScroll1[k].Change = [this, m] { VScroll1_Change(m); };
    }
}

void Form1::requestFocus(Control& control) {
    // Recorded before the callback, so focused already names the control when the window moves its
    // focus, and also when no callback is set.
    focused = &control;
    if (onFocusRequest) onFocusRequest(control);
}

}  // namespace ostrelic
