// "Find best values" on tiny problems with extreme values, against brute force through the
// window itself: every combination of the slots' list entries is chosen in the Value lists, as a
// person would, and its exact VSWR worked out from the matched reflection the window computed,
// over the points of the readout's band figures. Of the orders of neighbouring series (or
// shunt) parts of one kind only the first, entries rising, is one network. The search must give
// the best of them, in the same order, with the same figures to the bit, on 1 and on 3 threads.
//
// The input, a byte at a time (missing bytes read as 0): points (1..6), slots (1..3), bands on,
// each slot's kind, the inductor and capacitor lists (1..4 entries each, from a table of extreme
// texts), each point's frequency step and reflection (from tables of extreme values), the band
// edges (as points' frequencies).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stop_token>

#include "core/numtext.h"
#include "form/actions.h"
#include "form/ladder_slots.h"
#include "form/readout.h"
#include "form/search_options.h"
#include "work/search_input.h"
#include "fuzz/fuzz_support.h"

using namespace ostrelic;
using namespace ostrelic::fuzzing;

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned next() { return at_ < size_ ? data_[at_++] : 0; }
    template <std::size_t N>
    const char* pick(const char* const (&table)[N]) { return table[next() % N]; }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

// Values a list may hold: ordinary ones, 0, negatives, the extremes of a double, texts.
const char* const kValues[] = {"1", "2.2", "10", "0", "-1", "-0", "1e-300", "4.9e-324", "1e300", "1.7976931348623157e308",
                               "-1e300", "0.3", "0.30000000000000004", "n/a", "", "1e-9", "1e9", "3.9"};
// Frequency steps in Hz, and reflection parts: the unit circle's edge, tiny, beyond it.
const char* const kSteps[] = {"0", "1", "1e6", "1e9", "1e-300", "1e12", "12345.678"};
const char* const kParts[] = {"0", "1", "-1", "0.5", "-0.5", "0.9999999999999999", "1e-300", "1.0000000000000002",
                              "0.7071067811865476", "-0.7071067811865475", "2", "1e-20"};

std::string listOf(Bytes& in) {
    std::string text;
    for (unsigned n = 1 + in.next() % 4; n-- > 0;) text += std::string(in.pick(kValues)) + "\n";
    return text;
}

struct Ranked {
    std::vector<int> entries;
    double worst = 0, mean = 0;
};

bool isSeries(std::optional<PartKind> k) { return k == PartKind::SeriesL || k == PartKind::SeriesC; }

// Whether the entries of each kind within a run of series (or shunt) slots rise, slot by slot:
// any other order of them is the same network.
bool firstOrder(const Form1& form, const std::vector<int>& entries) {
    for (std::size_t a = 0; a < entries.size(); ++a)
        for (std::size_t b = a + 1; b < entries.size(); ++b) {
            if (isSeries(form.kindAt(static_cast<int>(b))) != isSeries(form.kindAt(static_cast<int>(b - 1)))) break;
            if (form.kindAt(static_cast<int>(a)) == form.kindAt(static_cast<int>(b)) && entries[b] < entries[a])
                return false;
        }
    return true;
}

// Every combination of the numbers in the slots' lists, chosen in the window one by one; the
// figures are those the readout shows for the scored points. Stable: ties stay in entry order.
// nullopt when a band is on but holds no point, which the readout shows as such and the search
// does not score as a band.
std::optional<std::vector<Ranked>> throughTheWindow(Form1& form, std::size_t slots) {
    std::vector<std::vector<int>> numbers(slots);
    for (std::size_t m = 0; m < slots; ++m) {
        // The texts the slot's list shows for its kind.
        const std::vector<std::string> texts = form.valueListTexts(slotAt(form, m).kind);
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (strictParse(texts[i], form.locale)) numbers[m].push_back(static_cast<int>(i));
    }
    std::vector<Ranked> all;
    if (std::any_of(numbers.begin(), numbers.end(), [](const auto& n) { return n.empty(); })) return all;
    std::vector<std::size_t> at(slots, 0);
    while (true) {
        Ranked r;
        for (std::size_t m = 0; m < slots; ++m) {
            r.entries.push_back(numbers[m][at[m]]);
            pickEntry(form, m, r.entries.back());
        }
        const auto bands = bandFigures(form);
        require(bands.size() == 1, "a problem of this target scores one stretch");
        if (!bands[0].matched) return std::nullopt;  // a band that is on holds no point
        double sum = 0;
        for (int k = bands[0].first; k <= bands[0].last; ++k) {
            // The window's own matched trace, by the state's names: what the search is held to.
            const double vswr = exactVswrOfMagnitude(
                magnitudeOf(form.state.GamReMatched[0][static_cast<std::size_t>(k)], form.state.GamImMatched[0][static_cast<std::size_t>(k)]));
            r.worst = std::max(r.worst, vswr);
            sum += vswr;
        }
        r.mean = sum / (bands[0].last - bands[0].first + 1);
        if (firstOrder(form, r.entries)) all.push_back(r);
        std::size_t m = slots;
        while (m-- > 0 && ++at[m] == numbers[m].size()) at[m] = 0;
        if (m == static_cast<std::size_t>(-1)) break;
    }
    std::stable_sort(all.begin(), all.end(), [](const Ranked& a, const Ranked& b) {
        if (a.worst != b.worst) return a.worst < b.worst;
        return a.mean < b.mean;
    });
    return all;
}

