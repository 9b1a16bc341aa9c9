#pragma once
// Real inductors and capacitors: each has a quality factor that changes with frequency,
// Q(f) = Q0·(f/f0)^α, and hence a series resistance R = |X|/Q beside its reactance X.
// The text form, as the command line and saved files write it: Q0@F0[MHZ][^EXP], F0 in MHz.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ostrelic {

enum class PartFamily { Inductor, Capacitor };

// Without an exponent: skin effect for an inductor (Q rises as √f), a constant series
// resistance for a capacitor (Q falls as 1/f).
inline constexpr double defaultExponent(PartFamily family) { return family == PartFamily::Inductor ? 0.5 : -1.0; }

struct PartModel {
    double q0 = 0;      // Q at f0, a positive number
    double f0MHz = 0;   // a positive number
    double exponent = 0;
    bool operator==(const PartModel&) const = default;
};

class PartLibrary;  // measured parts (matching/part_library.h)

// The models of the ladder's parts; a family without one has ideal, lossless parts. Beside the
// Q law, an inductor may have a capacitance across it and a capacitor an inductance in series
// (the same for every value of the family), or a family takes its parts from a library of
// measurements instead (matching/built_parts.h applies them).
struct PartModels {
    std::optional<PartModel> inductor, capacitor;
    double inductorCpPf = 0, capacitorEslNh = 0;
    std::shared_ptr<const PartLibrary> inductorLibrary{}, capacitorLibrary{};
    // Only the Q law, which the lane kernels and the search's prunes are built for.
    bool qLawOnly() const { return inductorCpPf == 0 && capacitorEslNh == 0 && !inductorLibrary && !capacitorLibrary; }
    bool ideal() const { return !inductor && !capacitor && qLawOnly(); }
    bool operator==(const PartModels&) const = default;
};

struct PartModelResult {
    std::optional<PartModel> model;  // set when the text is a model
    std::string problem;             // else what is wrong, e.g. "Q0 must be a positive number"
};

// Reads Q0@F0[^EXP]: blanks around the pieces allowed, F0 may end in "MHz" (any case), the
// exponent defaults to the family's. Q0 and F0 must be positive; the exponent any number.
PartModelResult parsePartModel(std::string_view text, PartFamily family);

// A family's Cp in pF or ESL in nH as typed: a finite number, 0 or more, "." as decimal point,
// blanks around it allowed; none for anything else.
std::optional<double> parseParasitic(std::string_view text);

// Q0@F0^EXP with every number in its shortest text that reads back to the same double, so that
// parsing the text gives the same model back.
std::string partModelText(const PartModel& model);

// The loss tangent 1/Q of a part at angular frequency w (rad/ns): 0 for a part without loss,
// +inf where Q(f) underflows to 0. At 0 Hz a part is ideal (0): the model describes a part at
// radio frequencies, and extrapolated to 0 Hz its resistance would vanish or grow without
// bound depending on the exponent, while an inductor there is a short and a capacitor an open
// whatever its loss.
double lossTangentAt(const std::optional<PartModel>& model, double w);

}  // namespace ostrelic
