#include "strategy/platform/platform_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>

#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "data/exchange/sources.h"
#include "strategy/editor/dialogs/f_ans6.h"
#include "strategy/editor/dialogs/windows.h"
#include "strategy/program/token.h"
#include "support/data_folder.h"
#include "support/shown_words.h"
#include "ui/main_frame.h"
#include "ui_support/harness.h"

using namespace strategy::platform;
namespace t = ui::test;

namespace {

class PlatformWindowTest : public t::WindowTest {
protected:
    test_support::DataFolder folder;
    // The data server is the folder's data source, so that no run reaches
    // the exchange's service; the tests of the live quotes set it back.
    PlatformWindowTest() {
        register_windows();
        set_source(data::exchange::DataSource::server);
    }
    static void set_source(data::exchange::DataSource source, const std::string& mis = {}) {
        data::exchange::Sources s = data::exchange::default_sources();
        s.source = source;
        if (!mis.empty()) s.mis = mis;
        data::exchange::write_sources(db::folders().native_data, s);
    }

    Multi6Platform& open(std::optional<ui::Button> answer = std::nullopt) {
        if (answer) ui::test::answer_next_message(*answer);
        else Multi6Platform::request_quiet_start();
        auto& w = static_cast<Multi6Platform&>(ui::show_form("F_multi6"));
        w.Timer1.set_enabled(false);
        EXPECT_FALSE(w.C_exec.enabled());
        w.Timer3.tick();
        return w;
    }
};

TEST_F(PlatformWindowTest, QuietStartAsksNothingAndShowsTheRunRow) {
    Multi6Platform& w = open();
    EXPECT_TRUE(ui::test::messages().empty());
    EXPECT_EQ(w.m6_open, -1);
    EXPECT_EQ(w.engine.universe.all_stocks_on, -1);
    EXPECT_EQ(w.engine.no_history, -1);
    EXPECT_TRUE(w.C_exec.enabled());
    // The run row stands under the program area, inside the window.
    EXPECT_GE(w.client_height(), w.C_exec.top() + w.C_exec.height());
    EXPECT_GE(w.C_exec.top(), w.C_del.top() + w.C_del.height());
    EXPECT_EQ(w.Cb_fcs[0]->list_count(), 7);
    EXPECT_EQ(w.Cb_fc2s[5]->list_count(), 36);
    EXPECT_EQ(w.Cb_fcs[0]->text(), "最高價");
    EXPECT_EQ(w.Cb_fcs[5]->text(), "成交量");
    // The column definitions and the options below them fit their area.
    EXPECT_LE(w.Chk_arg.top() + w.Chk_arg.height(), w.Pic_1.height());
    EXPECT_LE(w.Pic_1.top() + w.Pic_1.height(), w.C_save.top());
    EXPECT_TRUE(t::save_png(w, (QCoreApplication::applicationDirPath() + "/strategy_platform.png").toStdString()));
}

TEST_F(PlatformWindowTest, TheHistoryQuestionChoosesTheUniverse) {
    struct Case {
        ui::Button answer;
        int all_stocks, no_history;
    };
    for (const Case& c : {Case{ui::Button::yes, -1, 0}, Case{ui::Button::no, 0, 0}, Case{ui::Button::cancel, -1, -1}}) {
        Multi6Platform& w = open(c.answer);
        ASSERT_FALSE(ui::test::messages().empty());
        EXPECT_EQ(ui::test::messages().back().title, "載入股票歷史K線");
        EXPECT_EQ(w.engine.universe.all_stocks_on, c.all_stocks);
        EXPECT_EQ(w.engine.no_history, c.no_history);
        ui::unload_form("F_multi6");
    }
}

// The interval box stands between the caption's words and its 秒: with the
// box away, no ink of the caption lies where the box stood.
TEST_F(PlatformWindowTest, TheIntervalBoxCoversNoTextOfItsCaption) {
    Multi6Platform& w = open();
    w.C_ans_Click();
    w.T_sec.set_visible(false);
    ui::do_events();
    const QImage shot = w.snapshot().image();
    QWidget* box = w.T_sec.widget();
    const QRect at(box->mapTo(w.client_widget(), QPoint(0, 0)), box->size());
    int ink = 0;  // dark text on the light area
    for (int y = at.top(); y <= at.bottom(); ++y)
        for (int x = at.left(); x <= at.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) ++ink;
    EXPECT_EQ(ink, 0) << "box " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    EXPECT_GT(at.width(), 12);  // room for a few digits
    ui::unload_form("F_multi6");
}

TEST_F(PlatformWindowTest, OptionsAreSavedOnCloseAndRestoredButTheFloatingWindow) {
    {
        Multi6Platform& w = open();
        w.Chk_hide.set_value(1);
        w.Chk_float.set_value(1);
        w.T_sec.set_text("12");
        ASSERT_TRUE(ui::unload_form("F_multi6"));
        EXPECT_EQ(w.m6_open, 0);
    }
    const std::string file = folder.file("multi6.inf").string();
    const std::string text = common::read_text_file(file);
    EXPECT_EQ(text.substr(0, 7), "1\r\n12\r\n");

    Multi6Platform& w = open();
    EXPECT_TRUE(w.Chk_hide.checked());
    EXPECT_FALSE(w.Chk_float.checked());
    EXPECT_EQ(w.T_sec.text(), "12");
    EXPECT_EQ(w.List1.back_color(), ui::colors::black);
    ui::unload_form("F_multi6");

    // Without the two colour lines the defaults apply.
    std::string cut = text.substr(0, text.rfind("\r\n", text.size() - 3) + 2);
    cut = cut.substr(0, cut.rfind("\r\n", cut.size() - 3) + 2);
    common::write_text_file(file, cut);
    Multi6Platform& again = open();
    EXPECT_EQ(again.C_fore.back_color(), strategy::kDefaultPrgTextColor);
    EXPECT_EQ(again.P_prg.back_color(), strategy::kDefaultPrgBackColor);
}

TEST_F(PlatformWindowTest, ScanListFromTheNamedFile) {
    Multi6Platform& w = open();
    fill_list({"2330", "2317"}, ListKind::first, w.engine.universe);
    common::write_stock_list(folder.file("mine.sel").string(), {"2317 鴻海"});
    w.T_include.set_text("mine.sel");
    w.load_include_list();
    EXPECT_EQ(w.engine.universe.include_flags[1], 0);
    EXPECT_EQ(w.engine.universe.include_flags[2], -1);
    EXPECT_TRUE(w.C_exec.enabled());

    ui::test::answer_next_message(ui::Button::ok);
    w.T_include.set_text("gone.sel");
    w.load_include_list();
    EXPECT_EQ(ui::test::messages().back().text, "查無此檔案!!");
    EXPECT_EQ(w.engine.universe.include_flags[2], 0);
    EXPECT_EQ(w.L_msg.caption(), "");
}

// A program from its lines of tokens.
strategy::Program program_of(const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::string> joined;
    for (const auto& l : lines) joined.push_back(strategy::join_line_tokens(l));
    return strategy::Program(joined);
}

// Va = Va + 1, then "If Va = n Then" lines.
std::vector<std::string> when_va(const char* n) { return {"017", "100", "008", std::string("025") + n, "021"}; }

// Three stocks in the universe whose newest close is 20, 10 and 20.
void fill_universe(Multi6Platform& w) {
    fill_list({"2330", "2317", "0050"}, ListKind::first, w.engine.universe);
    for (int p = 1; p <= 3; ++p) {
        w.engine.universe.include_flags[static_cast<std::size_t>(p)] = -1;
        const float close = p == 2 ? 10.0f : 20.0f;
        w.engine.store.rows[static_cast<std::size_t>(p)].day.append({1130301, 0, 10, 10, 10, 10, 0, 100});
        w.engine.store.rows[static_cast<std::size_t>(p)].day.append(
            {1130304, 0, 10, close, 10, close, close - 10, 300});
    }
}

// The back-test of 2330 from the start date, as the area runs it.
void back_test(Multi6Platform& w, const char* start) {
    w.C_dte1.set_caption(start);
    w.engine.run_bar_count = 0;
    w.engine.run_period = 8;
    w.scan_signal("2330");
}

// Whether the picture holds a pixel of exactly that colour inside a control
// (twips of its container, here of the window or of P_perm; 15 to a pixel at
// 96 dots an inch), or within rows top..top + height of it.
bool has_colour(const QImage& img, const ui::Control* container, const ui::Control& c, ui::Color colour, double top = 0,
                double height = -1) {
    const double left = container ? container->left() : 0, above = container ? container->top() : 0;
    const int x0 = static_cast<int>((left + c.left()) / 15), y0 = static_cast<int>((above + c.top() + top) / 15);
    const int x1 = x0 + static_cast<int>(c.width() / 15);
    const int y1 = y0 + static_cast<int>((height < 0 ? c.height() : height) / 15);
    const QColor want(ui::red_of(colour), ui::green_of(colour), ui::blue_of(colour));
    for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x)
            if (img.pixelColor(x, y) == want) return true;
    return false;
}

