#pragma once
// The real window after start-up with small value lists, shown offscreen, as on a first run:
// no readout left open and no folder remembered by an earlier test.
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <memory>
#include <string>

#include "form/actions.h"
#include "support/loaded.h"
#include "ui/qt/main_window.h"

namespace ostrelic::testing {

// The window as a run of the program starts it: start-up over the lists in folder, then shown
// at `at`, which restores what the settings keep open.
inline std::unique_ptr<MainWindow> startedAsARun(const std::string& folder, const QPoint& at) {
    auto window = std::make_unique<MainWindow>();
    window->form().valueListFolders = {folder};
    EXPECT_TRUE(openWindow(window->form()));
    window->move(at);
    window->show();
    return window;
}

// Forgets what an earlier test of the same program left in the settings.
inline void clearSettings() { QSettings(QStringLiteral("ostrelic"), QStringLiteral("ostrelic")).clear(); }

class StartedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearSettings();
        folder_ = writeValueLists(kFewInductors, kFewCapacitors);
        form.valueListFolders = {folder_};
        ASSERT_TRUE(openWindow(form));
        window.show();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

private:
    // Made before the window, which reads the settings as it is made.
    struct ClearedSettings {
        ClearedSettings() { clearSettings(); }
    } cleared_;

protected:
    MainWindow window;
    Form1& form = window.form();

private:
    std::string folder_;
};

}  // namespace ostrelic::testing
