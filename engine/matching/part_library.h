#pragma once
// A library of measured parts: a folder holding `parts.csv` (the header value,file,part_number,
// then one line per part: its value in nH or pF as the value list writes it, its Touchstone
// file relative to the folder, its part number or nothing) and the files it names.
//
// A two-port file is a series-through measurement, the part between the two ports: its
// impedance is Z = 2·R0·(1 − S21)/S21. A one-port file is the part from its terminal to ground:
// Z = R0·(1 + S11)/(1 − S11). R0 is the file's reference resistance. The same Z serves a series
// and a shunt position. Between two frequencies of a file Z is interpolated linearly in its real
// and imaginary parts; outside them a part has no impedance, and a front end refuses the point.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "import/measurement.h"
#include "matching/part_model.h"
#include "matching/reflection.h"

namespace ostrelic {

struct LibraryPart {
    double value = 0;        // nH or pF
    std::string file;        // as parts.csv names it
    std::string partNumber;  // empty when parts.csv gives none
    // The file's points in rising order: angular frequency in rad/ns (formed from GHz as a
    // measurement's Omega is) and the impedance normalised to 50 ohm, its resistance never
    // negative: a measured resistance below 0 is taken as 0, so that every part is passive.
    std::vector<double> omega, r, x;
    // Where the reactance first takes the other sign than at the file's lowest frequency,
    // interpolated linearly between the two points around the change, in rad/ns; none when
    // the sign never changes.
    std::optional<double> selfResonanceOmega;

    // The impedance at w, linear in r and x between the points around it; nullopt outside the
    // file's frequencies. The reactance is multiplied by reactanceScale.
    std::optional<Impedance> impedanceAt(double w, double reactanceScale = 1) const;
};

class PartLibrary {
public:
    // The parts are held by rising value, so that find bisects (the search asks for a part at
    // every point it scores).
    PartLibrary(PartFamily family, std::string folder, std::vector<LibraryPart> parts);
    PartFamily family() const { return family_; }
    const std::string& folder() const { return folder_; }
    std::span<const LibraryPart> parts() const { return parts_; }  // by rising value
    // The part of exactly this value, or none.
    const LibraryPart* find(double value) const;

private:
    PartFamily family_;
    std::string folder_;
    std::vector<LibraryPart> parts_;
};

struct LibraryOutcome {
    std::shared_ptr<const PartLibrary> library;  // set when the whole library could be read
    LoadFailure problem;                         // else the fault, its text naming the file
};

// Reads parts.csv and every file it names, all or nothing.
LibraryOutcome loadPartLibrary(const std::string& folder, PartFamily family);

// The part's impedance normalised to 50 ohm from the numbers of one two-port or one-port
// Touchstone point (S21 or S11, as the file's reference resistance r0 in ohm gives them); none
// where the formula has no finite result.
std::optional<Impedance> seriesThroughImpedance(double s21Re, double s21Im, double r0);
std::optional<Impedance> oneTerminalImpedance(double s11Re, double s11Im, double r0);

}  // namespace ostrelic