TEST_F(PlatformWindowTest, BackTestFillsTheGridFiguresAndMessageLine) {
    Multi6Platform& w = open();
    ui::test::click(w.C_perm);
    // Six day rows from 1070604, close 10 + r; long 2 on the second bar,
    // an exit of 3 refused on the fifth, the 2 sold on the sixth (+4 a share).
    fill_list({"2330"}, ListKind::first, w.engine.universe);
    const int dates[] = {1070604, 1070605, 1070606, 1070607, 1070608, 1070611};
    for (int r = 0; r < 6; ++r) {
        const float c = 10.0f + static_cast<float>(r);
        w.engine.store.rows[1].day.append({dates[r], 0, c, c + 1, c - 1, c, 0, 100});
    }
    w.state.program = program_of({{"100", "008", "100", "000", "0251"},
                                  when_va("2"),
                                  {"2501.多單建倉/2/收盤價/進"},
                                  {"020"},
                                  when_va("5"),
                                  {"2503.多單平倉/3/收盤價/"},
                                  {"020"},
                                  when_va("6"),
                                  {"2503.多單平倉/2/收盤價/出"},
                                  {"020"}});
    back_test(w, "1070605");

    ASSERT_EQ(w.MSF1.rows(), 2);
    EXPECT_EQ(t::cell(w.MSF1, 0, 6), "獲利");
    EXPECT_EQ(t::cell(w.MSF1, 1, 0), "多單");
    EXPECT_EQ(t::cell(w.MSF1, 1, 1), "1070605");
    EXPECT_EQ(t::cell(w.MSF1, 1, 4), "1070611");
    EXPECT_EQ(t::cell(w.MSF1, 1, 6), "8000");
    EXPECT_EQ(w.L_con[0]->caption(), "8000");
    EXPECT_EQ(w.L_con[8]->caption(), "100.00%");
    EXPECT_TRUE(w.L_err.visible());
    EXPECT_EQ(w.L_err.caption(), "1070608 0多單平倉3口有誤，因部位僅有2口多單!!");
    EXPECT_TRUE(w.C_output.visible());

    const std::string path = (QCoreApplication::applicationDirPath() + "/strategy_back_test.png").toStdString();
    ASSERT_TRUE(t::save_png(w, path));
    const QImage img(QString::fromStdString(path));
    EXPECT_TRUE(has_colour(img, &w.P_perm, *w.L_con[0], ui::RGB(255, 0, 0)));  // net profit in red
    EXPECT_TRUE(has_colour(img, &w.P_perm, *w.L_con[2], ui::RGB(0, 128, 0)));  // gross loss in green
    EXPECT_FALSE(has_colour(img, &w.P_perm, *w.L_con[2], ui::RGB(255, 0, 0)));
    EXPECT_TRUE(has_colour(img, &w.P_perm, w.L_err, ui::RGB(255, 0, 0)));

    // A second back-test clears the message line and the grid.
    w.state.program = strategy::Program(std::vector<std::string>{strategy::join_line_tokens({"100", "008", "0251"})});
    w.engine.run_bar_count = 0;
    w.scan_signal("2330");
    EXPECT_EQ(w.MSF1.rows(), 1);
    EXPECT_FALSE(w.L_err.visible());
    EXPECT_EQ(w.L_con[8]->caption(), "0.00%");

    // 開始回測 refuses a three-digit code and a reversed range.
    for (const auto& [code, start, message] :
         {std::tuple{"000", "1070101", "沒有輸入股票代號!"}, std::tuple{"2330", "1070626", "回測範圍錯誤!"}}) {
        ui::test::answer_next_message(ui::Button::ok);
        w.T_stk.set_text(code);
        w.C_dte1.set_caption(start);
        ui::test::click(w.C_start);
        EXPECT_EQ(ui::test::messages().back().text, message);
    }
}

