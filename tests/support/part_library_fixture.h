#pragma once
// Libraries of measured parts written from the equivalent circuits, so that a library and the
// circuit it came from can be held against each other. Each part's impedance is formed here
// in ohm and SI units from the circuit's own definition, and written as the S-parameters a
// network analyser would measure: a two-port file as the part in series between two R0 ports
// (S21 = 2·R0/(Z + 2·R0), S11 = S22 = Z/(Z + 2·R0)), a one-port file as the part from the port
// to ground (S11 = (Z − R0)/(Z + R0)).
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/limits.h"

namespace ostrelic::testing {

using Ohms = std::complex<double>;

// L nH with Q = q0·(f/f0MHz)^exponent (q0 = 0: lossless) and Cp pF across it; or C pF with the
// same law and ESL nH in series.
struct CircuitPart {
    bool capacitor = false;
    double value = 0, parasitic = 0;
    double q0 = 0, f0MHz = 1000, exponent = 0;

    Ohms impedance(double fGHz) const {
        const double w = fGHz * (kPi * 2) * 1e9;  // rad/s, from GHz as the program forms it
        const double q = q0 == 0 ? INFINITY : q0 * std::pow(fGHz * 1000 / f0MHz, exponent);
        if (capacitor) {
            const double xc = -1 / (w * value * 1e-12);
            return {std::fabs(xc) / q, xc + w * parasitic * 1e-9};
        }
        const double xl = w * value * 1e-9;
        const Ohms coil{std::fabs(xl) / q, xl};
        if (parasitic == 0) return coil;
        return 1.0 / (1.0 / coil + Ohms{0, w * parasitic * 1e-12});
    }
};

struct LibraryEntry {
    CircuitPart part;
    std::string file, partNumber;
    bool twoPort = true;
};

inline std::string numberText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Writes parts.csv and one Touchstone file (GHz, RI, against r0 ohm) per entry into folder.
inline void writePartLibrary(const std::string& folder, const std::vector<LibraryEntry>& entries,
                             const std::vector<double>& freqGHz, double r0 = 50) {
    std::filesystem::create_directories(folder);
    std::ofstream csv(folder + "/parts.csv");
    csv << "value,file,part_number\n";
    for (const LibraryEntry& e : entries) {
        csv << numberText(e.part.value) << "," << e.file << "," << e.partNumber << "\n";
        std::ofstream out(folder + "/" + e.file);
        out << "! written from an equivalent circuit\n# GHz S RI R " << numberText(r0) << "\n";
        for (const double f : freqGHz) {
            const Ohms z = e.part.impedance(f);
            out << numberText(f);
            if (e.twoPort) {
                const Ohms s11 = z / (z + 2 * r0), s21 = 2 * r0 / (z + 2 * r0);
                for (const Ohms s : {s11, s21, s21, s11}) out << " " << numberText(s.real()) << " " << numberText(s.imag());
            } else {
                const Ohms s11 = (z - r0) / (z + r0);
                out << " " << numberText(s11.real()) << " " << numberText(s11.imag());
            }
            out << "\n";
        }
    }
}

}  // namespace ostrelic::testing
