/*
 * Narrows a search to the parts that measured libraries hold, and names the parts of a finished
 * ladder. The fitting edits the search input in place, one family at a time, and returns at the
 * first refusal, so by then the input may already have lost candidates and the result may carry an
 * earlier family's note. The text functions share one lookup by kind and value and change nothing.
 */
#include "matching/library_search.h"

#include <algorithm>
#include <set>

#include "core/numtext.h"
#include "matching/built_parts.h"

namespace ostrelic {

LibraryFit fitToLibraries(SearchInput& in) {
    LibraryFit fit;
    std::vector<double> omega;
    for (const SearchMeasurement& m : in.measurements)
        for (const std::size_t t : m.targets) omega.push_back(m.omega[t]);
    for (const PartFamily family : {PartFamily::Inductor, PartFamily::Capacitor}) {
        const PartLibrary* library = libraryOf(in.models, family);
        if (!library) continue;
        const bool inductor = family == PartFamily::Inductor;
        if (inductor ? in.inductorTolerance.has_value() : in.capacitorTolerance.has_value()) {
            fit.refusal = std::string("a tolerance of the ") + (inductor ? "inductors" : "capacitors") +
                          " cannot apply to the measured parts of the library " + library->folder();
            return fit;
        }
        std::set<int> kept, left;  // entries of the list, once however many slots share them
        for (SearchSlot& slot : in.ladder)
            for (KindValues& k : slot.kinds) {
                if (familyOf(k.kind) != family) continue;
                // A fixed value the library lacks ends the search, where a free slot just loses
                // that candidate.
                if (slot.fixed()) {
                    const LadderPart part{k.kind, k.candidates[0].value};
                    if (fit.refusal = unheldValue({&part, 1}, in.models); !fit.refusal.empty()) return fit;
                    continue;
                }
                std::erase_if(k.candidates, [&](const Candidate& c) {
                    const bool held = library->find(c.value) != nullptr;
                    (held ? kept : left).insert(c.entry);
                    return !held;
                });
            }
        // Runs after the erasing, so coverage is asked only of parts the library holds; fixed
        // slots, skipped above only for the erasing, are checked here too.
        for (const SearchSlot& slot : in.ladder)
            for (const KindValues& k : slot.kinds) {
                if (familyOf(k.kind) != family) continue;
                for (const Candidate& c : k.candidates) {
                    const LadderPart part{k.kind, c.value};
                    fit.refusal = uncoveredPoint({&part, 1}, in.models, omega);
                    fit.unmeasured = !fit.refusal.empty();
                    if (fit.unmeasured) return fit;
                }
            }
        // An entry held in one slot and missing in another counts as held: kept {2, 5} and left
        // {5, 7} report one value, 7.
        for (const int entry : kept) left.erase(entry);
        if (!left.empty())
            fit.notes.push_back("the " + std::string(inductor ? "inductor" : "capacitor") + " library " + library->folder() +
                                " holds no part for " + std::to_string(left.size()) + " of the list's values; the search leaves them out");
    }
    return fit;
}

namespace {

// Gives an empty string both for a family without a library and for a value its library does not
// hold.
std::string partNumberOf(PartKind kind, double value, const PartModels& models) {
    const PartLibrary* library = libraryOf(models, familyOf(kind));
    const LibraryPart* part = library ? library->find(value) : nullptr;
    return part ? part->partNumber : std::string();
}

}  // namespace

std::string billOfMaterials(std::span<const LadderPart> ladder, const PartModels& models) {
    std::string text;
    for (std::size_t slot = 0; slot < ladder.size(); ++slot) {
        const LadderPart& part = ladder[slot];
        // The index still advances over an empty slot, so the numbers keep ladder positions: with
        // slot 0 empty, the first line starts with 1.
        if (!part.value) continue;
        const bool capacitor = isCapacitor(part.kind);
        text += std::to_string(slot) + (isSeries(part.kind) ? ",series," : ",shunt,") +
                (capacitor ? "capacitor," : "inductor,") + roundTripText(*part.value) + (capacitor ? " pF," : " nH,") +
                partNumberOf(part.kind, *part.value, models) + "\n";
    }
    return text;
}

std::string partNumbersOf(const std::vector<ChosenPart>& ladder, const PartModels& models) {
    std::vector<LadderPart> parts;
    for (const ChosenPart& part : ladder) parts.push_back({part.kind, part.candidate.value});
    return partNumbersOf(parts, models);
}

std::string partNumbersOf(std::span<const LadderPart> ladder, const PartModels& models) {
    std::string text;
    // A flag rather than a test for empty text, because the first part number may itself be empty:
    // two unnumbered parts before X must give ;;X, not X.
    bool first = true;
    for (const LadderPart& part : ladder) {
        if (!part.value) continue;
        if (!first) text += ';';
        first = false;
        text += partNumberOf(part.kind, *part.value, models);
    }
    return text;
}

}  // namespace ostrelic