std::string describe(const Ranked& r) {
    std::string text;
    for (int e : r.entries) text += std::to_string(e) + " ";
    return text + roundTripText(r.worst) + " " + roundTripText(r.mean);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const unsigned points = 1 + in.next() % 6;
    const std::size_t slots = 1 + in.next() % 3;
    const unsigned bandBits = in.next();
    // One band at most: the readout gives one stretch of points per band, the search their union.
    const int band = bandBits % 3 == 0 ? -1 : static_cast<int>(bandBits % 3) - 1;
    unsigned kinds[3];
    for (unsigned& k : kinds) k = in.next() % 4;
    const std::string lists = writeScratchFile("search/L_value.txt", listOf(in));
    writeScratchFile("search/C_value.txt", listOf(in));

    std::string file = "# Hz S RI R 50\n";
    double f = 0;
    std::vector<double> freqs;
    for (unsigned k = 0; k < points; ++k) {
        f += *strictParse(in.pick(kSteps), {});
        if (k > 0 && f <= freqs.back()) f = std::nextafter(freqs.back(), 1e308);
        freqs.push_back(f);
        file += roundTripText(f) + " " + in.pick(kParts) + " " + in.pick(kParts) + "\n";
    }
    const std::string measurement = writeScratchFile("search/measurement.s1p", file);

    StartedForm window(std::filesystem::path(lists).parent_path().string());
    if (!window.started) return 0;  // lists without one number stop start-up, with their message
    window.load(measurement);
    if (!window.services.messages.empty()) return 0;
    Form1& form = window.form;
    for (std::size_t m = 0; m < slots; ++m) {
        switchSlot(form, m, true);
        pickKind(form, m, partKindAt(static_cast<int>(kinds[m])));
    }
    if (band >= 0) {
        const auto b = static_cast<std::size_t>(band);
        for (const BandEdge edge : {BandEdge::Low, BandEdge::High})
            enterBandEdge(form, b, edge, roundTripText(freqs[in.next() % points] / 1e6));
        switchBand(form, b, true);
    }
    window.services.messages.clear();

    SearchOptions options;
    options.results = 1000;
    SearchInput input = searchInputOf(searchedWork(form, options), valueListsOf(form));
    const auto byWindow = throughTheWindow(form, slots);
    if (!byWindow) return 0;
    const std::vector<Ranked>& expected = *byWindow;
    for (unsigned threads : {1u, 3u}) {
        input.threads = threads;
        const auto found = runSearch(input, {});
        require(found.has_value(), "a search that nothing stopped gave no answer");
        require(found->size() == expected.size(), std::to_string(threads) + " threads: " + std::to_string(found->size()) +
                                                     " combinations, brute force " + std::to_string(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            Ranked got{{}, (*found)[i].figures.worstVswr, (*found)[i].figures.meanVswr};
            for (const ChosenPart& c : (*found)[i].ladder) got.entries.push_back(c.candidate.entry);
            require(got.entries == expected[i].entries && got.worst == expected[i].worst && got.mean == expected[i].mean,
                    std::to_string(threads) + " threads, rank " + std::to_string(i + 1) + ": " + describe(got) +
                        ", brute force " + describe(expected[i]));
        }
    }
    return 0;
}
