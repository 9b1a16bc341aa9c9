#include "form/form.h"

namespace ostrelic {

// The captions and texts the window is defined with, before any handler runs.
void Form1::defineControls() {
    Frame4.Caption = "Format";
    Frame1.Caption = "BAND I";
    Frame2.Caption = "BAND II";
    Frame3.Caption = " Matching Topo (Start from Antenna)";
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
        Label5[i].place(units[i].left, units[i].top, units[i].width);
    }
    for (std::size_t m = 0; m < Label7.size(); ++m) Label7[m].place(600, 358 - 34 * static_cast<int>(m), 40);
    Label2.place(328, 4, 209);
    Label1[0].place(256, 384, 273);
    Label4.place(256, 411, 273);
    Label9.place(256, 432, 273);
    const char* const bandEdges[] = {"824", "894", "1850", "1990"};
    for (std::size_t i = 0; i < Text1.size(); ++i) Text1[i].setText(bandEdges[i]);
    Label2.setCaption("Smith Chart");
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
