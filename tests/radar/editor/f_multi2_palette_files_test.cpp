// The radar window's palette, program files and result buttons, driven
// headless over a small data folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include "app/shell_state.h"
#include "common/records.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "radar/editor/f_multi2.h"
#include "radar/editor/radar_dialogs.h"
#include "radar/editor/rda_file.h"
#include "radar/editor/result_files.h"
#include "support/data_folder.h"
#include "support/hostile_texts.h"
#include "ui_support/harness.h"

using namespace radar;
using namespace radar::test;
namespace t = ui::test;
using P = std::vector<std::string>;

namespace {

class RadarWindowTest : public t::WindowTest {
protected:
    RadarWindowTest() {
        register_windows();
        register_stand_ins();
        install_catalogue();
        common::dialog_vars() = {};
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"B30304", 10, 11, 9, 10.5, 100}});
    }

    F_multi2& open() {
        auto& w = static_cast<F_multi2&>(ui::show_form("F_multi2"));
        w.Timer1.set_enabled(false);
        ui::do_events();
        return w;
    }

    // A Windows path of the data folder and where it is here.
    static std::string win(const std::string& name) { return "C:\\tovek\\" + name; }
    std::string native(const std::string& name) const { return (folder.data() / name).string(); }

    void click_op(F_multi2& w, int code) { t::click(*w.palette.C_op(code)); }

    test_support::DataFolder folder;
};

bool has_text_colour(const ui::Canvas& c, int s, double to) {
    for (double y = band_top(s) + 30; y <= band_bottom(s) - 15; y += 15)
        for (double x = 0; x < to; x += 15)
            if (t::pixel(c, x, y) != ui::colors::white) return true;
    return false;
}

}  // namespace

TEST_F(RadarWindowTest, PaletteButtonsSitOnReadablePagesOfTheirArea) {
    F_multi2& w = open();
    for (const PalettePage& page : palette_pages())
        for (const PaletteButton& b : page.buttons) {
            ui::CommandButton* button = w.palette.C_op(b.code);
            ASSERT_NE(button, nullptr) << b.code;
            EXPECT_EQ(button->caption(), b.caption);
            if (b.code == kHiddenStockCodeButton) continue;
            EXPECT_GE(button->width(), 1000) << b.code;
            EXPECT_GE(button->height(), 300) << b.code;
            EXPECT_LE(button->left() + button->width(), w.palette_area.width()) << b.code;
            EXPECT_LE(button->top() + button->height(), w.palette_area.height() - 360) << b.code;
        }
    EXPECT_FALSE(w.palette.C_op(kHiddenStockCodeButton)->visible());
    EXPECT_EQ(w.palette.C_op(58)->caption(), "跌停　未鎖");
}

TEST_F(RadarWindowTest, PaletteInsertsAtTheCursorAndDrawsTheLine) {
    F_multi2& w = open();
    ASSERT_EQ(w.editor.set_program({"0340A|009"}), std::nullopt);
    click_op(w, 17);
    EXPECT_EQ(w.editor.line_toks[1], "017|0340A|009");
    EXPECT_TRUE(w.P_prg.has_focus());
    t::press_key(w.P_prg, ui::keys::end);
    answer(kTextDialog, {"50"});
    click_op(w, 25);
    EXPECT_EQ(w.editor.line_toks[1], "017|0340A|009|02550");
    t::press_key(w.P_prg, ui::keys::home);
    t::press_key(w.P_prg, ui::keys::right);
    answer(kIndicatorDialog, {"前1", "日", P{"9"}});
    click_op(w, 69);
    EXPECT_EQ(w.editor.line_toks[1], "017|0691A9|0340A|009|02550");
    EXPECT_EQ(w.editor.cur_tok, 2);
    EXPECT_EQ(w.editor.edit_texts[2], "前1_日_KD_k( 9 )");

    const std::string png = (QCoreApplication::applicationDirPath() + "/radar_palette.png").toStdString();
    ASSERT_TRUE(t::save_png(w, png));
    // The line is drawn in the text colour as far as its last token reaches, then white.
    const double end = 20 + w.P_prg.text_width(w.editor.line_rows[1][0]);
    EXPECT_TRUE(has_text_colour(w.P_prg, 1, end));
    for (double x = end + 300; x < 12000; x += 150)
        EXPECT_EQ(t::pixel(w.P_prg, x, row_text_y(1) + 90), ui::colors::white) << x;

    // A cancelled dialog and a refused answer leave the line as it was.
    const std::string before = w.editor.line_toks[1];
    answer(kIndicatorDialog, {" ", "日", P{""}});
    click_op(w, 69);
    answer(kIndicatorDialog, {" ", "日", P{"181"}});
    t::answer_next_message(ui::Button::ok);
    click_op(w, 69);
    EXPECT_EQ(w.editor.line_toks[1], before);
    EXPECT_EQ(w.editor.cur_tok, 2);
    EXPECT_EQ(t::messages().size(), 1u);
}

