/*
 * Translates between the texts of the parts window and the part models of the ladder, in both
 * directions. Reading walks the two families in the order of kFamilies and collects what it finds
 * in one PartsReading; the first problem ends the walk and discards the models read so far. A
 * library that fails to load is not such a problem: its family stays ideal and a status line gives
 * the cause. Going back, partsEntryOf overwrites the shown texts just where the models have
 * something to say.
 */
#include "form/parts_entry.h"

#include "core/numtext.h"
#include "form/captions.h"

namespace ostrelic {
namespace {

struct Family {
    PartFamily family;
    const char* name;      // as a problem names the family
    const char* parts;     // as a library line names its parts
    const char* parasitic; // with its unit
};
// The order must match familyIndex, inductors at 0 and capacitors at 1, because familyCaption uses
// that index on this table.
constexpr Family kFamilies[] = {{PartFamily::Inductor, "Inductors", "inductors", "Cp must be a number of pF"},
                                {PartFamily::Capacitor, "Capacitors", "capacitors", "ESL must be a number of nH"}};

// A family's members of the models, to read or to set.
template <typename Models>
auto& modelOf(Models& models, PartFamily family) {
    // The result refers into models itself and takes its constness: readPartsEntry assigns through
    // it, partsEntryOf reads through it.
    return family == PartFamily::Inductor ? models.inductor : models.capacitor;
}
template <typename Models>
auto& parasiticOf(Models& models, PartFamily family) {
    return family == PartFamily::Inductor ? models.inductorCpPf : models.capacitorEslNh;
}
template <typename Models>
auto& heldLibrary(Models& models, PartFamily family) {
    return family == PartFamily::Inductor ? models.inductorLibrary : models.capacitorLibrary;
}

// One family's Q fields as the model text, read by the command line's reading.
std::optional<PartModel> qLaw(const std::array<std::string, 3>& fields, const Family& f, std::string& problem) {
    // This return comes first, so f0 and the exponent are not looked at, nor faulted, while Q0 is
    // blank.
    if (trimBlanks(fields[0]).empty()) return std::nullopt;
    std::string text = fields[0] + "@" + fields[1];
    // The fields 50, 900 and 0.5 become 50@900^0.5. With a blank exponent the ^ is left out too,
    // so that parsePartModel sees the short form 50@900.
    if (!trimBlanks(fields[2]).empty()) text += "^" + fields[2];
    // A field holding the separators of the text would read as a different model.
    for (const std::string& field : fields)
        if (field.find_first_of("@^") != std::string::npos) {
            problem = std::string(f.name) + ": '" + field + "' is not a number";
            return std::nullopt;
        }
    PartModelResult read = parsePartModel(text, f.family);
    if (!read.model) problem = std::string(f.name) + ": " + read.problem;
    return read.model;
}

// A library that cannot be read leaves its family ideal, and its line says so.
void readLibrary(const std::string& folder, const Family& f, const LibraryReader& read, PartsReading& reading) {
    std::string& line = reading.library[familyIndex(f.family)];
    if (trimBlanks(folder).empty()) {
        line = std::string("Ideal ") + f.parts + ": no library folder is chosen.";
        return;
    }
    LibraryOutcome outcome = read(folder, f.family);
    if (!outcome.library) {
        line = std::string("Ideal ") + f.parts + ": the library cannot be read: " + loadFailureText(outcome.problem);
        return;
    }
    // Counted before the move below hands the library over to the models.
    const std::size_t count = outcome.library->parts().size();
    line = std::to_string(count) + (count == 1 ? " part" : " parts");
    heldLibrary(reading.models, f.family) = std::move(outcome.library);
}

}  // namespace

const char* familyCaption(PartFamily family) { return kFamilies[familyIndex(family)].name; }

PartsReading readPartsEntry(const PartsEntry& entry, const LibraryReader& read) {
    PartsReading reading;
    if (entry.ideal) return reading;
    for (const Family& f : kFamilies) {
        const std::size_t i = familyIndex(f.family);
        switch (entry.choice[i]) {
            case PartsChoice::Ideal: break;
            case PartsChoice::Library: readLibrary(entry.library[i], f, read, reading); break;
            case PartsChoice::QLawParasitic: {
                const auto amount = parseParasitic(entry.parasitic[i]);
                if (!amount) reading.problem = std::string(f.name) + ": " + f.parasitic + ", 0 or more";
                else parasiticOf(reading.models, f.family) = *amount;
                // The Q law is read by the same code as for QLaw. The test of problem there keeps
                // a bad Cp or ESL from being followed, and its message replaced, by the reading of
                // the law.
                [[fallthrough]];
            }
            case PartsChoice::QLaw:
                if (reading.problem.empty())
                    modelOf(reading.models, f.family) =
                        qLaw(f.family == PartFamily::Inductor ? entry.inductor : entry.capacitor, f, reading.problem);
                break;
        }
        // The models go back empty: an inductor law already read does not survive a bad capacitor
        // entry, and the library lines are dropped with it.
        if (!reading.problem.empty()) return {{}, reading.problem, {}};
    }
    return reading;
}

PartsEntry partsEntryOf(const PartModels& models, PartsEntry shown) {
    // For ideal models just the flag changes; the choices and texts of both families stay as
    // shown.
    shown.ideal = models.ideal();
    if (shown.ideal) return shown;
    for (const Family& f : kFamilies) {
        const std::size_t i = familyIndex(f.family);
        std::array<std::string, 3>& fields = f.family == PartFamily::Inductor ? shown.inductor : shown.capacitor;
        const std::optional<PartModel>& model = modelOf(models, f.family);
        const double parasitic = parasiticOf(models, f.family);
        // A library takes precedence: a Q law or parasitic held beside it is not shown.
        if (const auto& library = heldLibrary(models, f.family)) {
            shown.choice[i] = PartsChoice::Library;
            shown.library[i] = library->folder();
            continue;
        }
        if (!model && parasitic == 0) {
            shown.choice[i] = PartsChoice::Ideal;
            continue;
        }
        shown.choice[i] = parasitic == 0 ? PartsChoice::QLaw : PartsChoice::QLawParasitic;
        if (parasitic != 0) shown.parasitic[i] = roundTripText(parasitic);
        // A Cp or ESL without a Q law is shown as QLawParasitic with an empty Q0, which qLaw reads
        // back as no law.
        if (!model) fields[0].clear();
        else fields = {roundTripText(model->q0), roundTripText(model->f0MHz), roundTripText(model->exponent)};
    }
    return shown;
}

}  // namespace ostrelic
