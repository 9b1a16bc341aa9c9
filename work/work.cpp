#include "work/work.h"

#include <algorithm>

#include "form/actions.h"
#include "form/added_measurements.h"
#include "form/form.h"

namespace ostrelic {
namespace {

constexpr std::size_t kSlots = 4;
constexpr std::size_t kBands = 2;

Sweep sweepOf(const AddedMeasurement& added) {
    return {added.path, added.label, added.on, {{}, {}, added.points}, added.efficiency};
}

AddedMeasurement addedOf(const Sweep& sweep) {
    return {sweep.path, sweep.label, sweep.on, sweep.data.points, sweep.efficiency};
}

void applyLoaded(Form1& form, const Sweep& loaded) {
    if (loaded.data.points.empty() || sameSweep(loaded, workOf(form).loaded())) return;
    form.showMeasurement(loaded.path, loaded.data);
}

void applyAdded(Form1& form, const std::vector<Sweep>& measurements) {
    const auto& now = form.addedMeasurements();
    const bool same = now.size() + 1 == measurements.size() &&
                      std::equal(now.begin(), now.end(), measurements.begin() + 1,
                                 [](const AddedMeasurement& a, const Sweep& b) { return sameSweep(sweepOf(a), b); });
    if (same) return;
    while (!form.addedMeasurements().empty()) removeMeasurement(form, form.addedMeasurements().size() - 1);
    for (auto sweep = measurements.begin() + 1; sweep != measurements.end(); ++sweep)
        addReadMeasurement(form, addedOf(*sweep));
}

void applyBands(Form1& form, const std::array<WorkBand, kBands>& bands) {
    for (std::size_t b = 0; b < kBands; ++b) {
        const WorkBand& band = bands[b];
        if (bandAt(form, b) == band) continue;
        switchBand(form, b, band.on);
        enterBandEdge(form, b, BandEdge::Low, band.low);
        enterBandEdge(form, b, BandEdge::High, band.high);
    }
}

void applySlots(Form1& form, const Slots& ladder) {
    // Slots switch on from slot 0 up and off from slot 3 down, as a person's clicks keep the
    // run of slots that are on unbroken.
    for (std::size_t m = 0; m < kSlots; ++m)
        if (ladder[m].on) switchSlot(form, m, true);
    for (std::size_t m = kSlots; m-- > 0;)
        if (!ladder[m].on) switchSlot(form, m, false);
    std::array<bool, kSlots> keeps{};
    for (std::size_t m = 0; m < kSlots; ++m) {
        const WorkSlot now = slotAt(form, m);
        keeps[m] = now.kind == ladder[m].kind && now.entry == ladder[m].entry && now.value == ladder[m].value;
    }
    // A kind the slot holds already is not picked again: its list stays where it is.
    for (std::size_t m = 0; m < kSlots; ++m)
        if (!keeps[m] && slotAt(form, m).kind != ladder[m].kind) pickKind(form, m, ladder[m].kind);
    // A value that is no entry of the list (the tool takes any number) leaves the list where
    // the kind started it.
    for (std::size_t m = 0; m < kSlots; ++m)
        if (!keeps[m] && ladder[m].entry >= 0) pickEntry(form, m, ladder[m].entry);
    // Picking an entry holds its text; a value start-up put there, the same number, is put back.
    std::array<Entry, kSlots> values{};
    for (std::size_t m = 0; m < kSlots; ++m) values[m] = ladder[m].value;
    applySlotValues(form, values);
}

}  // namespace

bool sameSweep(const Sweep& a, const Sweep& b) {
    return a.path == b.path && a.label == b.label && a.on == b.on && a.data.points == b.data.points &&
           a.efficiency == b.efficiency;
}

bool Work::operator==(const Work& other) const {
    return measurements.size() == other.measurements.size() &&
           std::equal(measurements.begin(), measurements.end(), other.measurements.begin(), sameSweep) &&
           ladder == other.ladder && bands == other.bands && display == other.display && parts == other.parts &&
           search == other.search && chartAids == other.chartAids;
}

Work workOf(const Form1& form) {
    Work work;
    if (auto points = shownMeasurementPoints(form); !points.empty())
        work.measurements.front() = {form.loadedFile, "", true, {{}, {}, std::move(points)}, std::nullopt};
    for (const AddedMeasurement& added : form.addedMeasurements()) work.measurements.push_back(sweepOf(added));
    work.ladder = slotsOf(form);
    for (std::size_t b = 0; b < kBands; ++b) work.bands[b] = bandAt(form, b);
    work.display = shownDisplay(form);
    work.parts = form.partModels();
    work.search = form.searchOptions();
    work.chartAids = form.chartAids();
    return work;
}

void applyWork(Form1& form, const Work& work) {
    const RefreshHold oneRefresh(form);
    form.partModels() = work.parts;
    form.searchOptions() = work.search;
    form.chartAids() = work.chartAids;
    applyLoaded(form, work.loaded());
    applyAdded(form, work.measurements);
    applyBands(form, work.bands);
    applySlots(form, work.ladder);
    if (shownDisplay(form) != work.display) pickDisplay(form, work.display);
    // Plain state alone may have changed.
    showChange(form);
}

}  // namespace ostrelic