TEST_F(RadarWindowTest, PaletteRefusesDuringARunOverAHiddenProgramAndOnAFullLine) {
    F_multi2& w = open();
    w.T_include.set_text(win("a.sel"));
    w.editor.run_flag = -1;
    click_op(w, 0);
    click_op(w, 113);
    EXPECT_EQ(w.editor.line_toks[1], "");
    EXPECT_EQ(w.T_include.text(), win("a.sel"));
    w.editor.run_flag = 0;

    // Over a hidden program only the include-list buttons act.
    w.editor.hidden_flag = -1;
    click_op(w, 0);
    EXPECT_EQ(w.editor.line_toks[1], "");
    click_op(w, 113);
    EXPECT_EQ(w.T_include.text(), "");
    answer_list_file("");
    click_op(w, 112);
    EXPECT_EQ(w.T_include.text(), "");
    answer_list_file(win("b.stk"));
    click_op(w, 112);
    EXPECT_EQ(w.T_include.text(), win("b.stk"));
    EXPECT_EQ(common::dialog_vars().file_dlg_open, 0);
    w.editor.hidden_flag = 0;

    // A line of 200 tokens takes no more: the message comes before any dialog.
    ASSERT_EQ(w.editor.set_program({script::join_line_tokens(std::vector<std::string>(200, "000"))}), std::nullopt);
    const std::size_t dialogs = t::modal_windows().size();
    t::answer_next_message(ui::Button::ok);
    click_op(w, 25);
    ASSERT_EQ(t::messages().size(), 1u);
    EXPECT_EQ(t::messages()[0].text, too_many_tokens_message());
    EXPECT_EQ(t::modal_windows().size(), dialogs);
}

TEST_F(RadarWindowTest, FurtherFunctionsInsertFromTheirPagesAndDxFromItsOwnButton) {
    F_multi2& w = open();
    for (const int code : kHiddenButtons) EXPECT_FALSE(w.palette.C_op(code)->visible()) << code;
    EXPECT_FALSE(w.palette.C_op(kRangeRankingButton)->enabled());
    EXPECT_EQ(w.palette.C_op(F_multi2::kDxButton)->caption(), "DMI_ DX");

    // The DX button refuses during a run like every palette button.
    w.editor.run_flag = -1;
    t::click(*w.palette.C_op(F_multi2::kDxButton));
    EXPECT_EQ(w.editor.line_toks[1], "");
    EXPECT_TRUE(w.P_prg.has_focus());
    w.editor.run_flag = 0;

    w.palette.tabs.set_tab(5);
    answer("F_input24", {"2", {}, P{"1", "0", "1"}});
    click_op(w, 201);
    answer(kIndicatorDialog, {"前1", "週", P{"14"}});
    click_op(w, F_multi2::kDxButton);
    w.palette.tabs.set_tab(4);
    answer("F_input12", {"Va", "Vc", {}, "月"});
    click_op(w, 164);
    EXPECT_EQ(w.editor.line_toks[1], "2010B101|2101B14|1640Cac");
    EXPECT_EQ(w.editor.edit_texts[2], "前1_週_DMI_DX( 14 )");
    EXPECT_EQ(w.editor.cur_tok, 3);

    const std::string png = (QCoreApplication::applicationDirPath() + "/radar_palette_ranges.png").toStdString();
    ASSERT_TRUE(t::save_png(w, png));
    // The line is drawn as far as its last token reaches, then white; the
    // shown page holds the range buttons at their places.
    const double end = 20 + w.P_prg.text_width(w.editor.line_rows[1][0]);
    EXPECT_TRUE(has_text_colour(w.P_prg, 1, end));
    for (double x = end + 300; x < 12000; x += 150)
        EXPECT_EQ(t::pixel(w.P_prg, x, row_text_y(1) + 90), ui::colors::white) << x;
    const QImage shot = w.snapshot().image();
    const auto dark_pixels = [&](int code) {
        const QWidget* b = w.palette.C_op(code)->widget();
        const QRect r(b->mapTo(w.client_widget(), QPoint(0, 0)), b->size());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += qGray(shot.pixel(x, y)) < 96;
        return n;
    };
    EXPECT_TRUE(w.palette.C_op(164)->widget()->isVisible());
    EXPECT_FALSE(w.palette.C_op(201)->widget()->isVisible());
    EXPECT_GT(dark_pixels(150), 20) << "the caption of 區間最低價";
    EXPECT_GT(dark_pixels(188), 20) << "the caption of the page's last button";
    EXPECT_TRUE(t::messages().empty());
}

