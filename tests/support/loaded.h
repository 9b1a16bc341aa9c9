#pragma once
// A form as start-up and a load leave it, without the import: value lists written to a fresh
// folder, and measured data set straight into the state.
#include <string>
#include <vector>

#include "form/form.h"

namespace ostrelic::testing {

// Makes a folder the current one for as long as it lives, then goes back.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::string previous_;
};

// A fresh folder holding L_value.txt and C_value.txt with these texts, written byte for byte.
std::string writeValueLists(const std::string& inductors, const std::string& capacitors);

// Opens the window with the current folder set to a fresh folder that holds the two lists and
// with no other folder to search. Returns what opening it returns.
bool startWithLists(Form1& form, const std::string& inductors, const std::string& capacitors);

// Start-up with small ascending lists: inductors 1, 2.2, 4.7, 10 nH; capacitors 0.5, 1, 2.2 pF.
inline constexpr const char* kFewInductors = "1\n2.2\n4.7\n10\n";
inline constexpr const char* kFewCapacitors = "0.5\n1\n2.2\n";
bool startWithFewValues(Form1& form);

// Puts data into the form as a successful load leaves it: the measured arrays for a load of
// r + jx (normalised; 50 ohm by default) at each of these frequencies (GHz, rising), FMin,
// FMax, all four band edge indexes from the edge boxes, and on the first load the enabled
// controls.
void loadSyntheticData(Form1& form, const std::vector<double>& freqsGHz, double r = 1, double x = 0);

}  // namespace ostrelic::testing
