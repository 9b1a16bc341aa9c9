/*
 * Takes a snapshot of the form as the input of a search for part values, and tells whether a later
 * snapshot still agrees with it. The functions that can object return a text for the user, or
 * nullopt when there is nothing to say.
 */
#include "form/best_values.h"

#include <algorithm>

namespace ostrelic {
namespace {

// The run of slots that are on, as CalcMatching applies them.
std::size_t slotsOn(const Form1& form) { return form.checkedLadder(form.state.CompValue).size(); }

// A list's entries as the window holds them: each chosen entry becomes the text it shows.
std::vector<Entry> shownEntries(const ComboList& list) {
    std::vector<Entry> entries;
    for (const std::string& item : list.items()) entries.push_back(Entry::of(item));
    return entries;
}

}  // namespace

std::optional<std::string> bestValuesUnavailable(const Form1& form) {
    if (pointCount(form.state) == 0) return "No data: load a measurement first.";
    if (slotsOn(form) == 0) return "No matching slot is on: switch on the slots to search.";
    return std::nullopt;
}

SearchInput bestValuesSearch(const Form1& form, std::size_t best, unsigned threads) {
    const WindowState& s = form.state;
    SearchInput in;
    // Copies the loaded points into vectors of their own, so later changes to the window's arrays
    // do not reach the search input.
    const auto copy = [&](const PointArray& a) {
        const auto points = loadedPoints(s, a);
        return std::vector<double>(points.begin(), points.end());
    };
    in.omega = copy(s.Omega);
    in.r = copy(s.RMeas[0]);
    in.x = copy(s.XMeas[0]);
    in.targets = targetPoints(form.bandsOn(), s.BandIdx, pointCount(s));
    // The slots that are on form a run from slot 0, so m is both the slot and its place in the
    // ladder. With slots 0, 1 and 3 checked, only 0 and 1 enter.
    for (std::size_t m = 0; m < slotsOn(form); ++m) {
        const auto kind = form.kindAt(static_cast<int>(m));
        // A slot without a kind applies no part, whatever its value: there is nothing to choose.
        in.ladder.push_back({kind.value_or(PartKind::SeriesL),
                            kind ? candidatesOf(shownEntries(form.Value[m]), form.locale) : std::vector<Candidate>{}});
    }
    in.best = best;
    in.threads = threads;
    return in;
}

// Reports the first difference found; best and threads are not compared.
std::optional<std::string> searchInputsChanged(const SearchInput& was, const SearchInput& now) {
    const auto changed = [](const char* what) {
        return std::optional<std::string>(std::string(what) + " changed while the search ran: it was cancelled.");
    };
    if (was.omega != now.omega || was.r != now.r || was.x != now.x) return changed("The loaded measurement");
    // Equal sizes must be settled first, since the loops below index both ladders by the same m.
    // Kinds are compared for all slots before any list, so a changed kind is named ahead of a
    // changed list.
    if (was.ladder.size() != now.ladder.size()) return changed("The slots that are on");
    for (std::size_t m = 0; m < was.ladder.size(); ++m)
        if (was.ladder[m].kind != now.ladder[m].kind) return changed("A slot's kind");
    for (std::size_t m = 0; m < was.ladder.size(); ++m)
        if (was.ladder[m].candidates != now.ladder[m].candidates) return changed("A slot's value list");
    if (was.targets != now.targets) return changed("The bands");
    return std::nullopt;
}

}  // namespace ostrelic