TEST_F(RadarWindowTest, VariableButtonsFollowTheirNames) {
    F_multi2& w = open();
    w.T_var[0]->set_text("X1");
    t::answer_next_message(ui::Button::no);
    w.T_var_LostFocus(0);
    EXPECT_EQ(w.palette.C_op(100)->caption(), "X1");
    click_op(w, 100);
    EXPECT_EQ(w.editor.edit_texts[1], "X1");
    t::answer_next_message(ui::Button::yes);
    t::click(w.C_new);
    EXPECT_EQ(w.palette.C_op(100)->caption(), "Va");
}

TEST_F(RadarWindowTest, SaveAndOpenKeepEveryLineAndOpenAsksOverChanges) {
    F_multi2& w = open();
    ASSERT_EQ(w.editor.set_program({"0340A|009|02550", "", "024U◎255"}), std::nullopt);
    answer_path(kProgramFileDialog, win("p.rda"));
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_file);
    EXPECT_EQ(t::messages().back().text, "存檔完畢!!");
    EXPECT_EQ(common::read_text_file(native("p.rda")),
              "3\r\n\"0340A\"\r\n\"009\"\r\n\"02550\"\r\n0\r\n1\r\n\"024U◎255\"\r\n");
    EXPECT_TRUE(w.C_file.enabled());
    EXPECT_FALSE(w.program_dirty());

    t::answer_next_message(ui::Button::yes);
    t::click(w.C_new);
    EXPECT_EQ(w.editor.program_lines(), P{""});
    EXPECT_EQ(w.C_refresh.caption(), kUnnamedProgram);

    answer_path(kProgramFileDialog, win("p.rda"));
    t::click(w.C_open);
    EXPECT_EQ(w.editor.program_lines(), (P{"0340A|009|02550", "", "024U◎255"}));
    EXPECT_EQ(w.C_refresh.caption(), "程  式  編  輯  區 - [C:\\tovek\\p.rda]");

    // Over a changed program, open asks first; No keeps it and shows no dialog.
    click_op(w, 0);
    ASSERT_TRUE(w.program_dirty());
    const std::size_t dialogs = t::modal_windows().size();
    t::answer_next_message(ui::Button::no);
    t::click(w.C_open);
    EXPECT_EQ(t::messages().back().text, "是否放棄目前程式?");
    EXPECT_EQ(t::modal_windows().size(), dialogs);
    EXPECT_EQ(w.editor.line_toks[1], "000|0340A|009|02550");

    // A shorter file leaves no lines of the longer program behind.
    common::write_text_file(native("one.rda"), "1\r\n\"020\"\r\n");
    t::answer_next_message(ui::Button::yes);
    answer_path(kProgramFileDialog, win("one.rda"));
    t::click(w.C_open);
    EXPECT_EQ(w.editor.program_lines(), P{"020"});
    EXPECT_EQ(w.editor.line_toks[2], "");
    EXPECT_TRUE(w.editor.line_rows[3][0].empty());
}