TEST_F(PlatformWindowTest, ScanCycleFillsTheResultListAndTheFloatingWindow) {
    Multi6Platform& w = open();
    strategy::dialogs::register_parameter_dialogs();
    fill_universe(w);
    w.engine.universe.universe_names[1] = "台積電";
    w.engine.universe.universe_names[2] = "鴻海";
    w.engine.universe.universe_names[3] = "元大50";
    // If close > 15: Show.
    w.state.program = program_of({{"017", "0340L", "009", "02515", "021"}, {"024UO255"}, {"020"}});
    w.Chk_hide.set_value(1);
    ui::show_form("F_ans6");
    w.Chk_float.set_value(1);  // ticking the option closes an open F_ans6
    EXPECT_FALSE(ui::is_form_loaded("F_ans6"));
    app::shell().pan_command.clear();

    // The first cycle finds the window closed and asks the chart window to open it.
    t::click(w.C_exec);
    ASSERT_EQ(w.List1.list_count(), 2);
    EXPECT_EQ(w.List1.list(0), "2330 台積電  ★★★");
    EXPECT_EQ(w.C_exec.caption(), "開 始 搜 尋");
    EXPECT_EQ(w.L_msg.caption(), "掃描完成");
    EXPECT_EQ(app::shell().pan_command, "show_ans6");

    const std::string path = (QCoreApplication::applicationDirPath() + "/strategy_scan.png").toStdString();
    ASSERT_TRUE(t::save_png(w, path));
    const QImage img(QString::fromStdString(path));
    // White text on the black list: in its first row, not in its fourth.
    EXPECT_TRUE(has_colour(img, nullptr, w.List1, ui::colors::white, 30, 180));
    EXPECT_FALSE(has_colour(img, nullptr, w.List1, ui::colors::white, 750, 180));
    EXPECT_TRUE(has_colour(img, nullptr, w.List1, ui::colors::black, 750, 180));

    // Opened (as the chart window does), F_ans6 names its columns after the
    // display fields; the next cycle writes its rows into it.
    auto& ans6 = static_cast<strategy::F_ans6&>(ui::show_form("F_ans6"));
    ans6.Timer1.tick();
    EXPECT_EQ(t::cell(ans6.MSF1, 0, 1), "最高價");
    EXPECT_EQ(t::cell(ans6.MSF1, 0, 6), "成交量");
    app::shell().pan_command.clear();
    t::click(w.C_exec);
    EXPECT_EQ(app::shell().pan_command, "");
    ASSERT_EQ(ans6.MSF1.rows(), 3);
    const ui::Color red = ui::RGB(255, 0, 0), green = ui::RGB(0, 255, 0), white = ui::RGB(255, 255, 255);
    const std::pair<std::string, ui::Color> row1[] = {{"20", white}, {"10", green}, {"20", white},
                                                      {"10", red},   {"100%", red}, {"300", white}};
    EXPECT_EQ(t::cell(ans6.MSF1, 1, 0), "2330 台積電");
    EXPECT_EQ(ans6.MSF1.cell_back_color(1, 0), red);  // a new run's hits are all new
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(t::cell(ans6.MSF1, 1, c), row1[c - 1].first) << c;
        EXPECT_EQ(ans6.MSF1.cell_fore_color(1, c), row1[c - 1].second) << c;
    }
    EXPECT_EQ(t::cell(ans6.MSF1, 2, 0), "0050 元大50");

    // A click on a stock's row shows it in the chart; the header and a code
    // outside 1101..9998 change nothing.
    common::stock_list().stk_list[0] = "";
    for (int row : {0, 2}) {
        t::click_cell(ans6.MSF1, row, 0);
        EXPECT_EQ(app::shell().pan_command, "") << row;
        EXPECT_EQ(common::stock_list().stk_list[0], "") << row;
    }
    t::click_cell(ans6.MSF1, 1, 3);
    EXPECT_EQ(common::stock_list().stk_list[0], "2330 台積電");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");

    // So does a double-click on the result list.
    app::shell().pan_command.clear();
    common::stock_list().stk_list[0] = "";
    t::choose(w.List1, 0);
    w.List1_DblClick();
    EXPECT_EQ(common::stock_list().stk_list[0], "2330 台積電");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");

    // 清除 empties the list; 匯出 then has nothing to copy.
    t::click(w.C_cls);
    EXPECT_EQ(w.List1.list_count(), 0);
    ui::test::answer_next_message(ui::Button::ok);
    t::click(w.C_exp);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");

    // Unloaded, the platform no longer answers F_ans6.
    ASSERT_TRUE(ui::unload_form("F_multi6"));
    EXPECT_FALSE(strategy::ans6_link().float6);
    EXPECT_FALSE(strategy::ans6_link().display_fields);
}

