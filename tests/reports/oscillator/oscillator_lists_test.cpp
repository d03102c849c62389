// The oscillator signal lists: what each list takes from wisescan, the
// cells of a row, the member descriptions, and the window on a small day.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "reports/frame/f_rep_date_query.h"
#include "reports/frame/f_report.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/report_run.h"
#include "reports/oscillator/oscillator_lists.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using namespace palette;
using ui::test::cell;

constexpr const char* kDay = "B31220";

// One stock's day: its stkname row (market 0 for none), its quote (none
// when `quoted` is false) and its wisescan row.
struct StockDay {
    std::string code;
    int market = 1;
    bool quoted = true;
    double close = 10, diff = 0, qty = 1000;
    std::string ud{};
    db::Fields marks;
    std::string date = kDay;
};

void add(test_support::DataFolder& f, const StockDay& s) {
    if (s.market)
        f.insert(db::Database::comb, "stkname",
                 {{"stk_no", s.code}, {"stk_name", " 股" + s.code + " "}, {"market", s.market}});
    if (s.quoted)
        f.insert(db::Database::comb, "alldata",
                 {{"stk_no", s.code},
                  {"stk_date", s.date},
                  {"stk_c", s.close},
                  {"stk_diff", s.diff},
                  {"stk_qty", s.qty},
                  {"stk_ud", s.ud}});
    db::Fields w{{"stk_no", s.code}, {"stk_date", s.date}};
    w.insert(w.end(), s.marks.begin(), s.marks.end());
    f.insert(db::Database::comb, "wisescan", w);
}

std::vector<std::string> texts(const ReportRow& row) {
    std::vector<std::string> out;
    for (const ReportCell& c : row) out.push_back(c.text);
    return out;
}

std::vector<std::string> stocks(const std::vector<ReportRow>& rows) {
    std::vector<std::string> out;
    for (const ReportRow& r : rows) out.push_back(r[1].text);
    return out;
}

class SignalListTest : public ::testing::Test {
protected:
    ReportLists run(int number, const std::string& date = kDay) {
        auto c = folder.open(db::Database::comb);
        return run_report(osc_signal_report_def(number), {.date = date, .date2 = ""}, c);
    }
    test_support::DataFolder folder;
};