TEST_F(RadarWindowTest, ADamagedFileChangesNothing) {
    F_multi2& w = open();
    ASSERT_EQ(w.editor.set_program({"017|0340A"}), std::nullopt);
    w.C_refresh.set_caption("程  式  編  輯  區 - [C:\\tovek\\old.rda]");
    const std::pair<const char*, std::string> files[] = {
        {"short.rda", "2\r\n\"020\"\r\n"},         // a count without its tokens
        {"count.rda", "x\r\n\"020\"\r\n"},         // a count that is no number
        {"bar.rda", "1\r\n\"020|019\"\r\n"},       // a token that would split
        {"wide.rda", "201\r\n"},                   // more tokens than a line holds
        {"quote.rda", "1\r\n\x01\"024U◎0\"\r\n"},  // a token no save writes so
        {"missing.rda", ""},                       // no such file
    };
    for (const auto& [name, text] : files) {
        if (!text.empty()) common::write_text_file(native(name), text);
        t::answer_next_message(ui::Button::yes);  // give up the changed program
        answer_path(kProgramFileDialog, win(name));
        t::answer_next_message(ui::Button::ok);
        w.editor.line_toks[1] += "|000";  // changed since the last open
        const P before = w.editor.program_lines();
        t::click(w.C_open);
        EXPECT_EQ(w.editor.program_lines(), before) << name;
        EXPECT_EQ(t::messages().back().title, "錯誤") << name;
        EXPECT_TRUE(t::messages().back().text.starts_with("程式檔無法開啟!!")) << name;
        EXPECT_EQ(w.C_refresh.caption(), "程  式  編  輯  區 - [C:\\tovek\\old.rda]");
    }
    std::string lines;
    for (int i = 0; i < kMaxLines + 1; ++i) lines += "0\r\n";
    EXPECT_THROW(read_rda_file((common::write_text_file(native("long.rda"), lines), native("long.rda"))), RdaError);
    EXPECT_EQ(read_rda_file((common::write_text_file(native("empty.rda"), ""), native("empty.rda"))).lines, P{""});
}

// What a program file or a result file reads as saves to a file that reads
// back the same; text a save cannot write back (a double quote, a control
// character) makes the file damaged.
TEST_F(RadarWindowTest, FilesReadBackTheSameOnceSavedOrAreRefused) {
    using namespace std::string_literals;
    const P program{"017|0340A|009|02550|021", "", "024U◎0", "020"};
    write_rda_file(native("p.rda"), program);
    EXPECT_EQ(read_rda_file(native("p.rda")).lines, program);
    const P rows{"txt", "||[931224] 2330 台積電", "2330 台積電 12.5", kEndRow};
    write_records(native("r.txt"), rows);
    EXPECT_EQ(read_records(native("r.txt")), rows);

    const std::string bad_tokens[] = {
        "1\r\n\x01\"024U◎0\"\r\n"s,  // a control byte before the quote: no quoted field
        "1\r\na\"b\r\n"s,
        "1\r\n\"a\x01"
        "b\"\r\n"s,
        "1\r\n\"a\r\nb\"\r\n"s,  // a line end inside a token
        "1\r\n\"a\0b\"\r\n"s,
    };
    for (const std::string& text : bad_tokens) {
        common::write_text_file(native("bad.rda"), text);
        EXPECT_THROW(read_rda_file(native("bad.rda")), RdaError) << text;
    }
    const std::string bad_records[] = {
        "\"txt\"\r\n\"||[1130304] 2330 \0x\"\r\n"s,  // NUL inside a row
        "\"txt\"\r\n\x01\"||[1130304] 2330\"\r\n"s,
        "\"txt\"\r\nab\"c\r\n"s,
    };
    for (const std::string& text : bad_records) {
        common::write_text_file(native("bad.txt"), text);
        try {
            read_records(native("bad.txt"));
            ADD_FAILURE() << "read: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("第 2 筆資料含有控制字元或雙引號"), std::string::npos) << e.what();
        }
    }
}

