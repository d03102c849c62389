#pragma once
// The desk dialog's test fixture: a data folder without databases, the
// settings windows registered, the chart's desk_wallpaper "C:\\old.bmp", and
// helpers that write style files and pictures into the folder.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "settings/desk/f_desk_setup.h"
#include "settings_files/desk_style.h"
#include "settings/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace settings {

// A desk style in which every window and item differs from the built-in one.
inline std::vector<std::string> sample_style() {
    return {"2",      "2",       "255",       "16711680",
            "3Arial", "3",       "abc",       "255",  // 1-8
            "0Arial", "32768",   "2新細明體", "0Arial Black",
            "65280",  "128",     "虛線",      "4210752",  // 9-16
            "1",      "8421376", "4",         "16777215",
            "65535",  "2",       "16776960",  "128",  // 17-24
            "1",      "32896",   "點線",      "16711935",
            "0",      "8388608", "2",         "12632256",  // 25-32
            "1",      "65535",   "4259584",   "5Courier New",
            "",       "1",       "2",         "3",  // 33-40
            "4",      "5",       "6",         "7",
            "8",      "9",       "10",        "11",  // 41-48
            "12"};
}

class DeskSetupTest : public ui::test::WindowTest {
protected:
    DeskSetupTest() {
        register_windows();
        chart::chart_state().desk_wallpaper = "C:\\old.bmp";
    }
    ~DeskSetupTest() override {
        app::shell() = app::ShellState{};
        chart::chart_state().desk_wallpaper.clear();
        common::dialog_vars() = common::DialogVars{};
    }

    F_desk_setup& open() { return static_cast<F_desk_setup&>(ui::load_form("F_desk_setup")); }
    std::filesystem::path file(const std::string& name) const { return folder.data() / name; }
    void put(const std::string& name, const std::vector<std::string>& items) {
        common::RecordWriter w;
        for (const std::string& i : items) w.text_line(i);
        w.save(file(name).string());
    }
    std::vector<std::string> items(const std::string& name) const {
        return settings_files::read_desk_items(file(name));
    }
    bool picker_opened() const {
        const auto& m = ui::test::modal_windows();
        return std::find(m.begin(), m.end(), "F_sel_paper") != m.end();
    }
    // Saves a picture under the drive root (C:\\<relative>), as a bitmap
    // whatever its name says (pictures are known by their content).
    void put_picture(const std::string& relative, const QImage& image) {
        const std::filesystem::path p = folder.root() / relative;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString(p.string()), "BMP"));
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder{false};
};

}  // namespace settings
