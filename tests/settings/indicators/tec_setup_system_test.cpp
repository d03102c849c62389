// The settings dialog's catalogue list and its drag, the automatic download,
// the data drive and the redownload, over a data folder with its databases.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>

#include "app/shell_state.h"
#include "app/windows.h"
#include "chart/chart_state.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/text_file.h"
#include "settings_files/indicator_files.h"
#include "settings_files/system_files.h"
#include "settings/indicators/f_tec_setup.h"
#include "settings/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "ui_support/harness.h"

namespace settings {

// The records, items and files these dialogs edit.
using namespace settings_files;

namespace {

class TecSetupSystemTest : public ui::test::WindowTest {
protected:
    TecSetupSystemTest() {
        register_windows();
        app::register_windows();  // the date picker
    }
    ~TecSetupSystemTest() override {
        app::shell() = app::ShellState{};
        chart::chart_state().tec_setup_item = 0;
    }

    F_tec_setup& open() { return static_cast<F_tec_setup&>(ui::load_form("F_tec_setup")); }
    std::filesystem::path file(const char* name) const { return folder.data() / name; }
    void put(const std::filesystem::path& path, const std::vector<std::string>& records) {
        common::RecordWriter w;
        for (const std::string& r : records) w.text_line(r);
        w.save(path.string());
    }
    std::vector<std::string> names(const ui::ListBox& l) const {
        std::vector<std::string> out;
        for (int i = 0; i < l.list_count(); ++i) out.push_back(l.list(i));
        return out;
    }
    void catalogue(const std::vector<std::string>& names) {
        int n = 0;
        for (const std::string& name : names)
            folder.insert(db::Database::comb, "tec", {{"tec_name", name}, {"tec_no", ++n}, {"seq", n}});
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

using V = std::vector<std::string>;

TEST_F(TecSetupSystemTest, TheCatalogueListHoldsWhatTheChosenListLacksAndEntriesAreDragged) {
    catalogue({"A", "B", "C", "D", "E", "F"});
    put(file("tec_1.inf"), {"C", "A", "不在目錄中的指標"});
    put(file("autodl.inf"), {"1", "30"});
    F_tec_setup& d = open();
    EXPECT_EQ(names(d.List1), (V{"C", "A", "不在目錄中的指標"}));
    EXPECT_EQ(names(d.List2), (V{"B", "D", "E", "F"}));

    const auto drag = [&](ui::ListBox& from, int index, int onto, double x, double y) {
        from.set_list_index(index);
        d.List_MouseDown(from);
        d.List_MouseMove(from);
        if (onto >= 0) from.set_list_index(onto);
        d.List_MouseUp(from, x, y);
    };
    // Within the list: the entry lands where it was released.
    drag(d.List2, 0, 2, 100, 100);
    EXPECT_EQ(names(d.List2), (V{"D", "E", "B", "F"}));
    EXPECT_EQ(d.List2.list_index(), 2);
    drag(d.List2, 3, 0, 100, 100);
    EXPECT_EQ(names(d.List2), (V{"F", "D", "E", "B"}));
    drag(d.List2, 1, 1, 100, 100);  // released on itself
    EXPECT_EQ(names(d.List2), (V{"F", "D", "E", "B"}));
    // Into the other list, its border line included: appended there.
    drag(d.List2, 0, -1, d.List1.left() + d.List1.width() - d.List2.left(), 100);
    EXPECT_EQ(names(d.List1), (V{"C", "A", "不在目錄中的指標", "F"}));
    EXPECT_EQ(names(d.List2), (V{"D", "E", "B"}));
    drag(d.List1, 0, -1, d.List2.left() - d.List1.left() + 10, 200);
    EXPECT_EQ(names(d.List2), (V{"D", "E", "B", "C"}));
    // A press with nothing chosen starts no drag.
    d.List1.set_list_index(-1);
    d.List_MouseDown(d.List1);
    d.List_MouseMove(d.List1);
    d.List_MouseUp(d.List1, d.List2.left() - d.List1.left() + 10, 200);
    EXPECT_EQ(d.List1.list_count(), 3);

    ui::test::click(d.C_ok);
    EXPECT_EQ(read_settings_records(file("tec_1.inf"), 3), (V{"A", "不在目錄中的指標", "F"}));
}

TEST_F(TecSetupSystemTest, SystemPagesLoadTheirFilesAndOkNeedsAnInterval) {
    // No files: the built-in days, download on with no interval, no drive.
    F_tec_setup& d = open();
    const V days{"100", "15", "40", "30", "100", "220", "40", "40"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d.text_box("T_db1(" + std::to_string(i) + ")").text(), days[std::size_t(i)]);
    EXPECT_EQ(d.check_box("Chk_autodown").value(), 1);
    EXPECT_TRUE(d.combo("Cb_auto").enabled());
    EXPECT_EQ(d.combo("Cb_auto").list_index(), -1);
    EXPECT_EQ(d.combo("Cb_disk").list_index(), -1);
    EXPECT_EQ(d.combo("Cb_redown").text(), "分價分量資料");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_ok);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_NE(ui::test::messages()[0].text.find("間隔"), std::string::npos);
    EXPECT_TRUE(ui::is_form_loaded("F_tec_setup"));
    EXPECT_FALSE(std::filesystem::exists(file("autodl.inf")));
    ui::unload_form("F_tec_setup");

    put(file("autodl.inf"), {"0", "30"});
    put(file("db_maintain.inf"), {"50", "", "40", "30", "100", "220", "40", "7"});
    F_tec_setup& e = open();
    EXPECT_EQ(e.check_box("Chk_autodown").value(), 0);
    EXPECT_FALSE(e.combo("Cb_auto").enabled());
    EXPECT_FALSE(e.label("Label145").enabled());
    EXPECT_EQ(e.combo("Cb_auto").text(), "30");
    ui::test::click(e.check_box("Chk_autodown"));
    EXPECT_TRUE(e.label("Label146").enabled());
    ui::test::click(e.check_box("Chk_autodown"));
    e.combo("Cb_disk").set_list_index(2);
    app::shell().auto_download = true;
    ui::test::click(e.C_ok);
    EXPECT_FALSE(ui::is_form_loaded("F_tec_setup"));
    EXPECT_EQ(read_settings_records(file("autodl.inf"), 2), (V{"0", "30"}));
    EXPECT_EQ(read_settings_records(file("db_maintain.inf"), 8)[1], "15");  // empty: its built-in days
    EXPECT_EQ(read_settings_records(file("db_maintain.inf"), 8)[7], "7");
    EXPECT_FALSE(app::shell().auto_download);
    EXPECT_EQ(app::shell().auto_download_secs, 1800);
    // The drive is written where the start-up's probe reads it.
    EXPECT_EQ(read_settings_records(folder.data().parent_path() / "disk.inf", 1)[0], "E:\\");
    EXPECT_EQ(open().combo("Cb_disk").text(), "E:\\");
}

TEST_F(TecSetupSystemTest, RedownloadMarksTheDaysRowsOfTheChosenKind) {
    for (int seq : {400, 1000, 1200, 1300})
        for (const char* day : {"A70625", "A70626"})
            folder.insert(db::Database::comb, "dload", {{"p_date", day}, {"p_seq", seq}, {"p_ok", "Y"}});
    const auto marked = [&] {
        V out;
        db::Rows r = db::open_db(db::Database::comb)
                         .query("select p_date || ':' || p_seq from dload where p_ok = 'N' order by p_date, p_seq");
        while (r.next()) out.push_back(r.text(0));
        return out;
    };
    F_tec_setup& d = open();
    EXPECT_EQ(d.redown_date(), day_key_of(d.button("C_rdte").caption()));
    ui::test::on_modal("F_monview", [](ui::Form& f) {
        common::dialog_vars().picked_date = "1070625";
        f.unload();
    });
    ui::test::click(d.button("C_rdte"));
    EXPECT_EQ(d.button("C_rdte").caption(), "1070625");
    EXPECT_EQ(d.redown_date(), "A70625");
    ui::test::on_modal("F_monview", [](ui::Form& f) { f.unload(); });  // cancelled
    ui::test::click(d.button("C_rdte"));
    EXPECT_EQ(d.redown_date(), "A70625");

    d.combo("Cb_redown").set_list_index(1);  // 分鐘線資料
    ui::test::answer_next_message(ui::Button::no);
    ui::test::click(d.button("C_redown"));
    EXPECT_EQ(ui::test::messages()[0].text, "確定刪除1070625分鐘線資料下載記錄?");
    EXPECT_TRUE(marked().empty());
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.button("C_redown"));
    EXPECT_EQ(ui::test::messages().back().text, "處理完成!");
    EXPECT_EQ(marked(), (V{"A70625:1000", "A70625:1200"}));

