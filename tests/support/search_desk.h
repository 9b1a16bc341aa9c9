#pragma once
// The window as the Search window's tests start from: the shipped lists and example, slots 0
// and 1 on as a shunt C and a series L, BAND I at 824–894 MHz; settings forgotten before and
// after.
#include <gtest/gtest.h>

#include <QSettings>
#include <string>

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
        ASSERT_TRUE(form.Form_Load());
        window.show();
        ASSERT_TRUE(form.openDataFile(kShippedExample));
        form.Match[0].userClick();
        form.Match[1].userClick();
        form.Component[0].userPick(3);  // shunt C
        form.Component[1].userPick(0);  // series L
        form.Text1[0].setText("824");
        form.Text1[1].setText("894");
        form.Check1[0].userClick();
    }
    void TearDown() override { QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear(); }

    ModalAnswers answers;
    MainWindow window;
    Form1& form = window.form();
};

}  // namespace ostrelic::testing