TEST_F(SignalListTest, KdListsTakeTheirMarksInCodeOrderWithTheQuoteCells) {
    // Added from the highest code down: the lists put them in code order.
    add(folder, {.code = "5102", .close = 10, .diff = 0, .marks = {{"kd_mark", "B"}, {"d", 20.0}}});
    add(folder, {.code = "5101",
                 .market = 0,
                 .close = 10,
                 .diff = -1.5,
                 .qty = 2.5,
                 .ud = "5",
                 .marks = {{"kd_mark", "B"}, {"k", 25.0}, {"d", 20.0}}});
    add(folder, {.code = "1105", .marks = {{"kd_mark", "L"}, {"k", 7.5}, {"d", 9.0}}});
    add(folder, {.code = "1104", .marks = {{"kd_mark", "T"}}, .date = "B31219"});
    add(folder, {.code = "1103", .quoted = false, .marks = {{"kd_mark", "T"}, {"k", 90.0}}});
    add(folder,
        {.code = "1102", .close = 11, .diff = 1, .ud = "4", .marks = {{"kd_mark", "T"}, {"k", 100.0}, {"d", 0.0}}});
    add(folder, {.code = "1101",
                 .close = 21.5,
                 .diff = 0.25,
                 .qty = 1234.5,
                 .marks = {{"kd_mark", "T"}, {"k", 80.0}, {"d", 82.0}}});
    add(folder, {.code = "1100", .marks = {{"kd_mark", "H"}, {"k", 78.0}, {"d", 76.0}}});

    const ReportLists kd = run(16);
    // 1103 has no quote that day and 1104's mark is of another day.
    EXPECT_EQ(stocks(kd.list1), (std::vector<std::string>{"1101 股1101", "1102 股1102"}));
    EXPECT_EQ(stocks(kd.list2), (std::vector<std::string>{"5101 ", "5102 股5102"}));
    EXPECT_EQ(kd.rows, 2);
    EXPECT_EQ(kd.pages, 1);

    const ReportRow& up = kd.list1[0];
    EXPECT_EQ(texts(up), (std::vector<std::string>{"1", "1101 股1101", "21.50", "△0.25", "1234", "80.00", "82.00"}));
    EXPECT_TRUE(up[4].bare);
    EXPECT_EQ(up[0].fore, blue_grey);
    EXPECT_EQ(up[2].fore, red);
    EXPECT_EQ(up[3].fore, red);
    EXPECT_EQ(up[5].fore, red);
    EXPECT_EQ(up[6].fore, green);
    const ReportRow& limit_up = kd.list1[1];
    EXPECT_EQ(texts(limit_up)[5], "100.00");
    EXPECT_EQ(texts(limit_up)[6], "0.00");
    EXPECT_EQ(limit_up[2].fore, white);
    EXPECT_EQ(limit_up[2].back, red);

    const ReportRow& limit_down = kd.list2[0];
    EXPECT_EQ(texts(limit_down), (std::vector<std::string>{"1", "5101 ", "10.00", "▽1.50", "2", "25.00", "20.00"}));
    EXPECT_EQ(limit_down[2].fore, white);
    EXPECT_EQ(limit_down[2].back, deep_green);
    EXPECT_EQ(limit_down[3].fore, green);
    const ReportRow& flat = kd.list2[1];
    EXPECT_EQ(texts(flat)[3], "　0.00");
    EXPECT_EQ(flat[2].fore, black);
    EXPECT_EQ(flat[3].fore, black);
    EXPECT_EQ(texts(flat)[5], "");  // no K stored
    EXPECT_EQ(flat[6].fore, green);

    const ReportLists turns = run(17);
    EXPECT_EQ(stocks(turns.list1), (std::vector<std::string>{"1100 股1100"}));
    EXPECT_EQ(stocks(turns.list2), (std::vector<std::string>{"1105 股1105"}));
    EXPECT_EQ(texts(turns.list2[0])[5], "7.50");

    // A day without marks: two empty lists, no pages.
    const ReportLists none = run(16, "B31218");
    EXPECT_TRUE(none.list1.empty() && none.list2.empty());
    EXPECT_EQ(none.pages, 0);
}

TEST_F(SignalListTest, SixtyMinuteListShowsItsKAndTheStoredAverageVolume) {
    add(folder, {.code = "1101", .marks = {{"min_mark", "T"}, {"k60", 85.333}, {"ma10", 1520.0}}});
    add(folder, {.code = "1102", .marks = {{"min_mark", "B"}, {"k60", 0.0}, {"ma10", 1520.5}}});
    add(folder, {.code = "1103", .marks = {{"min_mark", "B"}, {"k60", 7.5}}});
    add(folder, {.code = "1104", .marks = {{"k60", 99.0}, {"ma10", 1.0}}});  // no mark
    add(folder, {.code = "1105", .marks = {{"min_mark", "H"}, {"k60", 99.0}}});

    const ReportLists l = run(39);
    ASSERT_EQ(l.list1.size(), 1u);
    EXPECT_EQ(texts(l.list1[0])[5], "85.33");
    EXPECT_EQ(texts(l.list1[0])[6], "1520");
    EXPECT_EQ(l.list1[0][5].fore, red);
    EXPECT_EQ(l.list1[0][6].fore, green);
    EXPECT_EQ(stocks(l.list2), (std::vector<std::string>{"1102 股1102", "1103 股1103"}));
    EXPECT_EQ(texts(l.list2[0])[5], "0.00");
    EXPECT_EQ(texts(l.list2[0])[6], "1520.5");
    EXPECT_EQ(l.list2[0][5].fore, red);
    EXPECT_EQ(texts(l.list2[1])[6], "");  // no average downloaded
}