// A stock looked up in a store that is no database and a trade list that
// cannot replace what stands in its place are told in the program's words.
TEST_F(PlatformWindowTest, AFailingStoreOrFileIsToldInTheProgramsWords) {
    Multi6Platform& w = open();
    test_support::make_no_database(folder.file("comb.fan"));
    std::filesystem::create_directories(folder.file("performance.csv"));
    const struct {
        const char* name;
        std::function<void()> act;
        const char* told;
    } steps[] = {
        {"stock box",
         [&] {
             w.T_stk.set_text("2330");
             w.C_stk_ok_Click();
         },
         "資料庫 C:\\tovek\\comb.fan 無法開啟：檔案不是資料庫"},
        {"trade list", [&] { w.C_output_Click(); }, "無法取代檔案（同名的資料夾已存在）: C:\\tovek\\performance.csv"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        t::answer_next_message(ui::Button::ok);
        step.act();
        const std::string& text = t::messages().back().text;
        EXPECT_NE(text.find(step.told), std::string::npos) << text;
        EXPECT_EQ(test_support::foreign_words_in(text, folder.root()), "") << text;
    }
}

TEST_F(PlatformWindowTest, ClosingTheWindowReleasesItsBarsUnlessARunStillReadsThem) {
    const auto store_empty = [](const Multi6Platform& w) {
        return std::all_of(w.engine.store.rows.begin(), w.engine.store.rows.end(),
                           [](const auto& r) { return r.day.empty() && r.chips.empty() && r.five.empty(); });
    };
    {
        Multi6Platform& w = open();
        fill_universe(w);
        ASSERT_FALSE(store_empty(w));
        ASSERT_TRUE(ui::unload_form("F_multi6"));
        EXPECT_TRUE(store_empty(w));
        EXPECT_EQ(w.engine.store.rows.size(), static_cast<std::size_t>(kMaxPositions + 2));
    }
    // Closed while its back-test runs (the run lets window events run), the
    // window keeps the bars the run reads.
    Multi6Platform& w = open();
    fill_universe(w);
    w.state.run_flag = -1;
    ASSERT_TRUE(ui::unload_form("F_multi6"));
    EXPECT_FALSE(store_empty(w));
    EXPECT_EQ(w.engine.store.rows[2].day.close.back(), 10.0f);
    w.state.run_flag = 0;
}

TEST_F(PlatformWindowTest, ARunStartsOnlyAfterTheProgramsChecks) {
    Multi6Platform& w = open();
    fill_universe(w);
    // If ( 日_收盤價 > 0 Then: the bracket is never closed.
    w.state.program = program_of({{"017", "006", "0340L", "009", "0250", "021"}, {"024UO255"}, {"020"}});
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_exec);
    ASSERT_EQ(t::messages().size(), 1u);
    EXPECT_EQ(t::messages()[0].title, "語法錯誤");
    EXPECT_EQ(w.List1.list_count(), 0);
    EXPECT_NE(w.L_msg.caption(), "掃描完成");
    EXPECT_EQ(w.state.run_flag, 0);

    // The back-test refuses it too, before it loads anything.
    w.T_stk.set_text("2330");
    w.C_dte1.set_caption("1130301");
    w.C_dte2.set_caption("1130304");
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_start);
    EXPECT_EQ(t::messages().size(), 2u);
    EXPECT_EQ(w.MSF1.rows(), 1);

    // A hidden program with an outside action asks first; No runs nothing.
    w.state.program = program_of({{"017", "0340L", "009", "02515", "021"}, {"129gone.txt"}, {"024UO255"}, {"020"}});
    w.state.prg_hidden = -1;
    t::answer_next_message(ui::Button::no);
    t::click(w.C_exec);
    ASSERT_EQ(t::messages().size(), 3u);
    EXPECT_EQ(t::messages()[2].buttons, ui::Buttons::yes_no);
    EXPECT_EQ(w.List1.list_count(), 0);
    t::answer_next_message(ui::Button::no);
    w.scan_signal("2330");
    EXPECT_EQ(t::messages().size(), 4u);
    EXPECT_EQ(w.engine.run_done, 0);

    // Yes lets it run.
    t::answer_next_message(ui::Button::yes);
    t::click(w.C_exec);
    EXPECT_EQ(w.List1.list_count(), 2);
    EXPECT_EQ(w.L_msg.caption(), "掃描完成");
}

