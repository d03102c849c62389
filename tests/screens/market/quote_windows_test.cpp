// The foreign-markets, options and futures windows on small tables: rows,
// minimum grid sizes, cells and colours against the previous close.

#include <gtest/gtest.h>

#include <string>

#include "screens/market/f_day_fex.h"
#include "screens/market/f_day_option.h"
#include "screens/market/f_for_stock.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui_support/harness.h"

namespace {

using namespace screens::market;
using ui::test::cell;

constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kGreen = ui::RGB(0, 128, 0);
constexpr ui::Color kNavyBack = ui::RGB(0, 0, 128);

class QuoteWindowsTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;

    void SetUp() override { screens::register_windows(); }

    template <class W>
    W& open() {
        auto& w = ui::form<W>();
        w.show();
        return w;
    }
    static int row_starting(const ui::Grid& g, const std::string& text) {
        for (int r = 1; r < g.rows(); ++r)
            if (cell(g, r, 0).rfind(text, 0) == 0) return r;
        return -1;
    }
    void option(const char* date, const char* kind, const char* ym, double strike, const char* pc, double c,
                double diff) {
        folder.insert(db::Database::comb, "day_option",
                      {{"stk_date", date},
                       {"opt_kind", kind},
                       {"opt_ym", ym},
                       {"arv_price", strike},
                       {"opt_pc", pc},
                       {"opt_o", c - diff},
                       {"opt_h", c + 10},
                       {"opt_l", c - diff - 10},
                       {"opt_c", c},
                       {"opt_diff", diff},
                       {"opt_qty", 12.5},
                       {"cls_price", c},
                       {"un_num", 300}});
    }
    void future(const char* kind, const char* ym, double o, double h, double l, double c, double diff) {
        folder.insert(db::Database::comb, "day_fex",
                      {{"stk_date", "A30304"},
                       {"fex_kind", kind},
                       {"fex_ym", ym},
                       {"fex_o", o},
                       {"fex_h", h},
                       {"fex_l", l},
                       {"fex_c", c},
                       {"fex_diff", diff},
                       {"fex_qty", 1000},
                       {"cls_price", c},
                       {"un_num", 50}});
    }
};

TEST_F(QuoteWindowsTest, ForeignMarketsListThreeCharacterCodesWithTheirNewestDay) {
    folder.add_stock("900", "道瓊工業");
    folder.add_stock("9904", "寶成");
    folder.add_stock("999", "日經");
    folder.add_stock("950", "無資料");
    folder.add_day_bars("900", {{"A00303", 1, 1, 1, 1, 1}, {"A00304", 10600, 10700, 10400, 10500, 1234.4, -150}});
    folder.add_day_bars("999", {{"941227", 100, 100, 100, 100, 10, 0}});
    auto& w = open<F_for_stock>();
    EXPECT_NEAR(w.client_width(), 12990, 15);
    EXPECT_GE(w.MSF1.width(), 12600) << "the nine columns fit";
    ASSERT_EQ(w.index_names.size(), 3u) << "9904 is a share";
    ASSERT_EQ(w.MSF1.rows(), 19);
    EXPECT_NEAR(w.MSF1.row_height(1), 450, 15);

    const int dow = row_starting(w.MSF1, "900");
    ASSERT_GT(dow, 0);
    EXPECT_EQ(cell(w.MSF1, dow, 0), "900\u3000道瓊工業");
    EXPECT_EQ(cell(w.MSF1, dow, 1), "2011 / 03 / 04");
    EXPECT_EQ(cell(w.MSF1, dow, 5), "10500.00");
    EXPECT_EQ(w.MSF1.cell_fore_color(dow, 5), kGreen);
    EXPECT_EQ(w.MSF1.cell_fore_color(dow, 3), kRed);
    EXPECT_EQ(cell(w.MSF1, dow, 6), "-150.00");
    EXPECT_EQ(cell(w.MSF1, dow, 7), "-1.41%");
    EXPECT_EQ(w.MSF1.cell_fore_color(dow, 7), kGreen);
    EXPECT_EQ(cell(w.MSF1, dow, 8), "1234");

    const int nikkei = row_starting(w.MSF1, "999");
    EXPECT_EQ(cell(w.MSF1, nikkei, 1), "2005 / 12 / 27");
    EXPECT_EQ(w.MSF1.cell_fore_color(nikkei, 2), kGreen) << "a price equal to the reference";
    EXPECT_EQ(cell(w.MSF1, nikkei, 6), "+0.00");
    EXPECT_EQ(w.MSF1.cell_fore_color(nikkei, 6), kRed);
    EXPECT_EQ(cell(w.MSF1, nikkei, 7), "0.00%");
    EXPECT_EQ(w.MSF1.cell_fore_color(nikkei, 7), kGreen);

    const int empty = row_starting(w.MSF1, "950");
    EXPECT_EQ(cell(w.MSF1, empty, 1), "") << "an index without a table shows its name only";
    EXPECT_EQ(cell(w.MSF1, 10, 0), "");
    EXPECT_EQ(w.MSF1.cell_back_color(18, 0), kNavyBack) << "the name column stays one band";
}