TEST_F(SignalListTest, MacdHistogramTurnsCarryTheirFixedTextsAndABlueDif) {
    add(folder, {.code = "1101", .marks = {{"macd_mark", "R"}, {"df", -0.35}}});
    add(folder, {.code = "1102", .marks = {{"macd_mark", "R"}, {"df", 1234.567}}});
    add(folder, {.code = "1103", .marks = {{"macd_mark", "B"}, {"df", 0.07}}});
    add(folder, {.code = "1104", .marks = {{"macd_mark", "C"}, {"df", 0.5}}});  // a DIF turn: neither list

    const ReportLists l = run(18);
    EXPECT_EQ(stocks(l.list1), (std::vector<std::string>{"1101 股1101", "1102 股1102"}));
    EXPECT_EQ(stocks(l.list2), (std::vector<std::string>{"1103 股1103"}));
    EXPECT_EQ(texts(l.list1[0])[5], "-0.35");
    EXPECT_EQ(texts(l.list1[1])[5], "1234.57");
    EXPECT_EQ(texts(l.list2[0])[5], "0.07");
    for (const ReportRow& r : l.list1) {
        EXPECT_EQ(r[5].fore, blue_grey);
        EXPECT_EQ(r[6].text, "由空轉多");
        EXPECT_EQ(r[6].fore, red);
    }
    EXPECT_EQ(l.list2[0][6].text, "由多轉空");
    EXPECT_EQ(l.list2[0][6].fore, green);
}

TEST_F(SignalListTest, DifTurnsAreDealtByMarketAndColouredBySign) {
    add(folder, {.code = "1101", .marks = {{"macd_mark", "C"}, {"df", 0.0}, {"dsm", 0.0}}});
    add(folder, {.code = "1102", .market = 3, .marks = {{"macd_mark", "C"}}});  // neither market
    add(folder, {.code = "1103", .market = 0, .marks = {{"macd_mark", "C"}}});  // no stkname row
    add(folder, {.code = "1104", .marks = {{"macd_mark", "R"}}});               // not a DIF turn
    add(folder, {.code = "5101", .market = 2, .marks = {{"macd_mark", "C"}, {"df", -0.01}, {"dsm", 0.01}}});
    add(folder, {.code = "5102", .market = 2, .marks = {{"macd_mark", "C"}, {"df", 2.0}, {"dsm", -2.0}}});

    const ReportLists l = run(19);
    EXPECT_EQ(stocks(l.list1), (std::vector<std::string>{"1101 股1101"}));
    EXPECT_EQ(stocks(l.list2), (std::vector<std::string>{"5101 股5101", "5102 股5102"}));
    EXPECT_EQ(l.rows, 2);
    EXPECT_EQ(l.list2[0][0].text, "1");  // each list numbered on its own
    const ReportRow& zero = l.list1[0];
    EXPECT_EQ(texts(zero)[5], "0.00");
    EXPECT_EQ(zero[5].fore, red);    // a DIF of 0 counts as up
    EXPECT_EQ(zero[6].fore, green);  // a histogram of 0 does not
    EXPECT_EQ(l.list2[0][5].fore, green);
    EXPECT_EQ(l.list2[0][6].fore, red);
    EXPECT_EQ(l.list2[1][5].fore, red);
    EXPECT_EQ(l.list2[1][6].fore, green);
}

TEST_F(SignalListTest, RsiAndWilliamsListsTakeTheirBoundsAndOrders) {
    struct Stock {
        const char* code;
        double rsi, wr;
    };
    for (const Stock& st :
         {Stock{"1101", 90, 100}, Stock{"2330", 95, 100}, Stock{"9910", 90, 100}, Stock{"1102", 89.99, 99.99},
          Stock{"1103", 10, 0}, Stock{"1104", 10.01, 0.01}, Stock{"1105", 7.5, 0}, Stock{"1106", 0, 0}})
        add(folder, {.code = st.code, .marks = {{"rsi", st.rsi}, {"wr", st.wr}}});

    const ReportLists rsi = run(20);
    EXPECT_EQ(stocks(rsi.list1), (std::vector<std::string>{"2330 股2330", "1101 股1101", "9910 股9910"}));
    EXPECT_EQ(stocks(rsi.list2), (std::vector<std::string>{"1106 股1106", "1105 股1105", "1103 股1103"}));
    EXPECT_EQ(texts(rsi.list1[1]), (std::vector<std::string>{"2", "1101 股1101", "10.00", "　0.00", "1000", "90.00"}));
    EXPECT_EQ(rsi.list1[0][5].fore, red);
    EXPECT_EQ(texts(rsi.list2[1])[5], "7.50");
    EXPECT_EQ(rsi.list2[1][5].fore, green);

    const ReportLists wr = run(21);
    EXPECT_EQ(stocks(wr.list1), (std::vector<std::string>{"9910 股9910", "2330 股2330", "1101 股1101"}));
    EXPECT_EQ(stocks(wr.list2), (std::vector<std::string>{"1103 股1103", "1105 股1105", "1106 股1106"}));
    EXPECT_EQ(texts(wr.list1[0])[5], "100.00");
    EXPECT_EQ(wr.list1[0][5].fore, red);
    EXPECT_EQ(texts(wr.list2[0])[5], "0.00");
    EXPECT_EQ(wr.list2[0][5].fore, green);
}

