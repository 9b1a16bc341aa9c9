/*
 * Converts between the parts window's text fields and the ladder's part models, in both
 * directions. Reading joins one family's fields into the command line's text form and hands it to
 * that parser, inductors first, stopping at the first problem. Writing fills the fields from the
 * models in text that reads back as the same doubles.
 */
#include "form/parts_entry.h"

#include "core/numtext.h"

namespace ostrelic {
namespace {

// One family's fields as the model text, read by the command line's reading.
std::optional<PartModel> familyModel(const std::array<std::string, 3>& fields, PartFamily family,
                                     const char* name, std::string& problem) {
    // A blank Q0 returns before the separator check, so whatever the other two fields hold raises
    // no problem.
    if (trimBlanks(fields[0]).empty()) return std::nullopt;
    // Fields 200, 1000 and -1 become "200@1000^-1"; a blank exponent drops the "^" too.
    std::string text = fields[0] + "@" + fields[1];
    if (!trimBlanks(fields[2]).empty()) text += "^" + fields[2];
    // A field holding the separators of the text would read as a different model.
    for (const std::string& field : fields)
        if (field.find_first_of("@^") != std::string::npos) {
            problem = std::string(name) + ": '" + field + "' is not a number";
            return std::nullopt;
        }
    PartModelResult read = parsePartModel(text, family);
    if (!read.model) problem = std::string(name) + ": " + read.problem;
    return read.model;
}

}  // namespace

PartsReading readPartsEntry(const PartsEntry& entry) {
    PartsReading reading;
    if (entry.ideal) return reading;
    reading.models.inductor = familyModel(entry.inductor, PartFamily::Inductor, "Inductors", reading.problem);
    if (reading.problem.empty())
        reading.models.capacitor = familyModel(entry.capacitor, PartFamily::Capacitor, "Capacitors", reading.problem);
    // A problem in the capacitors also discards the inductor model already read, so a half-filled
    // pair is never returned.
    if (!reading.problem.empty()) reading.models = {};
    return reading;
}

PartsEntry partsEntryOf(const PartModels& models, PartsEntry shown) {
    shown.ideal = models.ideal();
    if (shown.ideal) return shown;
    const auto fill = [](std::array<std::string, 3>& fields, const std::optional<PartModel>& model) {
        // Clearing Q0 alone is enough, as familyModel takes a blank Q0 for an ideal family.
        if (!model) fields[0].clear();
        else fields = {roundTripText(model->q0), roundTripText(model->f0MHz), roundTripText(model->exponent)};
    };
    fill(shown.inductor, models.inductor);
    fill(shown.capacitor, models.capacitor);
    return shown;
}

}  // namespace ostrelic
