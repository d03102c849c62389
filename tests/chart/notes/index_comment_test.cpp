#include "chart/notes/index_comment.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <functional>

#include "chart/notes/comment_rules.h"
#include "chart/notes/f_000_ana.h"
#include "chart/render/redraw.h"
#include "data/db/databases.h"
#include "chart/chart_window_test.h"

namespace {

using chart::CommentInputs;

// Closes of 8000 and a speculation index of 10 on rows 1..100: no monitor
// line, no signal, no surge.
CommentInputs quiet_day() {
    CommentInputs in;
    in.close.fill(8000);
    in.sugest.fill(10);
    in.s1 = 10;
    in.s2 = 10;
    in.s3 = 10;
    return in;
}

void set_sugest(CommentInputs& in, int row, float v) {
    in.sugest.at(static_cast<std::size_t>(row)) = v;
    if (row == 1) in.s1 = v;
    if (row == 2) in.s2 = v;
    if (row == 3) in.s3 = v;
}

TEST(CommentRules, TurningForceSurgeAndFallTests) {
    struct Case {
        int u, d, force;
    };
    for (const Case& c : std::initializer_list<Case>{{65, 15, 1}, {64, 15, 0}, {60, 10, 1}, {5, 70, -1}, {0, 0, 0}})
        EXPECT_EQ(chart::turning_force(c.u, c.d), c.force) << c.u << "/" << c.d;

    CommentInputs in = quiet_day();
    EXPECT_EQ(chart::test_comment_rule(in, 2), 0);
    set_sugest(in, 2, 18);  // exactly 8 above row 3: a surge
    EXPECT_EQ(chart::test_comment_rule(in, 2), -1);
    in.close[7] = 8120;  // a close 120 above row 2's five rows back: a low level
    EXPECT_EQ(chart::test_comment_rule(in, 2), 1);
    EXPECT_THROW(chart::test_comment_rule(in, 96), std::out_of_range);

    EXPECT_FALSE(chart::comment_fall_test(in));
    in.close[6] = 8120;
    EXPECT_TRUE(chart::comment_fall_test(in));
}

TEST(CommentRules, EachMonitorLineCaseChoosesItsRule) {
    auto bull = [](CommentInputs& in) { in.bull_line = -1; };
    auto bear = [](CommentInputs& in) { in.bear_line = -1; };
    auto both = [](CommentInputs& in) { in.bull_line = in.bear_line = -1; };
    auto none = [](CommentInputs&) {};
    // Row 2 surged at a low level and the index rose 15 since.
    auto rebound = [](CommentInputs& in) {
        set_sugest(in, 2, 18);
        in.close[3] = 8120;
        in.close[1] = 8015;
    };
    auto slump = [](CommentInputs& in) {
        set_sugest(in, 2, 18);
        in.close[1] = 7985;
    };
    // Five rows of speculation 25 each followed by a higher close.
    auto scary = [](CommentInputs& in, int rows) {
        for (int i = 1; i <= 7; ++i) in.close[static_cast<std::size_t>(i)] = 8100 - 10.0f * static_cast<float>(i);
        for (int i = 2; i < 2 + rows; ++i) set_sugest(in, i, 25);
    };
    struct Case {
        const char* name;
        std::function<void(CommentInputs&)> set;
        int rule;
    };
    const Case cases[] = {
        {"bull line, nothing else", bull, 13},
        {"bull line, turning down", [&](CommentInputs& in) { bull(in), in.u = 5, in.d = 70; }, 12},
        {"bull line, long signal", [&](CommentInputs& in) { bull(in), in.long_signal = -1; }, 9},
        {"bull line, long signal turning down",
         [&](CommentInputs& in) { bull(in), in.long_signal = -1, in.u = 5, in.d = 70; }, 8},
        {"bull line, hot and weak", [&](CommentInputs& in) { bull(in), set_sugest(in, 1, 40), in.short_signal = -1; },
         1},
        {"bull line, hot", [&](CommentInputs& in) { bull(in), set_sugest(in, 1, 40); }, 2},
        {"bull line, rebound", [&](CommentInputs& in) { bull(in), rebound(in); }, 17},
        {"bull line, scary rise", [&](CommentInputs& in) { bull(in), scary(in, 5); }, 15},
        {"bull line, four rising rows are not scary", [&](CommentInputs& in) { bull(in), scary(in, 4); }, 4},
        {"bear line, rebound", [&](CommentInputs& in) { bear(in), rebound(in); }, 35},
        {"bear line, big buying", [&](CommentInputs& in) { bear(in), in.chip = 3; }, 25},
        {"bear line, nothing else", bear, 32},
        {"no line, rebound", [&](CommentInputs& in) { none(in), rebound(in); }, 54},
        {"no line, slump after a high surge", slump, 55},
        {"no line, 35 fails the jump", [&](CommentInputs& in) { set_sugest(in, 1, 35), set_sugest(in, 2, 20); }, 43},
        {"no line, 34 jumps", [&](CommentInputs& in) { set_sugest(in, 1, 34), set_sugest(in, 2, 20); }, 44},
        {"no line, long signal turning down is a contradiction",
         [&](CommentInputs& in) { in.long_signal = -1, in.u = 5, in.d = 70; }, 51},
        {"no line, nothing", none, 52},
        {"both lines, rebound", [&](CommentInputs& in) { both(in), rebound(in); }, 71},
        {"both lines, buying while turning down",
         [&](CommentInputs& in) { both(in), in.chip = 2, in.u = 5, in.d = 70; }, 69},
    };
    for (const Case& c : cases) {
        CommentInputs in = quiet_day();
        c.set(in);
        const chart::CommentRule r = chart::choose_comment_rule(in);
        EXPECT_EQ(r.number, c.rule) << c.name;
        EXPECT_STREQ(r.text, chart::comment_rule_text(c.rule)) << c.name;
    }
    EXPECT_STREQ(chart::comment_rule_text(69),
                 "綜合研判：目前大盤處於多空拉扯狀態，建議可待多空勝負確定後再進行操作。");
    EXPECT_STREQ(chart::comment_rule_text(14), "");
}

TEST(IndexComment, CaptionsOfAveragesAndSpeculation) {
    const auto a = chart::average_caption(0, 8512, 8500, 8480.5f);
    EXPECT_EQ(a.text, "8512  ↑   差距 +31   接近月線壓力");
    EXPECT_EQ(a.color, ui::RGB(128, 0, 0));
    const auto none = chart::average_caption(3, 0, 0, 8480.5f);
    EXPECT_EQ(none.text, "0  　   差距 -8481");
    EXPECT_EQ(none.color, ui::RGB(0, 0, 200));
    EXPECT_EQ(chart::average_caption(1, 8450, 8460, 8480.5f).text, "8450  ↓   差距 -31   接近季線支撐");

    EXPECT_EQ(chart::today_sug_caption(0, std::nullopt, false).text, "0   尚無當日資料");
    EXPECT_EQ(chart::today_sug_caption(0, std::nullopt, false).color, ui::RGB(255, 0, 0));
    EXPECT_EQ(chart::today_sug_caption(30, 19.5f, true).text, "30   低檔指數暴增，可能反彈");
    EXPECT_EQ(chart::today_sug_caption(20, 12, false).text, "20   指數暴增，小心回檔");
    EXPECT_EQ(chart::today_sug_caption(20, 13, false).color, ui::RGB(0, 128, 0));
    EXPECT_EQ(chart::yesterday_sug_caption(std::nullopt).text, "");
    EXPECT_EQ(chart::yesterday_sug_caption(std::nullopt).color, ui::RGB(0, 128, 0));
    EXPECT_EQ(chart::yesterday_sug_caption(41.5f).text, "41.5   嚴重投機行情，指數忌急跌");

    EXPECT_EQ(chart::turning_caption(0, 30, 20), "");
    EXPECT_EQ(chart::turning_caption(0, 0, 0), "無當日資料");
    EXPECT_EQ(chart::cci_caption(0, -1, 0, -1).text, "出現空訊 (積極做空訊號)");
    EXPECT_EQ(chart::chip_caption(-2, 0, 0).text, "出現持續出貨訊號");
    EXPECT_EQ(chart::light_caption(-1, -1).text, "多、空頭監控線並存");

    EXPECT_EQ(chart::comment_screen_date("B30517"), "1130517");
    EXPECT_EQ(chart::comment_screen_date("941227"), "941227");
    EXPECT_EQ(chart::comment_date_key("1130517"), "B30517");
    EXPECT_EQ(chart::comment_date_key("941227"), "941227");
}

class IndexCommentWindow : public ChartWindowTest {
protected:
    // Index rows of January 2024 (ROC 113): closes 8000 + 10 per day, the
    // speculation index 20 and 30 on the last two days, signal counts on the
    // last one.
    void add_index(int days) {
        folder.add_stock("000", "加權指數");
        std::vector<test_support::day_bar> bars;
        for (int i = 0; i < days; ++i) {
            const float c = 8000 + 10.0f * static_cast<float>(i);
            bars.push_back({key_of(i), c, c + 5, c - 5, c, 1000});
        }
        folder.add_day_bars("000", bars);
        folder.exec(db::Database::user, "update \"000\" set sugest = 20 where stk_date = ?", {key_of(days - 2)});
        folder.exec(db::Database::user, "update \"000\" set sugest = 30, h1_u = 60, h1_d = 5 where stk_date = ?",
                    {key_of(days - 1)});
    }
    // Day i as a date_key, one calendar day apart from "B30101".
    static std::string key_of(int i) {
        const int month = 1 + i / 28, day = 1 + i % 28;
        char buf[24];
        std::snprintf(buf, sizeof buf, "B3%02d%02d", month, day);
        return buf;
    }
};

TEST_F(IndexCommentWindow, RowsGiveTheAveragesAndKeepTheRowsBeyondTheTable) {
    add_index(30);
    chart::IndexCommentState st;
    st.ana_close[40] = 1234;  // beyond the table: kept
    auto user = folder.open(db::Database::user);
    const chart::CommentRows r = chart::read_comment_rows(user, key_of(29), st);
    EXPECT_EQ(r.rows, 30);
    EXPECT_FLOAT_EQ(r.c1, 8290);
    EXPECT_FLOAT_EQ(r.s1, 30);
    EXPECT_FLOAT_EQ(*r.s2, 20);
    // Rows 1..24: closes 8060..8290, mean 8175; rows 2..25: 8165.
    EXPECT_FLOAT_EQ(r.avg[0], 8175);
    EXPECT_FLOAT_EQ(r.prev_avg[0], 8165);
    EXPECT_FLOAT_EQ(r.avg[1], 0);
    EXPECT_FLOAT_EQ(st.ana_close[30], 8000);
    EXPECT_FLOAT_EQ(st.ana_close[40], 1234);
    EXPECT_EQ(chart::read_day_signal_counts(user, key_of(29)), std::make_pair(60, 5));

    // A date with no row of its own reads the trading days before it.
    const chart::CommentRows later = chart::read_comment_rows(user, "B30328", st);
    EXPECT_FLOAT_EQ(later.c1, 8290);
    EXPECT_EQ(chart::read_day_signal_counts(user, "B30328"), std::make_pair(0, 0));
    // Only one row up to the date: no s2 or s3.
    const chart::CommentRows first = chart::read_comment_rows(user, key_of(0), st);
    EXPECT_EQ(first.rows, 1);
    EXPECT_FALSE(first.s2.has_value());
}

// The board's rows are read after the index's load and before any drawing:
// no painter and not the board's filling opens a database.
TEST_F(IndexCommentWindow, TheButtonOpensFillsAndClosesTheBoard) {
    add_two_stocks();
    add_index(30);
    auto& w = open();
    chart::chart_state().last_data_date = key_of(29);
    std::optional<std::uint64_t> at_drawing;
    bool filled = false;
    chart::set_redraw_trace([&](const std::string& step) {
        if (!at_drawing) at_drawing = db::open_db_calls();
        filled = filled || step == "show_index_comment";
    });
    w.C_000_ana.click();
    chart::set_redraw_trace(nullptr);
    ASSERT_TRUE(at_drawing.has_value());
    EXPECT_EQ(db::open_db_calls(), *at_drawing);
    EXPECT_TRUE(filled);

    auto* board = ui::find_form<chart::F_000_ana>();
    ASSERT_NE(board, nullptr);
    const chart::ChartState& s = chart::chart_state();
    EXPECT_EQ(s.ana_shown, -1);
    EXPECT_EQ(s.light_on, -1);
    EXPECT_EQ(s.light_mode, -1);
    EXPECT_EQ(s.cur_stk, "000  加權指數");
    EXPECT_EQ(s.ana_date, "1130202");
    EXPECT_EQ(s.last_data_date, key_of(29));  // stays a key
    EXPECT_EQ(board->C_date.caption(), "1130202");
    EXPECT_TRUE(board->topmost());
    EXPECT_EQ(board->L_cc.caption(), "8290");
    EXPECT_EQ(board->L_h1.caption(), "60");
    EXPECT_EQ(board->L_h0.caption(), "5");
    EXPECT_EQ(board->L_h_ana.caption(), "出現多方轉折力道");
    EXPECT_EQ(board->L_sug0.caption(), "30   指數暴增，小心回檔");
    EXPECT_EQ(board->L_sug1.caption(), "20");
    EXPECT_EQ(board->L_ma24.caption(), "8175  ↑   差距 -115");
    EXPECT_EQ(board->L_ma24.fore_color(), ui::RGB(0, 0, 200));
    EXPECT_EQ(board->T_desc.text().rfind("綜合研判：", 0), 0u);
    EXPECT_EQ(board->T_desc.text(), chart::comment_rule_text(chart::index_comment_state().ana_rule_no));

    // The board as the user sees it: the navy header bar, the purple one.
    const QImage img = board->snapshot().image();
    img.save(QCoreApplication::applicationDirPath() + "/index_comment_board.png");
    auto probe = [&](const ui::Control& c) { return QColor(img.pixel(4, static_cast<int>(c.top() / 15) + 3)); };
    EXPECT_EQ(probe(board->Label2), QColor(0, 0, 128));
    EXPECT_EQ(probe(board->Label7), QColor(128, 0, 128));

    w.C_000_ana.click();
    EXPECT_EQ(ui::find_form<chart::F_000_ana>(), nullptr);
    EXPECT_EQ(s.ana_shown, 0);
    EXPECT_EQ(s.light_on, 0);
    EXPECT_EQ(s.cur_stk, "000  加權指數");
}

TEST_F(IndexCommentWindow, ClosingTheBoardByItsCloseBoxLetsTheButtonOpenItAgain) {
    add_two_stocks();
    add_index(30);
    auto& w = open();
    chart::chart_state().last_data_date = key_of(29);
    w.C_000_ana.click();
    ASSERT_TRUE(ui::unload_form("F_000_ana"));
    EXPECT_EQ(chart::chart_state().ana_shown, 0);
    w.C_000_ana.click();
    EXPECT_NE(ui::find_form<chart::F_000_ana>(), nullptr);
    EXPECT_EQ(chart::chart_state().ana_shown, -1);
}

}  // namespace
