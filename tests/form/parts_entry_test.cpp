// The Parts window's fields written from models (a session's) read back as those models.
#include <gtest/gtest.h>

#include "form/parts_entry.h"

namespace ostrelic {
namespace {

TEST(PartsEntryOf, ReadsBackAsTheModelsItWasWrittenFrom) {
    const auto library = std::make_shared<const PartLibrary>(PartFamily::Capacitor, "caps", std::vector<LibraryPart>{});
    // 0.1 + 0.02 is not the double nearest to 0.12, so it comes back equal only if the field is
    // written with all 17 significant digits, as the parasitic check below expects.
    PartModels measured{PartModel{50, 900, 0.5}, std::nullopt, 0.1 + 0.02};
    measured.capacitorLibrary = library;
    // The extremes, 1.0 / 3, -1e-300 and 1e300, would not survive a text with few or fixed
    // decimals.
    const PartModels cases[] = {
        {},
        {PartModel{50, 900, 0.5}, std::nullopt},
        {std::nullopt, PartModel{200, 1000, -1}},
        {PartModel{1.0 / 3, 1e-3, -1e-300}, PartModel{1e300, 0.1, 2.5}},
        {std::nullopt, std::nullopt, 0.12, 0},
        {std::nullopt, PartModel{200, 1000, -1}, 0, 0.4},
        measured,
    };
    // The library is the one its folder gives.
    const LibraryReader read = [&](const std::string& folder, PartFamily family) {
        // The reader hands back the very library the models hold, after checking that the entry
        // passed on its folder and family.
        EXPECT_EQ(folder, "caps");
        EXPECT_EQ(family, PartFamily::Capacitor);
        return LibraryOutcome{library, {}};
    };
    for (const PartModels& models : cases) {
        const PartsEntry entry = partsEntryOf(models, PartsEntry{});
        const PartsReading reading = readPartsEntry(entry, read);
        EXPECT_EQ(reading.problem, "");
        EXPECT_EQ(reading.models, models);
        EXPECT_EQ(entry.ideal, models.ideal());
    }
    // Index 0 is the inductor and index 1 the capacitor.
    EXPECT_EQ(partsEntryOf(measured, PartsEntry{}).choice, (std::array{PartsChoice::QLawParasitic, PartsChoice::Library}));
    EXPECT_EQ(partsEntryOf(measured, PartsEntry{}).parasitic[0], "0.12000000000000001");
    EXPECT_EQ(readPartsEntry(partsEntryOf(measured, PartsEntry{}), read).library,
              (std::array<std::string, 2>{"", "0 parts"}));
    // Fields the models say nothing about stay as they were shown.
    PartsEntry shown;
    shown.inductor = {"60", "1800", "0.4"};
    // An absent inductor model leaves the inductor's fields alone, even when a capacitor model is
    // written beside it.
    EXPECT_EQ(partsEntryOf({}, shown).inductor, shown.inductor);
    EXPECT_EQ(partsEntryOf({std::nullopt, PartModel{200, 1000, -1}}, shown).inductor[1], "1800");
}

}  // namespace
}  // namespace ostrelic