TEST_F(QuoteWindowsTest, ForeignMarketsStopAtFiftyIndices) {
    for (int code = 900; code < 960; ++code)
        folder.insert(db::Database::comb, "stkname", {{"stk_no", std::to_string(code)}});
    auto& w = open<F_for_stock>();
    EXPECT_EQ(w.index_names.size(), kMaxForeignIndices);
    EXPECT_EQ(w.MSF1.rows(), 51);
}

TEST_F(QuoteWindowsTest, OptionsShowTheChosenKindOfTheNewestDay) {
    for (int i = 0; i < 37; ++i) option("A30304", "TXO", "201403", 8000 + 100 * i, "P", 20, 1);
    option("A30304", "TXO", "201403", 7800, "C", 110, 10);
    option("A30304", "TXO", "201404", 7900, "C", 50, 0);
    option("A30304", "TXO", "201404", 7700, "X", 5, 5);
    option("A30304", "AAO", "201403", 30, "C", 2, -0.5);
    auto& w = open<F_day_option>();
    EXPECT_NEAR(w.client_width(), 14220, 15);
    EXPECT_GE(w.MSF1.width(), 13960) << "the thirteen columns fit";
    EXPECT_EQ(w.Combo1.text(), "TX 台指選擇權");
    EXPECT_EQ(w.L_title.caption(), "1030304 台指選擇權行情");
    ASSERT_EQ(w.MSF1.rows(), 41) << "40 contracts";

    const int up = 38, flat = 39, no_ref = 40;
    EXPECT_EQ(cell(w.MSF1, up, 0), "TX 台指選擇權");
    EXPECT_EQ(w.MSF1.cell_back_color(up, 0), kNavyBack);
    EXPECT_EQ(cell(w.MSF1, up, 1), "2014 / 03");
    EXPECT_EQ(cell(w.MSF1, up, 3), "Call");
    EXPECT_EQ(w.MSF1.cell_fore_color(up, 4), 0) << "an open equal to the reference";
    EXPECT_EQ(w.MSF1.cell_fore_color(up, 5), kRed);
    EXPECT_EQ(w.MSF1.cell_fore_color(up, 6), kGreen);
    EXPECT_EQ(cell(w.MSF1, up, 8), "+10");
    EXPECT_EQ(cell(w.MSF1, up, 9), "10.00%");
    EXPECT_EQ(cell(w.MSF1, up, 10), "12");
    EXPECT_EQ(w.MSF1.cell_fore_color(up, 11), kRed);
    EXPECT_EQ(cell(w.MSF1, flat, 8), "0");
    EXPECT_EQ(w.MSF1.cell_fore_color(flat, 8), 0);
    EXPECT_EQ(cell(w.MSF1, flat, 9), "0.00%");
    EXPECT_EQ(w.MSF1.cell_fore_color(flat, 9), kRed);
    EXPECT_EQ(w.MSF1.cell_fore_color(flat, 7), 0);
    EXPECT_EQ(w.MSF1.cell_fore_color(flat, 11), 0);
    EXPECT_EQ(cell(w.MSF1, no_ref, 3), "");
    EXPECT_EQ(cell(w.MSF1, no_ref, 9), "0%");
    EXPECT_EQ(w.MSF1.cell_fore_color(no_ref, 9), 0);

    ui::test::choose(w.Combo1, 0);
    EXPECT_EQ(w.L_title.caption(), "1030304 南亞選擇權行情");
    ASSERT_EQ(w.MSF1.rows(), 30);
    EXPECT_EQ(cell(w.MSF1, 1, 8), "-0.5");
    EXPECT_EQ(cell(w.MSF1, 2, 0), "") << "nothing of the other kind is left";
    EXPECT_EQ(w.MSF1.cell_back_color(2, 0), 0);

    option("A30305", "AAO", "201403", 30, "C", 2, 0);
    ui::test::choose(w.Combo1, 5);
    EXPECT_EQ(w.L_title.caption(), "1030305 台指選擇權行情") << "the newest day over all kinds";
    EXPECT_EQ(w.MSF1.rows(), 30);
    EXPECT_EQ(cell(w.MSF1, 1, 0), "");
}

