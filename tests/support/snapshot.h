#pragma once
// What a user can see of the band and topology controls, and the state behind them, taken at
// one moment, so that a test can say "nothing changed" or name exactly what did.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "form/form.h"

namespace ostrelic {
std::ostream& operator<<(std::ostream& out, const Entry& entry);
}

namespace ostrelic::testing {

struct SlotSnapshot {
    int match = 0;
    bool componentEnabled = false, valueEnabled = false, scrollEnabled = false;
    int kind = -1;
    std::vector<std::string> values;
    int valueIndex = -1;
    int scrollValue = 0, scrollMax = 0;
    Entry compValue;
    bool operator==(const SlotSnapshot&) const = default;
};

struct BandSnapshot {
    int checked = 0;
    bool checkEnabled = false;
    std::array<std::string, 2> edgeTexts;
    std::array<bool, 2> edgeEnabled{};
    bool operator==(const BandSnapshot&) const = default;
};

struct FormSnapshot {
    std::array<SlotSnapshot, 4> slots;
    std::array<BandSnapshot, 2> bands;
    std::array<std::int16_t, 4> bandIdx{};
    std::array<bool, 4> framesEnabled{};  // Frame1..Frame4
    int refreshCount = 0;
    bool operator==(const FormSnapshot&) const = default;
};

FormSnapshot snapshot(const Form1& form);

// Readable failure output.
std::ostream& operator<<(std::ostream& out, const SlotSnapshot& slot);
std::ostream& operator<<(std::ostream& out, const FormSnapshot& snap);

}  // namespace ostrelic::testing