    d.combo("Cb_redown").set_list_index(14);  // 當日全部下載資料
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.button("C_redown"));
    EXPECT_EQ(marked(), (V{"A70625:400", "A70625:1000", "A70625:1200", "A70625:1300"}));
}

// What cannot be saved is told in the program's words, each file in drive
// form.
TEST_F(TecSetupSystemTest, FailedSavesAreToldInTheProgramsWords) {
    put(file("autodl.inf"), {"1", "30"});                     // OK needs a download interval
    std::filesystem::create_directories(file("kd.inf.new"));  // a folder where the new kd.inf goes
    F_tec_setup& d = open();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_ok);
    ui::test::on_modal("F_dir_save", [](ui::Form& f) {
        common::dialog_vars().file_dlg_path = "C:\\tovek\\gone\\mine.tec";
        f.unload();
    });
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_save);
    db::close_connections_to(folder.file("comb.fan"));
    folder.write_file("comb.fan", "這不是資料庫\r\n" + std::string(4096, 'x'));
    d.combo("Cb_redown").set_list_index(1);
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.button("C_redown"));

    const auto& shown = ui::test::messages();
    ASSERT_EQ(shown.size(), 4u);
    const std::string told[] = {
        "設定檔無法寫入，原有設定未變更：\n無法取代檔案（同名的資料夾已存在）: C:\\tovek\\kd.inf.new",
        "參數檔無法寫入：無法建立暫存檔（檔案或資料夾不存在）: C:\\tovek\\gone\\mine.tec",
        "確定刪除",
        "下載記錄無法更新：資料庫 C:\\tovek\\comb.fan 無法開啟：檔案不是資料庫",
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].text.rfind(told[i], 0), 0u) << shown[i].text;
        EXPECT_EQ(test_support::foreign_words_in(shown[i].text, folder.root()), "") << shown[i].text;
    }
}