TEST_F(QuoteWindowsTest, FuturesListKindsInTheirOrderWithLabelsAndColours) {
    future("MTX", "9403", 8600, 8650, 8550, 8610, 10);
    future("TX", "9404", 8600, 8650, 8550, 8600, 0);
    future("TX", "9403", 8600, 8650, 8550, 8600, 0);
    future("GB", "9406", 100, 0, 0, 100, -2);
    future("TE", "9403", 300, 310, 290, 300, -12);
    auto& w = open<F_day_fex>();
    EXPECT_NEAR(w.client_width(), 13320, 15);
    EXPECT_GE(w.MSF1.width(), 12750) << "the eleven columns fit";
    EXPECT_EQ(w.L_title.caption(), "1030304 期指行情");
    ASSERT_EQ(w.MSF1.rows(), 29);
    const char* order[] = {"\u3000203 台指期3月", "\u3000204 台指期4月", "\u3000303 電子期3月", "\u3000403 小台指期3月",
                           "\u3000----- 十年債期6月"};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(cell(w.MSF1, r, 0), order[r - 1]) << r;
    EXPECT_EQ(w.MSF1.cell_back_color(1, 0), kRed);
    EXPECT_EQ(cell(w.MSF1, 1, 1), "2005 / 03");
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 5), 0) << "a close equal to the reference";
    EXPECT_EQ(cell(w.MSF1, 1, 6), "0");
    EXPECT_EQ(cell(w.MSF1, 1, 7), "0.00%");
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 7), kRed);
    EXPECT_EQ(cell(w.MSF1, 3, 6), "-12.00");
    EXPECT_EQ(w.MSF1.cell_fore_color(3, 6), kGreen);
    EXPECT_EQ(cell(w.MSF1, 4, 6), "+10.00");
    EXPECT_EQ(w.MSF1.cell_fore_color(5, 2), kGreen);
    EXPECT_EQ(w.MSF1.cell_fore_color(5, 3), 0) << "no trade: high and low stay uncoloured";
    EXPECT_EQ(w.MSF1.cell_fore_color(5, 4), 0);
    EXPECT_EQ(cell(w.MSF1, 6, 0), "");
}

TEST_F(QuoteWindowsTest, EmptyFuturesTableShowsTheBareTitle) {
    auto& w = open<F_day_fex>();
    EXPECT_EQ(w.L_title.caption(), " 期指行情");
    EXPECT_EQ(w.MSF1.rows(), 29);
    EXPECT_EQ(cell(w.MSF1, 0, 0), "代號/期貨名稱");
}

}  // namespace