// A program or a result list holding pasted text or a stock name from
// outside data saves as plain records (a control character a blank, a double
// quote an apostrophe) and opens again as that.
TEST_F(RadarWindowTest, HostileTextsSaveToFilesThatOpenAgain) {
    for (const test_support::HostileText& c : test_support::hostile_texts()) {
        write_rda_file(native("p.rda"), {"020|" + c.text + "|009", "024U◎0"});
        EXPECT_EQ(read_rda_file(native("p.rda")).lines, (P{"020|" + c.as_plain + "|009", "024U◎0"})) << c.name;
        write_records(native("r.txt"), {"txt", "||[931224] 2330 " + c.text, c.text});
        EXPECT_EQ(read_records(native("r.txt")), (P{"txt", "||[931224] 2330 " + c.as_plain, c.as_plain})) << c.name;
    }
}

TEST_F(RadarWindowTest, AHiddenProgramIsToldShownBlankAndNeitherSavedNorEdited) {
    F_multi2& w = open();
    common::write_text_file(native("h.rda"), "-2\r\n\"" + hide_token("0340A") + "\"\r\n\"" + hide_token("009") +
                                                 "\"\r\n1\r\n\"" + hide_token("024") + "\"\r\n");
    answer_path(kProgramFileDialog, win("h.rda"));
    t::answer_next_message(ui::Button::yes);
    t::click(w.C_open);
    EXPECT_EQ(t::messages().back().buttons, ui::Buttons::yes_no);
    EXPECT_EQ(w.editor.program_lines(), (P{"0340A|009", "024U◎0"}));
    EXPECT_EQ(w.editor.hidden_flag, -1);
    EXPECT_TRUE(w.L_hide.visible());
    EXPECT_FALSE(has_text_colour(w.P_prg, 1, 6000));

    const std::size_t dialogs = t::modal_windows().size();
    t::click(w.C_file);
    t::click(w.C_txt);
    click_op(w, 0);
    EXPECT_EQ(t::modal_windows().size(), dialogs);
    EXPECT_EQ(w.editor.line_toks[1], "0340A|009");

    // No to 開新檔案 keeps it hidden; Yes clears it.
    t::answer_next_message(ui::Button::no);
    t::click(w.C_new);
    EXPECT_EQ(w.editor.hidden_flag, -1);
    t::answer_next_message(ui::Button::yes);
    t::click(w.C_new);
    EXPECT_EQ(w.editor.hidden_flag, 0);
    EXPECT_FALSE(w.L_hide.visible());

    // Declined, the hidden program is not loaded.
    answer_path(kProgramFileDialog, win("h.rda"));
    t::answer_next_message(ui::Button::no);
    t::click(w.C_open);
    EXPECT_EQ(w.editor.program_lines(), P{""});
    EXPECT_EQ(w.editor.hidden_flag, 0);
}

TEST_F(RadarWindowTest, TheTextListingHoldsTheShownRows) {
    F_multi2& w = open();
    ASSERT_EQ(w.editor.set_program({"017|0340A|009|02550|021", "024U◎255", "020"}), std::nullopt);
    answer_path(kTextSaveDialog, "");
    t::click(w.C_txt);
    EXPECT_FALSE(std::filesystem::exists(native("l.txt")));
    answer_path(kTextSaveDialog, win("l.txt"));
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_txt);
    EXPECT_EQ(common::read_text_file(native("l.txt")),
              "  10　If　收盤價　>　50　Then　\r\n  20　Show [ K線上方 , ◎ ]　\r\n  30　End If　\r\n");
}

