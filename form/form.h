#pragma once
// Form1: the window's state, its controls (as models) and its handlers. It holds no widget;
// the window program mirrors it onto Qt widgets, the tests and the command-line tool drive
// it directly.
//
// Glossary. The names of the controls, of the handlers and of the state (WindowState) are the
// window's own, kept on purpose exactly as its code names them, so that this code reads beside
// the window's definition line by line. Outside form/ and the window's widgets, code speaks of
// the work (work/work.h) and of a person's actions on the window (form/actions.h) instead.
//   Form1          the main window                Command1     "Load File"
//   Frame1, 2      BAND I, BAND II groups         Check1(b)    band b on
//   Text1(i)       edge boxes in MHz: BAND I low, high, BAND II low, high
//   Frame3         the matching slots group       Match(m)     slot m on (0 next to the antenna)
//   Component(m)   slot m's kind list             Value(m)     slot m's value list
//   VScroll1(m)    slot m's value scroll bar      Frame4       the display group
//   Option1(i)     Smith, VSWR, return loss       Label5       grid-step and "MHz" labels
//   Label1(0)      file name                      Label2       chart title
//   Label4         frequency range                Label7       axis captions
//   Label9         detected format                Picture1_0   the chart
//   CommonDialog1  the open-file dialog
//   State: NPoints points loaded, FMin..FMax their range (GHz), Freq/Omega per point, the
//   measured (…Meas) and matched (…Matched) reflection, impedance and VSWR per trace slot,
//   LValues/CValues with LLast/CLast the value lists, CompNames the kinds' captions,
//   CompValue the value each slot applies, BandIdx the point of each band edge, PlotKind and
//   DisplayMode the display, Smith… the Smith chart's scale, LastSlot the last trace slot drawn.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/surface.h"
#include "core/numtext.h"
#include "form/controls.h"
#include "form/state.h"
#include "import/measurement.h"
#include "matching/ladder.h"
#include "matching/search_points.h"

namespace ostrelic {

// The state of the features the window carries, each defined in its feature's own header.
struct AddedMeasurement;
struct ChartAids;
struct PartModels;
struct SearchOptions;

// What the form asks of the desktop: the open-file dialog and the message box.
class FormServices {
public:
    virtual ~FormServices() = default;
    // Shows the open-file dialog; nullopt when the user cancels.
    virtual std::optional<std::string> ShowOpen(const std::string& filter, int filterIndex) = 0;
    // Shows text in a modal box with an OK button; returns when it is dismissed.
    virtual void MsgBox(const std::string& text) = 0;
};

struct CommonDialog {
    // Set before the dialog shows, as the load's steps prescribe; the services report Cancel
    // as no path, so nothing else reads it.
    bool CancelError = false;
    std::string Filter;
    int FilterIndex = 0;
    std::string FileName;
};

// The measured trace's plotted values as PlotMeasured last worked them out. In the return-loss
// display each is a logarithm, and the measured trace stays the same from one refresh to the
// next: while the measured VSWR and the plotted values themselves are bit for bit what they
// were, working them out again would give them again.
class MeasuredPlotMemo {
public:
    bool holds(const SlotPointArray& swr, const SlotPointArray& plotted, int slots, int points) const;
    void keep(const SlotPointArray& swr, const SlotPointArray& plotted, int slots, int points);

private:
    SlotPointArray swr_{}, plotted_{};
    int slots_ = -1, points_ = -1;
};

class Form1 {
public:
    Form1(FormServices& services, PlotSurface& surface, NumberLocale locale = {});
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    FormServices& services;
    NumberLocale locale;
    WindowState state;
    // The path of the measurement on show, set only when a load completes: FileName names the
    // file last chosen, also when its load then failed. What asks which file is loaded (the
    // guard of the outputs, their suggested names, the labelled image) reads this.
    std::string loadedFile;
    // The points of the measurement on show, counted from 0, whose file reflection was above 1.
    std::vector<std::size_t> loadedBeyondUnit;

