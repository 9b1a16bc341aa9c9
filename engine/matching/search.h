#pragma once
// The search for the best standard values: every ladder of the space below tried with the
// ladder's own arithmetic, the best few kept. Exact and exhaustive; it is made quick only by
// methods that cannot change the answer.
//
// The space: each slot may hold any of a set of kinds, each kind with its values (a fixed part
// is a slot of one kind and one value); with `fewer`, the ladders of the first m slots,
// m = 1..N, are tried too. Adjacent series parts commute, and so do adjacent shunt parts, so
// of the orders of such a run of parts that the slots allow only the first is in the space,
// comparing slot by slot the kind in list order, then the entry. Without `reducible`, no
// ladder with two neighbours of one kind is in the space.
//
// The figures: over the scored points of every measurement (each at its own frequencies), the
// worst over all of them, the mean over all their points in measurement order, then point
// order. The objective `Vswr` ranks by the lowest worst exact VSWR (1 + |Γ|)/(1 − |Γ|), ties
// to the lower mean; `Power` by the highest worst delivered power (the share of the available
// power the antenna receives, as powerFractions gives it: 1 − |Γ|² with ideal parts), ties to
// the higher mean. With a tolerance each part is also tried at value − t and value + t (a value below 0
// taken as 0), every corner of that grid; the robust worst, over every corner and point, then
// ranks in place of the worst. Remaining ties go to fewer parts (before the mean), then to the
// kinds in list order, slot 0 first, then to the earlier entries, slot 0 first.
//
// With the power objective and a radiation efficiency at the points, the power ranked (its worst
// and its mean) is the total efficiency e × delivered power in place of the delivered power.
// With targets at the points the worst is replaced by the margin, the largest of the points' own
// margins: with the VSWR objective a point's exact VSWR divided by its target (at most 1: the
// target met), with the power objective its target minus 10·log10 of its power, in dB (at most
// 0); the lowest margin ranks first, and the mean stays the mean VSWR (or power). A point
// without a target adds to the mean only. With a tolerance the robust margin, the largest over
// every corner, ranks in its place.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "core/entry.h"
#include "core/numtext.h"
#include "matching/kind.h"
#include "matching/part_model.h"