TEST(HitRows, AreReadOnTheirBrackets) {
    struct Case {
        const char* row;
        const char* date;
        const char* stock;
        const char* check;
    };
    const Case cases[] = {
        {"[931224] 2330 台積電", "931224", "2330 台積電", "931224 2330 台積電"},
        {"[1130304] 2330 台灣水泥", "1130304", "2330 台灣水泥", "1130304 2330 台灣水泥"},
        {"[931224] 2330 台灣水泥公司", "931224", "2330 台灣水泥公司", "931224 2330 台灣水泥公"},
        {"[1300101] 1101 台泥", "1300101", "1101 台泥", "1300101 1101 台泥"},
    };
    for (const Case& c : cases) {
        const auto h = parse_hit_row(c.row);
        ASSERT_TRUE(h) << c.row;
        EXPECT_EQ(h->date, c.date);
        EXPECT_EQ(h->stock, c.stock);
        EXPECT_EQ(check_record(*h), c.check);
    }
    for (const char* row : {"-------搜尋結束--------", "2330 台積電 12.5", "[abc] 2330", "[931224]", "[931224 2330"})
        EXPECT_FALSE(parse_hit_row(row)) << row;
}

namespace {

class ResultsTest : public RadarWindowTest {
protected:
    F_multi2& with_results() {
        F_multi2& w = open();
        for (const char* row : {"[931224] 2330 台積電", "2330 台積電 12.5", "[1130304] 1101 台灣水泥公司", kEndRow})
            w.List1.add_item(row);
        write_records(native("rda_ans.dat"), {"[931224] 2330 台積電", "[1130304] 1101 台灣水泥公司"});
        w.run.state().hit_count = 2;
        return w;
    }
};

}  // namespace

TEST_F(ResultsTest, SavedResultsOpenAgainWithTheirHits) {
    F_multi2& w = with_results();
    answer_path(kTextSaveDialog, win("r.txt"));
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_savetxt);
    EXPECT_EQ(read_records(native("r.txt")),
              (P{"txt", "||[931224] 2330 台積電", "2330 台積電 12.5", "||[1130304] 1101 台灣水泥公司", kEndRow}));

    t::click(w.C_cls);
    EXPECT_EQ(w.List1.list_count(), 0);
    EXPECT_EQ(w.hit_count(), 0);
    t::answer_next_message(ui::Button::yes);
    answer_path(kTextOpenDialog, win("r.txt"));
    t::click(w.C_loadtxt);
    EXPECT_EQ(w.List1.list_count(), 4);
    EXPECT_EQ(w.List1.list(0), "[931224] 2330 台積電");
    EXPECT_EQ(w.hit_count(), 2);
    EXPECT_EQ(read_records(native("rda_ans.dat")), (P{"[931224] 2330 台積電", "[1130304] 1101 台灣水泥公司"}));

    // A file of another kind is refused and the list stays.
    write_records(native("x.txt"), {"abc", "||[931224] 2330 台積電"});
    t::answer_next_message(ui::Button::yes);
    answer_path(kTextOpenDialog, win("x.txt"));
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_loadtxt);
    EXPECT_EQ(t::messages().back().text, "非正確檔案格式!!");
    EXPECT_EQ(w.List1.list_count(), 4);
}

TEST_F(ResultsTest, HitsBecomeAStockListTheChartsListAndTheBackTestersFile) {
    F_multi2& w = with_results();
    w.C_date.set_caption("931224");
    ui::test::on_modal("F_save_stock", [this](ui::Form& f) {
        EXPECT_EQ(common::dialog_vars().file_dlg_path, "1224_zadu");
        common::dialog_vars().file_dlg_path = win("h.sel");
        f.unload();
    });
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_save);
    EXPECT_EQ(common::read_stock_list(native("h.sel")), (P{"2330 台積電", "1101 台灣水泥公司"}));

    auto& stk = common::stock_list().stk_list;
    stk[3] = "9999 old";
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_exp);
    EXPECT_EQ(t::messages().back().text, "匯出完成!");
    EXPECT_EQ(stk[0], "2330 台積電");
    EXPECT_EQ(stk[2], "1101 台灣水泥公司");
    EXPECT_EQ(stk[3], "");

    t::click(w.C_cucl);
    EXPECT_EQ(read_records(native("check.inf")), (P{"931224 2330 台積電", "1130304 1101 台灣水泥公"}));
    EXPECT_NE(ui::find_form(kBackTester), nullptr);

    // Without hits nothing is written and no stale file is shown.
    ui::find_form(kBackTester)->unload();
    t::click(w.C_cls);
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_cucl);
    EXPECT_EQ(t::messages().back().text, "無任何股票!!");
    EXPECT_EQ(ui::find_form(kBackTester), nullptr);
    EXPECT_EQ(read_records(native("check.inf")).size(), 2u);
}