    // Controls, named and numbered as the window lays them out.
    Frame Frame1, Frame2, Frame3, Frame4;
    std::array<OptionButton, 3> Option1;
    OptionGroup Option1Group;
    std::array<Label, 6> Label5;  // grid-step and "MHz" labels
    std::array<CheckBox, 2> Check1;
    std::array<TextBox, 4> Text1;
    std::array<CheckBox, 4> Match;
    std::array<ComboList, 4> Component;
    std::array<ComboList, 4> Value;
    std::array<ScrollBar, 4> VScroll1;
    Label Label2;                  // chart title
    std::array<Label, 6> Label7;   // axis captions
    std::array<Label, 1> Label1;   // file name
    Label Label4;                  // frequency range
    Label Label9;                  // detected format
    PushButton Command1;
    PlotSurface& Picture1_0;       // the plot surface; the Smith chart picture is Background::SmithChart
    CommonDialog CommonDialog1;

    // Folders searched, in order, for L_value.txt and C_value.txt after the current folder,
    // where each is first opened by its bare name. Empty means the current folder alone.
    std::vector<std::string> valueListFolders;
    // Set by a tool told where the lists lie: the current folder is not searched first.
    bool valueListsOnlyInFolders = false;
    // Whether start-up reads the value lists. A user of the form that sets every component
    // value itself starts without them: the value lists stay empty, and no list file, missing
    // or broken, can stop it.
    bool readsValueLists = true;

    // The state of the features, carried by the window: it lives as long as the window, and
    // the refresh and the doors to the work (workOf, applyWork) reach it through the window.
    // Each type is defined in its own header (added_measurements_state.h, chart_aids_state.h,
    // search_options_state.h, matching/part_model.h), which only the feature's users include,
    // and so only they recompile when it changes.

    // The measurements added beside the loaded one, in the order they were added.
    std::vector<AddedMeasurement>& addedMeasurements() { return *addedMeasurements_; }
    const std::vector<AddedMeasurement>& addedMeasurements() const { return *addedMeasurements_; }
    // What the window draws over the chart on request.
    ChartAids& chartAids() { return *chartAids_; }
    const ChartAids& chartAids() const { return *chartAids_; }
    // What the Search window searches, and Find best values with it.
    SearchOptions& searchOptions() { return *searchOptions_; }
    const SearchOptions& searchOptions() const { return *searchOptions_; }
    // The losses of the ladder's parts; without a model the parts are ideal and CalcMatching
    // is the ideal ladder, to the bit. With one it also fills the power figures of every
    // point (those of ideal parts follow from the reflection alone: see matchedPower).
    PartModels& partModels() { return *partModels_; }
    const PartModels& partModels() const { return *partModels_; }

    // Start-up. Returns false when the window cannot start (a message has been shown).
    bool Form_Load();

    // Handlers, each as the window runtime raises it.
    void Command1_Click();
    void Option1_Click(int index);
    void Check1_Click(int index);
    void Text1_KeyPress(int index, int& keyAscii);
    // The window forwards every focus-out of an edge box here, unfiltered. While the message
    // of a refused edge is open, a LostFocus of any edge box runs nothing: it is the message
    // box taking the focus, not the user leaving a box, so one attempt to leave a box (by
    // Enter or by moving the focus) shows one message. After the message the focus is back
    // in the refused box, and the next real attempt to leave it checks it again.
    void Text1_LostFocus(int index);
    void Match_Click(int index);
    void Component_Click(int index);
    void Value_Click(int index);
    void VScroll1_Change(int index);

    // What the controls say, asked in one place.
    // Whether band b (0 BAND I, 1 BAND II) is switched on.
    bool bandOn(int b) const { return Check1[static_cast<std::size_t>(b)].Value() == 1; }
    std::array<bool, 2> bandsOn() const { return {bandOn(0), bandOn(1)}; }
    // The kind slot m holds; nullopt when its kind list has no entry chosen.
    std::optional<PartKind> kindAt(int m) const { return partKindAt(Component[static_cast<std::size_t>(m)].ListIndex()); }