namespace ostrelic {

// A value a slot can take: its position in the value list and the number the ladder uses.
struct Candidate {
    int entry = 0;
    double value = 0;  // nH or pF
    bool operator==(const Candidate&) const = default;
};

// The entry of a fixed part, which comes from no list.
inline constexpr int kFixedEntry = -1;

// The entries of a value list as the ladder would use them once chosen: the list shows an entry
// as listText and the chosen text is read by the strict parse, so that is the value scored.
// Entries that give no number (empty ones, texts) are left out.
std::vector<Candidate> candidatesOf(std::span<const Entry> list, const NumberLocale& locale);

// One kind a slot may hold, with the values it may take in list order (entries ascending).
struct KindValues {
    PartKind kind = PartKind::SeriesL;
    std::vector<Candidate> candidates;
    bool operator==(const KindValues&) const = default;
};

struct SearchSlot {
    std::vector<KindValues> kinds;  // each kind once, in list order
    static SearchSlot fixedPart(PartKind kind, double value) { return {{{kind, {{kFixedEntry, value}}}}}; }
    bool fixed() const { return kinds.size() == 1 && kinds[0].candidates.size() == 1 &&
                                kinds[0].candidates[0].entry == kFixedEntry; }
    bool operator==(const SearchSlot&) const = default;
};

// The points of one measurement and those of them that are scored.
struct SearchMeasurement {
    std::vector<double> omega, r, x;   // every point: rad/ns, measured impedance (an open as kOpenResistance)
    std::vector<std::size_t> targets;  // positions scored, ascending
    // Each empty, or one per scored point in the order of `targets`:
    // goals: the point's target (the strictest of the bands it lies in, see pointGoals), NaN for
    // a point in no band with one; with the VSWR objective a VSWR above 1, with the power
    // objective a level in dB. When any measurement has goals the search ranks by the margin;
    // a measurement without them then has no point with a target.
    // efficiency: the antenna's radiation efficiency there, 0 < e ≤ 1; with the power objective
    // the search ranks by total efficiency. A measurement without it counts as e = 1.
    std::vector<double> goals{}, efficiency{};
    // Positions, ascending, whose measured reflection was above 1 (a file of an active or noisy
    // device), taken onto the unit circle.
    std::vector<std::size_t> beyondUnit{};
};

enum class Objective { Vswr, Power };

// How far a part may lie from its value: an amount in nH or pF, or a percentage of the value.
struct Tolerance {
    double amount = 0;
    bool percent = false;
    double of(double value) const { return percent ? (value < 0 ? -value : value) * amount / 100 : amount; }
    bool operator==(const Tolerance&) const = default;
};

// The most combinations a search returns; a larger `best` is taken as this.
inline constexpr std::size_t kMaxBest = 100000;

struct SearchInput {
    std::vector<SearchMeasurement> measurements;
    std::vector<SearchSlot> ladder;  // 1 to 4, slot 0 (at the antenna) first
    bool fewer = false;              // also the ladders of the first 1..N-1 slots
    // Also the ladders with two adjacent parts of one kind (two series L, two series C, two
    // shunt L, two shunt C), which act as one part of another value; false leaves them out.
    bool reducible = true;
    Objective objective = Objective::Vswr;
    PartModels models;  // lossy parts, as the lossy ladder applies them; none: ideal parts
    std::optional<Tolerance> inductorTolerance, capacitorTolerance;
    std::size_t best = 10;  // how many combinations to return
    unsigned threads = 0;   // 0: one per core this process may run on
};

struct ChosenPart {
    PartKind kind = PartKind::SeriesL;
    Candidate candidate;
    bool operator==(const ChosenPart&) const = default;
};

// The figures of a ladder over the scored points: worst and mean exact VSWR, worst and mean
// delivered power (each mean the sum in point order divided by the number of points), and
// with a tolerance the robust worst in the terms the search ranks by (VSWR, delivered power or
// total efficiency; the margin when there are targets).
struct Figures {
    double worstVswr = 0, meanVswr = 0, worstDelivered = 0, meanDelivered = 0;
    std::optional<double> robustWorst;
    bool operator==(const Figures&) const = default;
};

struct Combination {
    std::vector<ChosenPart> ladder;  // the parts the ladder uses, slot 0 first
    Figures figures;
    bool operator==(const Combination&) const = default;
};

// Called now and then on the calling thread with the share of the work done, 0 to 1.
using SearchProgress = std::function<void(double)>;

// What the search did otherwise than asked, for a front end to tell: why it ran on fewer threads
// than it meant to (e.g. "2 of 8 threads: Resource temporarily unavailable."); empty when it ran
// on all of them. The answer is the same either way.
struct SearchNotes {
    std::string fewerThreads;
};

// Why no ladder can match the measurements, where that is known before any is tried: with ideal
// parts a scored point that reflects everything (|Γ| = 1: an open, a short, a pure reactance)
// keeps |Γ| = 1 through any ladder, for a lossless part only turns the reflection. One line naming the first
// such point, e.g. "The measurement is lossless at 824.0 MHz: no lossless ladder can match it",
// or for a point measured above 1 "The measurement reflects more than it receives at 824.0 MHz
// (taken as all): no lossless ladder can match it"; nullopt when there is none or the parts
// are lossy (their figures are finite).
std::optional<std::string> unmatchable(const SearchInput& input);

// The cores this process may run on (a taskset can leave it fewer than the machine has): the
// number of threads any work of the engine's or above it takes when none is asked for.
unsigned usableCores();

// The best `best` combinations of the space, best first; fewer when there are fewer, none when
// no slot can hold a part or no point is scored. nullopt when stopped before the end. The answer
// is the same for any number of threads; when threads cannot be started it runs on those that
// could, or on the calling thread.
std::optional<std::vector<Combination>> runSearch(const SearchInput& input, std::stop_token stop,
                                                  const SearchProgress& progress = {},
                                                  SearchNotes* notes = nullptr);

}  // namespace ostrelic
