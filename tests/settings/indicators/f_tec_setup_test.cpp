// The indicator-settings dialog: the page it opens on, what it shows from the
// settings files, what 確定 writes and posts, a share it refuses, and its
// picture.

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
#include "settings/indicators/f_tec_setup.h"
#include "settings/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace settings {

// The records, items and files these dialogs edit.
using namespace settings_files;

namespace {

class TecSetupTest : public ui::test::WindowTest {
protected:
    TecSetupTest() {
        register_windows();
        app::register_windows();         // the file chooser
        put("autodl.inf", {"1", "30"});  // OK needs a download interval
    }
    ~TecSetupTest() override {
        app::shell() = app::ShellState{};
        chart::chart_state().tec_setup_item = 0;
        chart::chart_state().ma_deduct_on = 0;
    }

    F_tec_setup& open(int page) {
        chart::chart_state().tec_setup_item = page;
        return static_cast<F_tec_setup&>(ui::load_form("F_tec_setup"));
    }
    std::filesystem::path file(const char* name) const { return folder.data() / name; }
    void put(const char* name, const std::vector<std::string>& records) {
        common::RecordWriter w;
        for (const std::string& r : records) w.text_line(r);
        w.save(file(name).string());
    }
    std::string bytes(const char* name) const { return common::read_text_file(file(name).string()); }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder{false};
};

TEST_F(TecSetupTest, OpensOnItsPageWithTheFilesValuesAndTheCloseBoxWritesNothing) {
    put("kd.inf", {"14", "5", "4", "65280", "32768", "12632064", "255", "32768", "16576"});
    put("gold.inf", {"2"});
    put("tec_1.inf", {"KD", "不在目錄中的指標"});
    ui::test::answer_next_message(ui::Button::ok);  // gold.inf holds its basis only
    F_tec_setup& d = open(5);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_NE(ui::test::messages()[0].text.find("gold.inf"), std::string::npos);
    EXPECT_EQ(d.caption(), "設定");
    EXPECT_EQ(d.SSTab1.tab_count(), 35);
    EXPECT_EQ(d.SSTab1.tab(), 5);
    EXPECT_EQ(d.SSTab1.tab_caption(5), "KD");
    EXPECT_EQ(d.SSTab1.tab_caption(34), "MAO");
    EXPECT_EQ(d.text_box("T_KD(0)").text(), "14");
    EXPECT_EQ(d.text_box("T_KD(3)").text(), "9");  // kd2.inf is missing
    EXPECT_EQ(d.colour_button("C_kd(0)").back_color(), 65280);
    EXPECT_TRUE(d.option("Opt_gold(1)").value());
    EXPECT_TRUE(d.text_box("T_gold_down(0)").enabled());
    EXPECT_EQ(d.label("Label81").caption(), "上漲級距");
    EXPECT_FALSE(d.text_box("T_main(0)").enabled());
    EXPECT_FALSE(d.share_bar(0).visible());
    EXPECT_EQ(d.share_bar(2).value(), 70);
    ASSERT_EQ(d.List1.list_count(), 2);
    EXPECT_EQ(d.List1.list(1), "不在目錄中的指標");

    d.text_box("T_KD(0)").set_text("20");
    ui::unload_form("F_tec_setup");
    EXPECT_EQ(read_settings_records(file("kd.inf"), 1)[0], "14");
    EXPECT_FALSE(std::filesystem::exists(file("ma.inf")));
    EXPECT_EQ(app::shell().pan_command, "");
}

TEST_F(TecSetupTest, OkWritesEveryFileAndPostsTheLayoutOnlyWhenAShareChanged) {
    F_tec_setup& d = open(21);
    EXPECT_EQ(d.SSTab1.tab(), 21);
    ui::test::click(d.C_ok);
    EXPECT_FALSE(ui::is_form_loaded("F_tec_setup"));
    for (const SettingsFile& f : settings_files::settings_files())
        EXPECT_TRUE(std::filesystem::exists(file(f.name.c_str()))) << f.name;
    EXPECT_TRUE(std::filesystem::exists(file("tec_1.inf")));
    EXPECT_EQ(app::shell().pan_command, "main_rate_change");  // there was no main.inf
    EXPECT_EQ(chart::chart_state().ma_deduct_on, -1);

    // Nothing changed: every file is rewritten the same, nothing is posted.
    app::shell().pan_command.clear();
    const std::string kd = bytes("kd3.inf");
    ui::test::click(open(0).C_ok);
    EXPECT_EQ(app::shell().pan_command, "");
    EXPECT_EQ(bytes("kd3.inf"), kd);

    // A share moved by its bar, a colour chosen, the deduction marks off.
    F_tec_setup& e = open(21);
    e.share_bar(2).set_value(65);
    EXPECT_EQ(e.text_box("T_main(2)").text(), "65");
    ui::test::answer_next_color(ui::RGB(1, 2, 3));
    ui::test::click(e.colour_button("C_kd(1)"));
    ui::test::click(e.check_box("Ch_ma1"));
    ui::test::click(e.C_ok);
    EXPECT_EQ(app::shell().pan_command, "main_rate_change");
    EXPECT_EQ(read_settings_records(file("main.inf"), 5)[2], "0.65");
    for (const char* name : {"kd.inf", "kd2.inf", "kd3.inf"})
        EXPECT_EQ(read_settings_records(file(name), 5)[4], std::to_string(ui::RGB(1, 2, 3))) << name;
    EXPECT_EQ(read_settings_records(file("ma.inf"), 1)[0], "n");
    EXPECT_EQ(chart::chart_state().ma_deduct_on, 0);
}

TEST_F(TecSetupTest, AShareThatIsNoNumberKeepsTheDialogOpenAndWritesNothing) {
    put("chip_alarm.inf", {"255"});
    F_tec_setup& d = open(21);
    d.text_box("T_main(3)").set_text("六十");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_ok);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "必須為數字!!");
    EXPECT_TRUE(ui::is_form_loaded("F_tec_setup"));
    EXPECT_EQ(bytes("chip_alarm.inf"), "\"255\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(file("kd.inf")));
}