TEST_F(PlatformWindowTest, AnEmptyUniverseSaysWhyInsteadOfScanning) {
    Multi6Platform& w = open();  // no list files and no quote server
    EXPECT_EQ(w.engine.universe.universe_count, 0);
    EXPECT_EQ(w.L_msg.caption(), kListDownloadFailed);
    w.state.program = program_of({{"017", "0340L", "009", "02515", "021"}, {"024UO255"}, {"020"}});
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_exec);
    ASSERT_EQ(t::messages().size(), 1u);
    EXPECT_EQ(t::messages()[0].text, kEmptyUniverseMessage);
    EXPECT_NE(w.L_msg.caption(), "掃描完成");
    EXPECT_EQ(w.C_exec.caption(), "開始搜尋");
}

class TestFrame : public ui::MainFrame {
public:
    TestFrame() : ui::MainFrame("F_test_frame") {}
};

class SmallDocument : public ui::Form {
public:
    SmallDocument() : ui::Form("F_small_doc", ui::FormKind::document) { set_client_size(6000, 4500); }
};

// In a frame 1600 pixels wide, beside another window, the whole window lies
// inside the frame's client area: when it opens and when it comes back from
// maximized.
TEST_F(PlatformWindowTest, TheWindowOpensAndComesBackWholeInsideTheFrame) {
    if (!ui::is_form_registered("F_test_frame")) ui::register_form<TestFrame>("F_test_frame");
    if (!ui::is_form_registered("F_small_doc")) ui::register_form<SmallDocument>("F_small_doc");
    auto& frame = static_cast<TestFrame&>(ui::show_form("F_test_frame"));
    frame.window_widget()->resize(1600, 1000);
    ui::do_events();
    ui::show_form("F_small_doc");
    ui::do_events();
    Multi6Platform& w = open();
    ui::do_events();
    ASSERT_NE(w.mdi_window(), nullptr);
    const QRect area = frame.mdi_area()->viewport()->rect();
    ASSERT_GE(area.width(), 1500);
    const auto inside = [&] {
        const QRect g = w.mdi_window()->geometry();
        return area.contains(g) ? testing::AssertionSuccess()
                                : testing::AssertionFailure()
                                      << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << " in "
                                      << area.width() << "x" << area.height();
    };
    EXPECT_EQ(w.window_state(), ui::WindowState::normal);
    EXPECT_TRUE(inside());
    EXPECT_NEAR(w.client_width(), 19140, 15);  // nothing of it cut

    // Opened maximized (beside a maximized window, the history question
    // answered 是), then brought back by the frame's restore: the window
    // behind stays as it stood.
    w.unload();
    ui::do_events();
    ui::Form& behind = *ui::find_form("F_small_doc");
    behind.set_window_state(ui::WindowState::maximized);
    ui::do_events();
    Multi6Platform& again = open(ui::Button::yes);
    ui::do_events();
    EXPECT_EQ(again.window_state(), ui::WindowState::maximized);
    const QRect behind_at = behind.mdi_window()->geometry();
    const ui::WindowState behind_state = behind.window_state();
    again.mdi_window()->showNormal();
    ui::do_events();
    EXPECT_EQ(behind.mdi_window()->geometry(), behind_at);
    EXPECT_EQ(behind.window_state(), behind_state);
    EXPECT_EQ(again.window_state(), ui::WindowState::normal);
    EXPECT_TRUE(area.contains(again.mdi_window()->geometry()))
        << again.mdi_window()->geometry().x() << " " << again.mdi_window()->geometry().width();
    EXPECT_NEAR(again.client_width(), 19140, 15);  // not the size it had before it was laid out
    EXPECT_NEAR(again.client_height(), 11700, 15);
}