    // Procedures.
    // The open-file dialog, then a load of the chosen file.
    void LoadDataFile(int slot);
    // The open-file dialog alone; the chosen path, or nullopt on Cancel.
    std::optional<std::string> chooseDataFile();
    // Loads the file at path into trace slot `slot`, all or nothing; a failure shows its
    // reason. True when it loaded.
    bool loadDataPath(int slot, const std::string& path);
    // Reads and converts the file as a load does, changing nothing; a failure gives the
    // reason the load would show.
    static Outcome<Measurement> readMeasurement(const std::string& path);
    // What follows a load: the focus on Load File, the scale of the new data, a refresh.
    // Runs nothing while no data is loaded.
    void showLoadedData();
    // Opens a file named without the dialog (the command line, a drop): the load of
    // Load File after its dialog. True when it loaded.
    bool openDataFile(const std::string& path);
    // A measurement read beforehand from path, shown as a load of it would show it: the
    // steps of a load after its read, then what follows a load.
    void showMeasurement(const std::string& path, const Measurement& measurement);
    void RefreshAll();
    void CalcMatching(std::array<Entry, 4>& values, SlotPointArray& gamRe, SlotPointArray& gamIm,
                      SlotPointArray& swr);
    // The power figures of every point, which CalcMatching fills when a part model is lossy.
    struct PowerArrays {
        SlotPointArray delivered{}, reflected{}, dissipated{};
    } lossyPower;
    void PlotMeasured();
    void PlotMatched();
    void PlotBands(const SlotPointArray& swr);
    std::int16_t FreqToIndex(double f) const;
    // The point index of the edge in Text1(box) (MHz); nullopt when the text is not a number.
    std::optional<std::int16_t> edgeIndex(int box) const;
    // All four BandIdx from the edge boxes; an edge that is not a number lies outside the data.
    void setBandEdgeIndexes();
    // The edges of each band that is on, in GHz as the boxes give them (NaN for no number):
    // what the search scores and the readout's band figures cover.
    std::array<std::optional<BandEdgesGHz>, 2> bandEdgesOn() const;
    // The entries of a kind's value list as the list file gave them, and as Component_Click
    // fills a slot's list with them.
    std::vector<Entry> valueListEntries(std::optional<PartKind> kind) const;
    std::vector<std::string> valueListTexts(std::optional<PartKind> kind) const;
    void EnableGridLabels(bool flag);
    void EnableFormatOptions(bool flag);
    // After a load: a rectangular display takes its horizontal scale from the new
    // FMin..FMax, so that new data is never drawn in the old range.
    void followDataRange();
    // The surface takes the Smith display's scale from SmithLeft, SmithTop, SmithWidth and
    // SmithHeight.
    void applySmithScale();

    // Observation points for the window and the tests.
    int refreshCount = 0;
    // Runs after every refresh, after those added before it; each stays for the form's life.
    void addRefreshListener(std::function<void()> listener) { refreshListeners_.push_back(std::move(listener)); }
    Control* focused = nullptr;                   // the control that holds the keyboard focus
    std::function<void(Control&)> onFocusRequest;  // the window moves its real focus

private:
    friend class RefreshHold;
    void defineControls();
    bool readValueLists();
    void wireHandlers();
    void requestFocus(Control& control);

    std::unique_ptr<std::vector<AddedMeasurement>> addedMeasurements_;
    std::unique_ptr<ChartAids> chartAids_;
    std::unique_ptr<SearchOptions> searchOptions_;
    std::unique_ptr<PartModels> partModels_;
    bool edgeMessageOpen_ = false;  // the message of a refused band edge is showing
    MeasuredPlotMemo measuredReturnLoss_;  // of the return-loss plot
    std::vector<std::function<void()>> refreshListeners_;
    int refreshHolds_ = 0;
    bool refreshOwed_ = false;
};

// While a hold lives, each refresh the handlers ask for is owed instead of run, and the last
// hold to end runs one refresh if any was owed. This cannot change what is shown: a refresh
// works out the matched trace, the chart and every figure afresh from the state and the
// controls, no handler reads what a refresh worked out, and so only the last of a run of
// refreshes decides what the window shows. The listeners run once, after it.
class RefreshHold {
public:
    explicit RefreshHold(Form1& form) : form_(form) { ++form_.refreshHolds_; }
    ~RefreshHold();
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;

private:
    Form1& form_;
};

}  // namespace ostrelic