TEST_F(TecSetupSystemTest, TheRedownloadDayIsTheClocksDayAcrossTheNewYear) {
    struct Case {
        int year, month, day, hour, minute;
        double second;
        const char *shown, *key;
    };
    const Case cases[] = {
        {2026, 12, 31, 23, 59, 59.9, "1151231", "B51231"},
        {2027, 1, 1, 0, 0, 0, "1160101", "B60101"},
    };
    for (const Case& c : cases) {
        platform.clock.set(c.year, c.month, c.day, c.hour, c.minute, c.second);
        F_tec_setup& d = open();
        EXPECT_EQ(d.button("C_rdte").caption(), c.shown);
        EXPECT_EQ(d.redown_date(), c.key);
        d.unload();
    }
}

TEST(RedownloadDay, ScreenFormAndKey) {
    EXPECT_EQ(roc_day_text(2018, 6, 25), "1070625");
    EXPECT_EQ(roc_day_text(2005, 12, 27), "941227");
    EXPECT_EQ(day_key_of("1070625"), "A70625");
    EXPECT_EQ(day_key_of("941227"), "941227");
}

TEST_F(TecSetupSystemTest, TheListPageShowsBothListsSideBySide) {
    catalogue({"A", "B"});
    put(file("tec_1.inf"), {"A"});
    chart::chart_state().tec_setup_item = 24;
    F_tec_setup& d = open();
    d.show();
    const std::string png = (QCoreApplication::applicationDirPath() + "/tec_setup_lists.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(d, png));
    const QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    const auto centre = [&](ui::Control& c) {
        const QWidget* w = c.widget();
        return w->mapTo(d.client_widget(), QPoint(w->width() / 2, w->height() / 2));
    };
    const QPoint one = centre(d.List1), two = centre(d.List2);
    EXPECT_GT(two.x(), one.x() + d.List1.widget()->width());
    EXPECT_EQ(one.y(), two.y());
    ASSERT_LT(two.x() + d.List2.widget()->width() / 2, img.width());
    // Below its one entry each list shows its white ground.
    EXPECT_EQ(img.pixel(two + QPoint(0, d.List2.widget()->height() / 4)), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(one + QPoint(0, d.List1.widget()->height() / 4)), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace settings