TEST_F(PlatformWindowTest, AScanListThatLeavesNoStockSaysWhyInsteadOfScanning) {
    Multi6Platform& w = open();
    fill_universe(w);
    w.state.program = program_of({{"017", "0340L", "009", "02515", "021"}, {"024UO255"}, {"020"}});
    common::write_stock_list(folder.file("other.sel").string(), {"9999 別檔"});
    struct Case {
        std::string list;
        std::vector<std::string> shared;
    } cases[] = {
        {kSharedListName, {}},                       // an empty 暫存區
        {kSharedListName, {"1101 台泥", "9999 x"}},  // none of its codes in the universe
        {"other.sel", {}},                           // a list file likewise
    };
    for (const Case& c : cases) {
        common::stock_list().set_entries(c.shared);
        w.T_include.set_text(c.list);
        t::answer_next_message(ui::Button::ok);
        t::click(w.C_exec);
        ASSERT_EQ(t::messages().size(), 1u) << c.list;
        EXPECT_EQ(t::messages()[0].text, empty_scan_list_message(c.list) + "!!");
        EXPECT_EQ(t::messages()[0].title, "注意");
        EXPECT_NE(w.L_msg.caption(), "掃描完成");
        EXPECT_EQ(w.state.run_flag, 0);
        t::reset();
    }
    // A list with a stock of the universe scans it.
    common::stock_list().set_entries({"2330 台積電"});
    w.T_include.set_text(kSharedListName);
    t::click(w.C_exec);
    EXPECT_TRUE(t::messages().empty());
    EXPECT_EQ(w.L_msg.caption(), "掃描完成");
    EXPECT_EQ(w.List1.list_count(), 1);
    common::stock_list().set_entries({});
}

