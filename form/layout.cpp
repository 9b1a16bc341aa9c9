#include "form/captions.h"
#include "form/form.h"

namespace ostrelic {

// The captions, texts and places the window is defined with, before any handler runs. A place
// is measured from the outer top-left corner of the control's container (Control::container).
void Form1::defineControls() {
    Frame4.Caption = "Format";
    Frame1.Caption = kBandCaptions[0];
    Frame2.Caption = kBandCaptions[1];
    Frame3.Caption = " Matching Topo (Start from Antenna)";
    Frame4.place(16, 16, 225, 105);
    Frame1.place(16, 136, 225, 57);
    Frame2.place(16, 208, 225, 57);
    Frame3.place(16, 280, 225, 169);
    const int optionWidths[] = {81, 57, 81};
    for (std::size_t i = 0; i < Option1.size(); ++i)
        Option1[i].place(16, 24 + 24 * static_cast<int>(i), optionWidths[i], 17);
    for (std::size_t b = 0; b < Check1.size(); ++b) Check1[b].place(16, 24, 17, 17);
    for (std::size_t i = 0; i < Text1.size(); ++i) Text1[i].place(56 + 88 * static_cast<int>(i % 2), 24, 33, 19);
    // The slots' rows are laid out on the window; what lies in Frame3 is placed from its corner.
    const auto placeSlot = [this](Control& control, int left, int top, int width, int height) {
        const bool inFrame = control.container == &Frame3;
        control.place(left - (inFrame ? Frame3.Left : 0), top - (inFrame ? Frame3.Top : 0), width, height);
    };
    for (std::size_t k = 0; k < Match.size(); ++k) {
        const int top = 312 + 32 * static_cast<int>(k);
        placeSlot(Match[k], 32, top, 17, 17);
        placeSlot(Component[k], 56, top, 89, 21);
        placeSlot(Value[k], 152, top, 49, 21);
        placeSlot(VScroll1[k], 208, top, 17, 20);
    }
    Command1.place(544, 384, 57, 17);
    struct LabelDefinition {
        const char* caption;
        int left, top, width;
    };
    // Grid-step labels of Frame4, then the "MHz" labels of Frame1 and Frame2, each placed
    // in its frame.
    const LabelDefinition units[] = {{"(1/Grid)", 104, 48, 57}, {"(5dB/Grid)", 104, 72, 57},
                                     {"MHz", 96, 26, 33},       {"MHz", 184, 26, 33},
                                     {"MHz", 96, 26, 33},       {"MHz", 184, 26, 33}};
    for (std::size_t i = 0; i < Label5.size(); ++i) {
        Label5[i].setCaption(units[i].caption);
        Label5[i].place(units[i].left, units[i].top, units[i].width, 17);
    }
    for (std::size_t m = 0; m < Label7.size(); ++m) Label7[m].place(600, 358 - 34 * static_cast<int>(m), 40, 17);
    Label2.place(328, 4, 209, 17);
    Label1[0].place(256, 384, 273, 17);
    Label4.place(256, 411, 273, 17);
    Label9.place(256, 432, 273, 17);
    const char* const bandEdges[] = {"824", "894", "1850", "1990"};
    for (std::size_t i = 0; i < Text1.size(); ++i) Text1[i].setText(bandEdges[i]);
    Label2.setCaption(kDisplayCaptions[0]);
    Label1[0].setCaption("Please load data file !");
    Command1.Caption = "Load File";
}

void Form1::EnableGridLabels(bool flag) {
    for (auto& label : Label5) label.setEnabled(flag);
}

void Form1::EnableFormatOptions(bool flag) {
    for (auto& option : Option1) option.setEnabled(flag);
}

}  // namespace ostrelic
