#pragma once
// The real window after start-up with small value lists, shown offscreen, as on a first run:
// no readout left open and no folder remembered by an earlier test.
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <string>

#include "support/loaded.h"
#include "ui/qt/main_window.h"

namespace ostrelic::testing {

class StartedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear();
        folder_ = writeValueLists(kFewInductors, kFewCapacitors);
        form.valueListFolders = {folder_};
        ASSERT_TRUE(form.Form_Load());
        window.show();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    MainWindow window;
    Form1& form = window.form();

private:
    std::string folder_;
};

}  // namespace ostrelic::testing
