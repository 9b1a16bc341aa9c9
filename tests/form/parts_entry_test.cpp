// The Parts window's fields written from models (a session's) read back as those models.
#include <gtest/gtest.h>

#include "form/parts_entry.h"

namespace ostrelic {
namespace {

TEST(PartsEntryOf, ReadsBackAsTheModelsItWasWrittenFrom) {
    const PartModels cases[] = {
        {},
        {PartModel{50, 900, 0.5}, std::nullopt},
        {std::nullopt, PartModel{200, 1000, -1}},
        {PartModel{1.0 / 3, 1e-3, -1e-300}, PartModel{1e300, 0.1, 2.5}},
    };
    for (const PartModels& models : cases) {
        const PartsEntry entry = partsEntryOf(models, PartsEntry{});
        const PartsReading reading = readPartsEntry(entry);
        EXPECT_EQ(reading.problem, "");
        EXPECT_EQ(reading.models, models);
        EXPECT_EQ(entry.ideal, models.ideal());
    }
    // Fields the models say nothing about stay as they were shown.
    PartsEntry shown;
    shown.inductor = {"60", "1800", "0.4"};
    EXPECT_EQ(partsEntryOf({}, shown).inductor, shown.inductor);
    EXPECT_EQ(partsEntryOf({std::nullopt, PartModel{200, 1000, -1}}, shown).inductor[1], "1800");
}

}  // namespace
}  // namespace ostrelic