TEST_F(TecSetupTest, ADamagedFileIsToldOnceAndTheRestLoads) {
    put("sar.inf", {"x", "0.03"});
    put("fib.inf", {"2", "3"});
    ui::test::answer_next_message(ui::Button::ok);
    F_tec_setup& d = open(1);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    EXPECT_NE(ui::test::messages()[0].text.find("sar.inf"), std::string::npos);
    EXPECT_NE(ui::test::messages()[0].text.find("fib.inf"), std::string::npos);
    EXPECT_EQ(d.text_box("T_sar(1)").text(), "0.03");
    EXPECT_EQ(d.text_box("T_sar(2)").text(), "0.2");
    EXPECT_EQ(d.text_box("T_fib(1)").text(), "3");
}

TEST_F(TecSetupTest, NumberBoxesTakeOnlyWhatCanBecomeANumberAndOkNamesTheRest) {
    F_tec_setup& d = open(0);
    d.show();
    ui::TextBox& ma = d.text_box("T_ma(0)");
    ma.set_text("");
    ui::test::type(ma, "-5");
    EXPECT_EQ(ma.text(), "-5");
    ma.set_text("");
    ui::test::type(ma, "12a.5");  // the letter is refused, nothing is shown
    EXPECT_EQ(ma.text(), "12.5");
    EXPECT_TRUE(ui::test::messages().empty());
    // MAO's boxes take any text.
    ui::TextBox& maba = d.text_box("T_maba1(0)");
    maba.set_text("");
    ui::test::type(maba, "x");
    EXPECT_EQ(maba.text(), "x");

    // A pasted or loaded text is checked at OK: the box is shown, nothing written.
    d.text_box("T_fib(3)").set_text("1,2");
    d.text_box("T_KD(0)").set_text("-");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_ok);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "必須為數字!!");
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    EXPECT_TRUE(ui::is_form_loaded("F_tec_setup"));
    EXPECT_FALSE(std::filesystem::exists(file("kd.inf")));
    EXPECT_EQ(d.SSTab1.tab_caption(d.SSTab1.tab()), "KD");
    // An empty box passes and is written as its default.
    d.text_box("T_KD(0)").set_text("");
    d.text_box("T_fib(3)").set_text("");
    ui::test::click(d.C_ok);
    EXPECT_EQ(read_settings_records(file("kd.inf"), 1)[0], "3");
}

TEST(NumberEntry, TextThatCanStillBecomeANumber) {
    for (const char* ok : {"", "-", "+", ".", "-.", "12.", "1e", "1e-", "1.5E3", " 7 "})
        EXPECT_TRUE(could_become_number(ok)) << ok;
    for (const char* bad : {"12a", "1-", "e5", "1..2", "1 2", "1,000", "x"})
        EXPECT_FALSE(could_become_number(bad)) << bad;
}

TEST_F(TecSetupTest, BandBoundsEnterAndColoursFollowTheirRules) {
    F_tec_setup& d = open(0);
    d.show();
    d.text_box("T_ps(1)").set_text("1.5");
    EXPECT_EQ(d.label("L_ps(2)").caption(), "1.5");
    EXPECT_EQ(d.label("L_ps(3)").caption(), "2  ~");  // untouched until its box changes
    d.text_box("T_ps(3)").set_text("4");
    EXPECT_EQ(d.label("L_ps(4)").caption(), "4");

    // Enter walks a row and stops at its last usable box.
    const auto show_page = [&](const std::string& caption) {
        for (int i = 0; i < d.SSTab1.tab_count(); ++i)
            if (d.SSTab1.tab_caption(i) == caption) d.SSTab1.set_tab(i);
    };
    struct Walk {
        const char* page;
        const char* from;
        const char* to;
    };
    for (const Walk& w :
         {Walk{"費氏係數", "T_fib(0)", "T_fib(1)"}, Walk{"費氏係數", "T_fib(15)", "T_fib(15)"},
          Walk{"黃金切割", "T_gold_up(10)", "T_gold_up(11)"}, Walk{"黃金切割", "T_gold_up(11)", "T_gold_up(11)"},
          Walk{"壓力/法人", "T_ps(2)", "T_ps(3)"}, Walk{"壓力/法人", "T_ps(3)", "T_ps(3)"}}) {
        show_page(w.page);
        d.text_box(w.from).set_focus();
        ui::test::press_key(d.text_box(w.from), 13);
        EXPECT_TRUE(d.text_box(w.to).has_focus()) << w.from;
    }

    // Cancel keeps the colour; the dialog always starts from black.
    d.colour_button("C_fib(0)").set_back_color(255);
    ui::test::answer_next_color(std::nullopt);
    ui::test::click(d.colour_button("C_fib(0)"));
    EXPECT_EQ(d.colour_button("C_fib(0)").back_color(), 255);
    ui::test::answer_next_color(0);
    ui::test::click(d.colour_button("C_fib(0)"));
    EXPECT_EQ(d.colour_button("C_fib(0)").back_color(), 0);
}