TEST_F(ResultsTest, ExportStopsAtItsLimit) {
    F_multi2& w = open();
    std::vector<std::string> rows;
    for (int i = 0; i < kMaxExported + 5; ++i) rows.push_back("[931224] " + std::to_string(1000 + i) + " 股");
    write_records(native("rda_ans.dat"), rows);
    w.run.state().hit_count = static_cast<int>(rows.size());
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_exp);
    auto& stk = common::stock_list().stk_list;
    EXPECT_EQ(stk[kMaxExported], std::to_string(1000 + kMaxExported - 1) + " 股");
    EXPECT_EQ(stk[kMaxExported + 1], "");
}

TEST_F(ResultsTest, ResultButtonsThatReadTheHitsRefuseDuringARun) {
    F_multi2& w = with_results();
    w.editor.run_flag = -1;
    for (ui::CommandButton* b : {&w.C_savetxt, &w.C_loadtxt, &w.C_save, &w.C_exp, &w.C_cucl}) t::click(*b);
    EXPECT_TRUE(t::messages().empty());
    EXPECT_TRUE(t::modal_windows().empty());
    EXPECT_FALSE(std::filesystem::exists(native("check.inf")));
    w.editor.run_flag = 0;
}

TEST_F(ResultsTest, RowsOpenTheQuickViewAndTheChart) {
    F_multi2& w = with_results();
    w.C_date.set_caption("1130304");
    common::dialog_vars().quick_view_on = true;
    t::choose(w.List1, 1);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "2330 台積電 12.5");
    EXPECT_EQ(common::dialog_vars().quick_view_date, "B30304");
    common::dialog_vars().quick_view_stk.clear();
    t::choose(w.List1, 0);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "");

    common::stock_list().stk_list[0] = "";
    w.List1.set_list_index(0);
    w.List1_DblClick();
    EXPECT_EQ(common::stock_list().stk_list[0], "");
    w.List1.set_list_index(1);
    w.List1_DblClick();
    EXPECT_EQ(common::stock_list().stk_list[0], "2330 台積電 12.5");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");
}

TEST_F(ResultsTest, TheVariableAreaFolds) {
    F_multi2& w = with_results();
    t::click(w.C_var);
    EXPECT_FALSE(w.P_var.visible());
    EXPECT_EQ(w.C_var.caption(), "變數定義區 ▼");
    t::click(w.C_var);
    EXPECT_TRUE(w.P_var.visible());
    EXPECT_EQ(w.C_var.caption(), "變數定義區 ▲");
}

TEST_F(ResultsTest, TextsCodePage950LacksAreNamedWithTheirFileWhenSaved) {
    F_multi2& w = with_results();
    ASSERT_EQ(w.editor.set_program({"0340A|009|02550", "024U◎台😀"}), std::nullopt);
    w.List1.add_item("[931224] 2330 台積😀");
    struct Case {
        const char* file;
        const char* dialog;
        ui::CommandButton& button;
        const char* line;  // a program is told by its own line, not the file's
    } cases[] = {
        {"p.rda", kProgramFileDialog, w.C_file, "，第 2 行）"},
        {"r.txt", kTextSaveDialog, w.C_savetxt, "行）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        answer_path(c.dialog, win(c.file));
        t::answer_next_message(ui::Button::ok);
        t::click(c.button);
        const std::string& text = t::messages().back().text;
        EXPECT_EQ(text.rfind("存檔失敗!!\n" + win(c.file) + " 中有無法存檔的字元「😀」（U+1F600，第 ", 0), 0u) << text;
        EXPECT_NE(text.find(std::string(c.line) + "!!\n請刪除或改用其他字元後再存檔。"), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(native(c.file)));
    }
}
