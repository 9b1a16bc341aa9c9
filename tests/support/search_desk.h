#pragma once
// The window as the Search window's tests start from: the shipped lists and example, slots 0
// and 1 on as a shunt C and a series L, BAND I at 824–894 MHz; settings forgotten before and
// after.
#include <gtest/gtest.h>

#include <QSettings>
#include <string>

#include "form/actions.h"
#include "support/modal.h"
#include "ui/qt/main_window.h"

namespace ostrelic::testing {

inline const std::string kShippedAssets = OSTRELIC_SOURCE_DIR "/assets";
inline const std::string kShippedExample = kShippedAssets + "/examples/dualband_antenna_ri.s1p";

class SearchDeskTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
        form.valueListFolders = {kShippedAssets};
        ASSERT_TRUE(openWindow(form));
        window.show();
        ASSERT_TRUE(form.openDataFile(kShippedExample));
        switchSlot(form, 0, true);
        switchSlot(form, 1, true);
        pickKind(form, 0, PartKind::ShuntC);
        pickKind(form, 1, PartKind::SeriesL);
        enterBandEdge(form, 0, BandEdge::Low, "824");
        enterBandEdge(form, 0, BandEdge::High, "894");
        switchBand(form, 0, true);
    }
    void TearDown() override { QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear(); }

    ModalAnswers answers;
    MainWindow window;
    Form1& form = window.form();
};

}  // namespace ostrelic::testing