TEST_F(SignalListTest, AListStopsAtTheSelectionStoreSize) {
    std::vector<db::Params> quotes, marks;
    for (int i = 0; i < kRepSelEntries + 100; ++i) {
        const std::string code = std::to_string(10000 + i);
        quotes.push_back({code, kDay, 10.0, 0.0, 1.0});
        marks.push_back({code, kDay, "T"});
    }
    folder.insert_rows(db::Database::comb, "alldata", {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_qty"}, quotes);
    folder.insert_rows(db::Database::comb, "wisescan", {"stk_no", "stk_date", "kd_mark"}, marks);
    const ReportLists l = run(16);
    EXPECT_EQ(l.list1.size(), static_cast<std::size_t>(kRepSelEntries));
    EXPECT_EQ(l.list1.back()[0].text, "1500");
    EXPECT_EQ(l.rows, kRepSelEntries);
    EXPECT_EQ(l.pages, 60);
}

TEST(SignalListMembers, EachMemberHasItsCaptionFilesColumnsAndTexts) {
    struct Case {
        int number;
        const char* caption;
        const char* saved_a70625;  // the proposed list name on A70625
        const char* page_message;
        int cols;
    };
    const Case cases[] = {
        {16, "KD高/低檔交叉", "0625KD高低檔交叉", "頁數必須為數字!!", 7},
        {17, "KD高/低檔轉平", "0625KD高低檔轉平", "頁數必須為數字!!", 7},
        {18, "MACD差離柱轉向", "0625MACD差離柱轉向", "必須為數字!!", 7},
        {19, "MACD DIF轉折", "0625MACD轉折", "必須為數字!!", 7},
        {20, "RSI高/低檔", "0625RSI高低檔", "必須為數字!!", 6},
        {21, "威廉指標高/低檔", "0625威廉指標高低檔", "必須為數字!!", 6},
        {39, "60分線 KD高/低檔交叉", "0625_60分線KD高低檔交叉", "必須為數字!!", 7},
    };
    for (const Case& c : cases) {
        const ReportDef& d = osc_signal_report_def(c.number);
        const std::string n = std::to_string(c.number);
        EXPECT_EQ(d.form, "F_rep_" + n);
        EXPECT_EQ(d.query_form, "F_rep" + n + "_query");
        EXPECT_EQ(d.shown_caption(), c.caption);
        EXPECT_EQ(report_title(d.caption, {.date = "A70625", .date2 = ""}), std::string(c.caption) + " [1070625]");
        EXPECT_EQ(report_title(d.caption, {.date = "941227", .date2 = ""}), std::string(c.caption) + " [941227]");
        EXPECT_EQ(saved_list_name(d.saved_list_word(), {.date = "A70625", .date2 = ""}), c.saved_a70625);
        EXPECT_EQ(d.page_message, c.page_message);
        ASSERT_EQ(d.rep_cols(), c.cols);
        double total = 0;
        for (const ReportColumn& col : d.columns) total += col.width;
        EXPECT_NEAR(total, 1.0, 1e-9) << n;
        EXPECT_EQ(d.columns[1].header, c.number == 19 ? "" : "股　　票");  // 19: the market names
        EXPECT_EQ(d.columns[1].align, ColumnAlign::left);
        EXPECT_EQ(d.columns[3].align, ColumnAlign::right);
    }
    EXPECT_EQ(osc_signal_report_def(16).columns[5].header, "K 值");
    EXPECT_EQ(osc_signal_report_def(39).columns[6].header, "10日均量");
    EXPECT_EQ(osc_signal_report_def(19).columns[0].width, 0.07);
    EXPECT_EQ(osc_signal_report_def(21).columns[5].header, "W%R值");
}

// A window's picture, saved into the build tree, with probes by twips.
struct Picture {
    Picture(ui::Form& w, const char* name) {
        const QString path = QCoreApplication::applicationDirPath() + "/" + name;
        if (ui::test::save_png(w, path.toStdString())) img.load(path);
    }
    ui::Color px(double x, double y) const {
        const QRgb p = img.pixel(ui::twips_to_pixels(x), ui::twips_to_pixels(y));
        return ui::RGB(qRed(p), qGreen(p), qBlue(p));
    }
    // Whether some pixel inside a cell passes the test.
    template <class Test>
    bool inked(const ui::Grid& g, int grid_row, int col, Test test) const {
        double x0 = g.left();
        for (int c = 0; c < col; ++c) x0 += g.col_width(c);
        const double y0 = g.top() + grid_row * 300;
        for (double x = x0 + 45; x < x0 + g.col_width(col) - 15; x += 15)
            for (double y = y0 + 45; y < y0 + 300; y += 15)
                if (test(px(x, y))) return true;
        return false;
    }
    QImage img;
};

// Text pixels in red or dark green (anti-aliased edges vary, cores do not).
bool reddish(ui::Color c) { return ui::red_of(c) > 150 && ui::green_of(c) < 100 && ui::blue_of(c) < 100; }
bool greenish(ui::Color c) { return ui::green_of(c) > ui::red_of(c) + 30 && ui::green_of(c) > ui::blue_of(c) + 30; }

// The window: 30 crossings at a high level and 3 at a low level on the
// latest day, one crossing the day before.
class SignalWindowTest : public ui::test::WindowTest {
protected:
    SignalWindowTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        add(folder, {.code = "2330", .marks = {{"kd_mark", "B"}, {"k", 20.0}, {"d", 18.0}}, .date = "B31219"});
        for (int i = 1; i <= 30; ++i)
            add(folder, {.code = std::to_string(1100 + i),
                         .close = 20,
                         .diff = 0.5,
                         .marks = {{"kd_mark", "T"}, {"k", 80.0 + i / 10.0}, {"d", 82.0}}});
        for (int i = 1; i <= 3; ++i)
            add(folder, {.code = std::to_string(5100 + i),
                         .market = 2,
                         .close = 20,
                         .diff = -0.5,
                         .marks = {{"kd_mark", "B"}, {"k", 20.0}, {"d", 18.0}}});
        folder.insert(db::Database::comb, "alldata", {{"stk_no", "2330"}, {"stk_date", kDay}, {"stk_c", 500.0}});
    }
    ~SignalWindowTest() override { common::dialog_vars() = common::DialogVars{}; }

    ReportWindow& open(int number = 16) {
        return static_cast<ReportWindow&>(ui::show_form("F_rep_" + std::to_string(number)));
    }
    // 另查 answered with the date typed on the button, or cancelled.
    void query(ReportWindow& w, const std::string& date, bool ok = true) {
        ui::test::on_modal(w.def().query_form, [&](ui::Form& f) {
            auto& d = static_cast<F_rep_date_query&>(f);
            EXPECT_EQ(d.C_date1.caption(), "1131220");  // always opens on the latest day, in its screen form
            d.C_date1.set_caption(date);
            ui::test::click(ok ? d.C_ok : d.C_cancle);
        });
        ui::test::click(w.C_req);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(SignalWindowTest, OpensOnTheLatestDayWithBothListsAndIsPictured) {
    ReportWindow& w = open();
    EXPECT_EQ(w.caption(), "KD高/低檔交叉");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.L_title.caption(), "KD高/低檔交叉 [1131220]");
    EXPECT_EQ(w.T_page.text(), "1");
    EXPECT_EQ(w.L_total_page.caption(), "2");
    for (int k = 0; k < 2; ++k) {
        const ui::Grid& g = w.MSF[static_cast<std::size_t>(k)];
        EXPECT_EQ(g.cols(), 7);
        EXPECT_EQ(cell(g, 0, 1), "股　　票");
        EXPECT_EQ(cell(g, 0, 5), "K 值");
        EXPECT_EQ(cell(g, 0, 6), "D 值");
        EXPECT_EQ(g.col_alignment(3), ui::CellAlign::right_center);
        EXPECT_EQ(g.visible_rows(), 25);
        EXPECT_EQ(g.left_col(), 0);
    }
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1101 股1101");
    EXPECT_EQ(cell(w.MSF[0], 1, 5), "80.10");
    EXPECT_EQ(cell(w.MSF[0], 25, 0), "25");
    EXPECT_EQ(cell(w.MSF[1], 3, 1), "5103 股5103");
    EXPECT_EQ(cell(w.MSF[1], 4, 1), "");

    const Picture pic(w, "report_kd_crossing.png");
    ASSERT_FALSE(pic.img.isNull());
    EXPECT_EQ(pic.px(825 + 30, 930 + 30), header_back);
    EXPECT_EQ(pic.px(14430, 5000), ui::RGB(128, 128, 128));  // the shadow of grid 1
    EXPECT_TRUE(pic.inked(w.MSF[0], 1, 5, reddish));         // K in red
    EXPECT_TRUE(pic.inked(w.MSF[0], 1, 6, greenish));        // D in dark green
    EXPECT_TRUE(pic.inked(w.MSF[0], 1, 3, reddish));         // a rise
    EXPECT_FALSE(pic.inked(w.MSF[0], 1, 6, reddish));
    EXPECT_FALSE(pic.inked(w.MSF[0], 1, 5, greenish));

    // Page 2: rows 26 to 30 in grid 0, grid 1 empty below its header.
    ui::test::click(w.C_next);
    EXPECT_EQ(cell(w.MSF[0], 5, 0), "30");
    EXPECT_EQ(cell(w.MSF[0], 6, 0), "");
    EXPECT_EQ(cell(w.MSF[1], 0, 5), "K 值");
    EXPECT_EQ(cell(w.MSF[1], 1, 1), "");
}

TEST_F(SignalWindowTest, ADoubleClickHandsTheStockOverAndLeavesTheSelection) {
    ReportWindow& w = open();
    ui::test::double_click_cell(w.MSF[0], 2, 3);
    EXPECT_EQ(common::stock_list().stk_list[0], "1102 股1102");
    EXPECT_EQ(w.rep_sel[0][2], "");
    EXPECT_EQ(w.MSF[0].cell_back_color(2, 0), white);

    // A selected row stays selected.
    ui::test::click_cell(w.MSF[1], 1, 0);
    ui::test::double_click_cell(w.MSF[1], 1, 0);
    EXPECT_EQ(w.rep_sel[1][1], "5101 股5101");
    EXPECT_EQ(w.MSF[1].cell_back_color(1, 0), selection);
    common::stock_list().stk_list[0].clear();
}

TEST_F(SignalWindowTest, InvertStoresTheWholeRowTextAndThePageBoxNamesItsMessage) {
    ReportWindow& w = open();
    ui::test::click(w.C_inv);
    EXPECT_EQ(w.rep_sel[0][1], "1101 股1101");
    EXPECT_EQ(w.rep_sel[1][3], "5103 股5103");
    EXPECT_EQ(w.rep_sel[1][4], "");  // past the end of list 2

    // A page box holding no page: the redraw keeps the shown page.
    w.T_page.set_text("9");
    ui::test::click(w.C_cls);
    EXPECT_EQ(w.rep_page, 1);
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1101 股1101");
    EXPECT_EQ(w.rep_sel[0][1], "");

    for (const auto& [number, message] : {std::pair{16, "頁數必須為數字!!"}, std::pair{39, "必須為數字!!"}}) {
        ReportWindow& v = open(number);
        ui::test::answer_next_message(ui::Button::ok);
        v.T_page.set_text("ab");
        ui::test::press_key(v.T_page, ui::keys::enter);
        EXPECT_EQ(ui::test::messages().back().text, message);
        EXPECT_EQ(ui::test::messages().back().title, "注意");
        EXPECT_EQ(v.rep_page, 1);
    }
}

TEST_F(SignalWindowTest, AnotherDateRecomputesAndClearsTheSelectionOnlyWhenItDiffers) {
    ReportWindow& w = open();
    ui::test::click_cell(w.MSF[0], 1, 0);
    query(w, kDay);  // the date shown: nothing changes
    query(w, "1131219", false);
    EXPECT_EQ(w.rep_sel[0][1], "1101 股1101");
    EXPECT_EQ(w.L_title.caption(), "KD高/低檔交叉 [1131220]");

    query(w, "1131219");
    EXPECT_EQ(common::read_file_bytes(folder.file("rep16.txt").string()), "\"B31219\"\r\n");
    EXPECT_EQ(w.rep_date, "B31219");
    EXPECT_EQ(w.L_title.caption(), "KD高/低檔交叉 [1131219]");
    EXPECT_EQ(w.rep_sel[0][1], "");
    EXPECT_EQ(w.L_total_page.caption(), "1");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "");
    EXPECT_EQ(cell(w.MSF[1], 1, 1), "2330 股2330");

    // A failed computation keeps the date, the lists and the selection.
    ui::test::click_cell(w.MSF[1], 1, 0);
    folder.exec(db::Database::comb, "drop table wisescan");
    ui::test::answer_next_message(ui::Button::ok);
    query(w, kDay);
    EXPECT_EQ(ui::test::messages().back().title, "注意");
    EXPECT_EQ(w.rep_date, "B31219");
    EXPECT_EQ(w.rep_sel[1][1], "2330 股2330");
    EXPECT_EQ(cell(w.MSF[1], 1, 1), "2330 股2330");
}

TEST_F(SignalWindowTest, TheHistogramTurnListShowsItsTurnTextsInTheirColours) {
    add(folder, {.code = "1201", .marks = {{"macd_mark", "R"}, {"df", -0.35}}});
    add(folder, {.code = "1202", .marks = {{"macd_mark", "B"}, {"df", 0.5}}});
    ReportWindow& w = open(18);
    EXPECT_EQ(w.L_title.caption(), "MACD差離柱轉向 [1131220]");
    EXPECT_EQ(cell(w.MSF[0], 1, 6), "由空轉多");
    EXPECT_EQ(cell(w.MSF[1], 1, 6), "由多轉空");
    const Picture pic(w, "report_macd_turn.png");
    ASSERT_FALSE(pic.img.isNull());
    EXPECT_TRUE(pic.inked(w.MSF[0], 1, 6, reddish));
    EXPECT_FALSE(pic.inked(w.MSF[0], 1, 6, greenish));
    EXPECT_TRUE(pic.inked(w.MSF[1], 1, 6, greenish));
    EXPECT_FALSE(pic.inked(w.MSF[1], 1, 6, reddish));
    // The DIF in blue-grey, neither red nor green.
    EXPECT_FALSE(pic.inked(w.MSF[0], 1, 5, reddish));
    EXPECT_FALSE(pic.inked(w.MSF[0], 1, 5, greenish));
    EXPECT_FALSE(pic.inked(w.MSF[0], 2, 6, reddish));  // no third row
}

TEST_F(SignalWindowTest, TheDifTurnListNamesItsMarketsInTheStockHeader) {
    add(folder, {.code = "1201", .marks = {{"macd_mark", "C"}, {"df", 1.0}, {"dsm", 1.0}}});
    ReportWindow& w = open(19);
    EXPECT_EQ(w.caption(), "MACD DIF轉折");
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "上市股票");
    EXPECT_EQ(cell(w.MSF[1], 0, 1), "上櫃股票");
    EXPECT_EQ(cell(w.MSF[0], 0, 5), "DIF 值");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1201 股1201");
    EXPECT_EQ(cell(w.MSF[1], 1, 1), "");
}

TEST_F(SignalWindowTest, TheSixtyMinuteListProposesItsOwnListName) {
    add(folder, {.code = "1201", .marks = {{"min_mark", "T"}, {"k60", 85.0}, {"ma10", 1520.0}}});
    ReportWindow& w = open(39);
    EXPECT_EQ(w.L_title.caption(), "60分線 KD高/低檔交叉 [1131220]");
    EXPECT_EQ(cell(w.MSF[0], 1, 6), "1520");
    ui::test::click_cell(w.MSF[0], 1, 0);
    std::string proposed;
    ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
        proposed = common::dialog_vars().file_dlg_path;
        common::dialog_vars().file_dlg_path.clear();
        f.unload();
    });
    ui::test::click(w.C_tmp);
    EXPECT_EQ(proposed, "1220_60分線KD高低檔交叉");
}

}  // namespace
}  // namespace reports