TEST_F(PlatformWindowTest, ABackTestFromBeforeTheDataTradesFromTheFirstBar) {
    Multi6Platform& w = open();
    fill_list({"2330"}, ListKind::first, w.engine.universe);
    const int dates[] = {1070604, 1070605, 1070606, 1070607};
    for (int r = 0; r < 4; ++r) {
        const float c = 10.0f + static_cast<float>(r);
        w.engine.store.rows[1].day.append({dates[r], 0, c, c + 1, c - 1, c, 0, 100});
    }
    // Va = Va + 1; If Va = 1 Then long 1 lot; If Va = 4 Then sell it.
    w.state.program = program_of({{"100", "008", "100", "000", "0251"},
                                  when_va("1"),
                                  {"2501.多單建倉/1/收盤價/進"},
                                  {"020"},
                                  when_va("4"),
                                  {"2503.多單平倉/1/收盤價/出"},
                                  {"020"}});
    back_test(w, "1060101");
    ASSERT_EQ(w.MSF1.rows(), 2);
    EXPECT_EQ(t::cell(w.MSF1, 1, 1), "1070604");
    EXPECT_EQ(t::cell(w.MSF1, 1, 4), "1070607");
    EXPECT_EQ(w.L_con[5]->caption(), "1");
    EXPECT_EQ(w.L_msg.caption(), "回測起始日早於資料，自第一根K線 1070604 起回測");
    EXPECT_FALSE(w.L_err.visible());

    // An error the run cannot get past is told, not shown as an empty success.
    w.state.program = program_of({{"100", "008", "0251", "004", "0250"}});
    back_test(w, "1070605");
    EXPECT_EQ(w.L_msg.caption(), "");
    EXPECT_TRUE(w.L_err.visible());
    EXPECT_TRUE(w.L_err.caption().starts_with("執行錯誤，回測中止")) << w.L_err.caption();
}

// The stock-list file dialog of the main window, answering with a path in drive form.
class SaveStockStub : public ui::Form {
public:
    SaveStockStub() : ui::Form("F_save_stock") {}
};

TEST_F(PlatformWindowTest, SavedHitsLandInTheDataFolder) {
    if (!ui::is_form_registered("F_save_stock")) ui::register_form<SaveStockStub>("F_save_stock");
    Multi6Platform& w = open();
    w.scan.hit_texts = {"2330 台積電  ", "2317 鴻海"};
    w.engine.hit_count = 2;
    t::on_modal("F_save_stock", [](ui::Form& f) {
        common::dialog_vars().file_dlg_path = "C:\\tovek\\1218_即時搜尋.sel";
        f.unload();
    });
    t::answer_next_message(ui::Button::ok);
    t::click(w.C_save);
    EXPECT_EQ(t::messages().back().text, "存檔完畢");
    const auto saved = common::read_stock_list(folder.file("1218_即時搜尋.sel").string());
    EXPECT_EQ(saved, (std::vector<std::string>{"2330 台積電", "2317 鴻海"}));
}

TEST_F(PlatformWindowTest, TheBackTestAreaNamesItsFieldsAndPresetsItsRangeInsideTheData) {
    folder.add_stock("2330", "台積電");
    std::vector<test_support::day_bar> bars;
    for (const std::string& key : test_support::weekday_keys({2024, 1, 2}, 300))
        bars.push_back({key, 10, 11, 9, 10, 100});
    folder.add_day_bars("2330", bars);
    common::stock_list().stk_list[0] = "2330  台積電";
    Multi6Platform& w = open();
    t::click(w.C_perm);
    EXPECT_EQ(w.L_range.caption(), "回測範圍");
    EXPECT_EQ(w.L_tilde.caption(), "~");
    EXPECT_EQ(w.L_code.caption(), "股票代號");
    EXPECT_EQ(w.C_stk_ok.caption(), "+");
    const double first = *common::date_number_from_key(bars.front().date);
    const double last = *common::date_number_from_key(bars.back().date);
    EXPECT_EQ(common::val(w.C_dte2.caption()), last);
    EXPECT_GT(common::val(w.C_dte1.caption()), first);
    EXPECT_LT(common::val(w.C_dte1.caption()), last);
    common::stock_list().stk_list[0].clear();
}

