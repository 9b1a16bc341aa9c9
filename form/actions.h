#pragma once
// The window worked in the work's words: what a person does on it (open it, switch a slot,
// pick its kind and an entry of its list, switch a band and type its edges, pick the display),
// for the code outside the window that sets it up — the doors to the work, the tool, the
// benchmarks and the tests — and what those controls hold, read back.
//
// Each action writes its control as the window runtime writes it, so the control raises its
// handler exactly as a click or a keystroke does, only when its value changes (unless the
// action says otherwise), and whether or not the control is enabled yet: a work is set up in
// a window that may hold no data. The handlers are the window's own, so the window's numbers
// stay the tool's.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "charts/display.h"
#include "core/entry.h"
#include "core/numtext.h"
#include "import/measurement.h"
#include "matching/kind.h"
#include "matching/search_points.h"

namespace ostrelic {

class Form1;

// The window opens: its start-up, reading the value lists unless it is told not to. False
// when it cannot start (its message has been shown).
bool openWindow(Form1& form);

// "Load File" clicked: the open-file dialog, then a load of the file chosen, as a person loads
// one; nothing happens while the button takes no input.
void clickLoadFile(Form1& form);

// Slot m (0 next to the antenna) switched on or off.
void switchSlot(Form1& form, std::size_t m, bool on);
// The kind picked in slot m's kind list, and entry `entry` in its value list. The one chosen
// already is picked again, as a person's pick of it is: a kind picked again starts its list
// afresh, an entry picked again makes the slot apply its text where the value may still be the
// number start-up put there. No kind, which no person picks, clears the choice.
void pickKind(Form1& form, std::size_t m, std::optional<PartKind> kind);
void pickEntry(Form1& form, std::size_t m, int entry);
// Slot m's value stepped with its scroll bar's arrows, as a person steps it: +1 is the lower
// arrow, -1 the upper; it stops at the ends, and nothing happens while the bar takes no input.
void stepValue(Form1& form, std::size_t m, int delta);
// No person's action but the tool's: the value each slot applies, any number and not only an
// entry's text, and what is shown follows. Nothing runs when the slots apply them already.
void applySlotValues(Form1& form, const std::array<Entry, 4>& values);

enum class BandEdge { Low, High };
// Band b (0 BAND I, 1 BAND II) switched on or off.
void switchBand(Form1& form, std::size_t b, bool on);
// An edge of band b in MHz typed into its box. The box of a band that is on is then left as a
// person leaves it: the edge is checked, and a refused one says why. The box of a band that is
// off, which no person reaches, takes its text as a load finds it.
void enterBandEdge(Form1& form, std::size_t b, BandEdge edge, const std::string& mhz);

// No person's action either: after a change of the state the features carry (the added
// measurements, the parts' models, the options), what is shown follows it as it follows any
// change. Without data there is nothing shown to follow.
void showChange(Form1& form);

// The display picked with its option button, as a person picks it: the display shown is
// picked again, and nothing happens while the buttons take no input (before the first load).
void pickDisplay(Form1& form, Display display);

// A band as its check box and its two edge boxes hold it, the edges in MHz as typed.
struct WorkBand {
    bool on = false;
    std::string low, high;
    bool operator==(const WorkBand&) const = default;
};

// What those controls hold: the text of an edge box, a band's check box and edge boxes (what
// the work, the readout and the window's bands read of a band), the display shown, and the
// points of the measurement on show (none while none is loaded), each as the file gave it.
const std::string& bandEdgeText(const Form1& form, std::size_t b, BandEdge edge);
WorkBand bandAt(const Form1& form, std::size_t b);
Display shownDisplay(const Form1& form);
std::vector<MeasuredPoint> shownMeasurementPoints(const Form1& form);

// The edges (GHz) of those of BAND I and II that are on, each read from its texts as the window
// reads its boxes; a band that is off has none.
std::array<std::optional<BandEdgesGHz>, 2> edgesOfBandsOn(std::span<const WorkBand, 2> bands, const NumberLocale& locale);

}  // namespace ostrelic