TEST_F(TecSetupTest, ParameterSetsFillTheControlsOnlyWhenTheWholeSetLoads) {
    const auto answer = [](const std::string& path) {
        ui::test::on_modal("F_dir_save", [path](ui::Form& f) {
            common::dialog_vars().file_dlg_path = path;
            f.unload();
        });
    };
    F_tec_setup& d = open(0);
    d.text_box("T_KD(0)").set_text("20");
    d.List1.clear();
    d.List1.add_item("KD");
    answer("C:\\tovek\\.tec");  // an empty name saves nothing
    ui::test::click(d.C_save);
    answer("C:\\tovek\\mine.tec");
    ui::test::click(d.C_save);
    EXPECT_EQ(common::dialog_vars().file_dlg_open, 0);
    ASSERT_TRUE(std::filesystem::exists(file("mine.tec")));
    EXPECT_FALSE(std::filesystem::exists(file(".tec")));

    d.text_box("T_KD(0)").set_text("5");
    d.List1.add_item("RSI");
    answer("C:\\tovek\\mine.tec");
    ui::test::click(d.C_load);
    EXPECT_EQ(common::dialog_vars().file_dlg_open, -1);
    EXPECT_EQ(d.text_box("T_KD(0)").text(), "20");
    ASSERT_EQ(d.List1.list_count(), 1);
    EXPECT_FALSE(std::filesystem::exists(file("kd.inf")));  // only OK writes

    // A damaged factory set: told, nothing changed, no completion message.
    put("Default.tec0", {"y", "1", "3"});
    d.text_box("T_KD(0)").set_text("6");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_default);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "資料載入失敗!!");
    EXPECT_EQ(ui::test::messages()[0].title, "錯誤");
    EXPECT_EQ(d.text_box("T_KD(0)").text(), "6");

    std::filesystem::copy_file(file("mine.tec"), file("Default.tec0"),
                               std::filesystem::copy_options::overwrite_existing);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_default);
    ASSERT_EQ(ui::test::messages().size(), 2u);
    EXPECT_EQ(ui::test::messages()[1].text, "回復完成!!");
    EXPECT_EQ(ui::test::messages()[1].title, "完成");
    EXPECT_EQ(d.text_box("T_KD(0)").text(), "20");
}

TEST_F(TecSetupTest, TheDialogOpensAtItsSizeWithTheColoursInPlace) {
    F_tec_setup& d = open(0);
    d.show();
    EXPECT_NEAR(d.client_width(), 11040, 30);
    EXPECT_NEAR(d.client_height(), 8940, 30);
    const std::string png = (QCoreApplication::applicationDirPath() + "/tec_setup.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(d, png));
    const QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), ui::twips_to_pixels(11040));
    const auto centre = [&](ui::Control& c) {
        const QWidget* w = c.widget();
        return w->mapTo(d.client_widget(), QPoint(w->width() / 2, w->height() / 2));
    };
    const auto px = [&](QPoint p) { return img.pixel(p); };
    // The first average's button is red, the second's white; the check box of
    // the deduction marks stands right of the header, inside the page.
    const QRgb first = px(centre(d.colour_button("C_ma(0)"))), second = px(centre(d.colour_button("C_ma(1)")));
    EXPECT_GT(qRed(first), qGreen(first) + 80);
    EXPECT_GT(qGreen(second), 200);
    EXPECT_GT(qBlue(second), 200);
    const QPoint marks = centre(d.check_box("Ch_ma1"));
    EXPECT_GT(marks.x(), centre(d.colour_button("C_ma(0)")).x());
    EXPECT_LT(marks.x() + d.check_box("Ch_ma1").widget()->width() / 2, img.width());
    // 確定 sits at the bottom right, below the pages.
    const QPoint ok = centre(d.C_ok);
    EXPECT_GT(ok.x(), img.width() * 3 / 4);
    EXPECT_GT(ok.y(), centre(d.colour_button("C_ma(6)")).y());
    EXPECT_LT(ok.y(), img.height());
}

}  // namespace
}  // namespace settings