TEST_F(PlatformWindowTest, TheRangeButtonsOpenThePickerAtTheDayTheyShow) {
    if (!ui::is_form_registered("F_monview")) ui::register_form<app::F_monview>("F_monview");
    Multi6Platform& w = open();
    t::click(w.C_perm);
    std::chrono::year_month_day shown{};
    const auto pick = [&shown](const char* day) {
        t::on_modal("F_monview", [&shown, day](ui::Form& m) {
            shown = static_cast<app::F_monview&>(m).MV1.value();
            common::dialog_vars().picked_date = day;
            m.unload();
        });
    };
    w.C_dte1.set_caption("1120815");
    pick("1120901");
    t::click(w.C_dte1);
    EXPECT_EQ(shown, std::chrono::year{2023} / 8 / 15);
    EXPECT_EQ(w.C_dte1.caption(), "1120901");
    w.C_dte2.set_caption("991231");
    pick("1000103");
    t::click(w.C_dte2);
    EXPECT_EQ(shown, std::chrono::year{2010} / 12 / 31);
    EXPECT_EQ(w.C_dte2.caption(), "1000103");
}

TEST_F(PlatformWindowTest, ColumnTitlesOfTheUsersOwnEnableTheVariableBox) {
    Multi6Platform& w = open();
    w.Cb_fcs[2]->set_text("我的指標");
    EXPECT_TRUE(w.Cb_fc2s[2]->enabled());
    w.Cb_fc2s[2]->set_text("S2$");
    w.Cb_fcs[2]->set_text("收盤價");
    EXPECT_FALSE(w.Cb_fc2s[2]->enabled());
    w.Cb_fcs[4]->set_text("訊號");
    w.Cb_fc2s[4]->set_text("Vk");
    ASSERT_TRUE(ui::unload_form("F_multi6"));
    Multi6Platform& again = open();
    EXPECT_EQ(again.Cb_fcs[4]->text(), "訊號");
    EXPECT_TRUE(again.Cb_fc2s[4]->enabled());
    EXPECT_EQ(again.Cb_fc2s[4]->text(), "Vk");
    EXPECT_EQ(again.Cb_fcs[2]->text(), "收盤價");
}

}  // namespace

namespace {

// The buttons of a window that cannot be brought into its client's view by
// scrolling (all of them when the client cannot scroll), by caption.
std::vector<std::string> unreachable_buttons(ui::Form& w) {
    auto* scroller = w.window_widget()->findChild<QScrollArea*>("client_scroller");
    QWidget* view = scroller ? scroller->viewport() : w.client_widget();
    std::vector<std::string> out;
    for (QPushButton* b : w.client_widget()->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(w.client_widget())) continue;
        if (scroller) scroller->ensureWidgetVisible(b, 0, 0);
        const QRect at(b->mapTo(view, QPoint(0, 0)), b->size());
        if (!view->rect().contains(at)) out.push_back(b->text().toStdString());
    }
    return out;
}

}  // namespace

// On a laptop's screen (1366 × 768) the frame's document area, below its
// title, menu and toolbar, is lower than the window: maximized or restored,
// the window keeps its designed client and shows a scroll bar, and every
// button (開始搜尋 and the run row, the editor's rows) can be scrolled to.
TEST_F(PlatformWindowTest, OnALaptopScreenEveryButtonIsReachedByScrolling) {
    if (!ui::is_form_registered("F_test_frame")) ui::register_form<TestFrame>("F_test_frame");
    auto& frame = static_cast<TestFrame&>(ui::show_form("F_test_frame"));
    frame.window_widget()->resize(1366, 640);
    ui::do_events();
    const QRect area = frame.mdi_area()->viewport()->rect();
    ASSERT_LT(area.height(), ui::twips_to_pixels(11700));
    EXPECT_EQ(frame.mdi_area()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    Multi6Platform& w = open();
    ui::do_events();
    for (const bool maximized : {true, false}) {
        SCOPED_TRACE(maximized ? "maximized" : "restored");
        if (maximized) w.mdi_window()->showMaximized();
        else w.mdi_window()->showNormal();
        ui::do_events();
        EXPECT_TRUE(area.contains(w.mdi_window()->geometry()));
        EXPECT_GE(w.client_width(), 19140 - 15);
        EXPECT_NEAR(w.client_height(), 11700, 15);
        auto* scroller = w.window_widget()->findChild<QScrollArea*>("client_scroller");
        ASSERT_NE(scroller, nullptr);
        EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
        EXPECT_EQ(unreachable_buttons(w), std::vector<std::string>{});
    }
}
