// The key-info panel: its settings file, the tag table on a day row, and the
// panel drawn from a small comb.fan.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <map>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/notes/event_tags.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/info_items.h"
#include "common/cp950.h"
#include "settings_files/info_settings.h"
#include "support/data_folder.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace {

constexpr ui::Color kBand = ui::RGB(0, 0, 160), kHead = ui::RGB(255, 255, 255), kBack = ui::RGB(230, 230, 230);
constexpr ui::Color kLong = ui::RGB(220, 0, 0), kShort = ui::RGB(0, 150, 0), kNote = ui::RGB(200, 120, 0),
                    kOther = ui::RGB(120, 0, 200);

// now.ifo with every item on and level "多", except `levels` and
// `switches`; thresholds 5; the seven colours above.
std::string now_ifo(const std::map<int, std::string>& levels = {}, const std::map<int, int>& switches = {}) {
    settings_files::InfoSettings f = settings_files::builtin_info_settings();
    for (int i = 0; i <= 100; ++i) {
        const auto k = static_cast<std::size_t>(i);
        f.shown[k] = switches.count(i) ? switches.at(i) : 1;
        f.level[k] = levels.count(i) ? levels.at(i) : std::string("多");
    }
    for (std::string& t : f.thresholds) t = "5";
    f.colours = {std::int32_t(kBand),  std::int32_t(kHead), std::int32_t(kBack), std::int32_t(kLong),
                 std::int32_t(kShort), std::int32_t(kNote), std::int32_t(kOther)};
    return common::utf8_to_cp950(settings_files::info_settings_text(f));
}

class EventTags : public ui::test::WindowTest {
protected:
    ~EventTags() override {
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
    }
    // The lines of a day row given as columns.
    std::vector<std::string> lines(
        const std::map<std::string, db::Value>& row,
        const chart::NoticeQuery& notices = [](const std::string&) { return std::nullopt; }) {
        const chart::TagColumn col = [&](const std::string& c) {
            const auto it = row.find(c);
            return it == row.end() ? db::Value{} : it->second;
        };
        std::vector<std::string> out;
        for (const chart::TagLine& l : chart::event_tag_lines(chart::chart_state(), col, notices))
            out.push_back(l.text);
        return out;
    }
    test_support::DataFolder folder;
    chart::f_pan w;
};

TEST_F(EventTags, SettingsFileIsReadWholeOrNotAtAll) {
    folder.write_file("now.ifo", now_ifo({{3, "空"}, {4, "注意"}, {5, "重要"}, {6, "多 "}}, {{1, 2}, {2, 0}}));
    chart::ChartState& s = chart::chart_state();
    s.info_limit[13] = 42;
    chart::load_info_items(w);
    EXPECT_EQ(s.info_switch[0], -1);
    EXPECT_EQ(s.info_switch[1], 0);  // 2 hides the item
    EXPECT_EQ(s.info_switch[2], 0);
    const std::vector<int> levels = {s.info_level[0], s.info_level[3], s.info_level[4], s.info_level[5],
                                     s.info_level[6]};
    EXPECT_EQ(levels, (std::vector<int>{3, 4, 5, 6, 6}));
    EXPECT_EQ(s.info_limit[99], 5);
    EXPECT_EQ(s.info_limit[13], 42);  // not a threshold item
    EXPECT_EQ(s.info_colors[6], static_cast<std::int32_t>(kOther));

    // A short or broken file changes nothing.
    const std::string whole = now_ifo();
    for (const std::string& bad : {whole.substr(0, 300), whole.substr(0, whole.rfind("\r\n", whole.size() - 3))}) {
        folder.write_file("now.ifo", bad);
        chart::load_info_items(w);
        EXPECT_EQ(s.info_switch[1], 0);
        EXPECT_EQ(s.info_colors[6], static_cast<std::int32_t>(kOther));
    }
}

TEST_F(EventTags, TagTableCountsRanksAndNotices) {
    folder.write_file("now.ifo", now_ifo());
    chart::load_info_items(w);
    chart::ChartState& s = chart::chart_state();
    struct Case {
        std::map<std::string, db::Value> row;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {{{"kd_mark", "T"}, {"kdw_mark", "X"}, {"macd_mark", "R"}}, {"KD高檔交叉", "週KD交叉", "MACD轉多"}},
        {{{"rsi", 5.0}, {"wr", 4.9}}, {"RSI偏高", "RSI偏低", "W%R低檔"}},
        {{{"ju_spc", 2.0}, {"jd_spc", 1.0}, {"jump_mark", "D"}}, {"跳空向下", "2個上升,1個下降缺口"}},
        {{{"ju_spc", 0.0}, {"jd_spc", 3.0}}, {"3個下降缺口"}},
        {{{"stk_qty", 2000.0}, {"last_one", 250.0}}, {}},
        {{{"stk_qty", 3000.0}, {"last_one", 250.0}}, {"最後一盤大單買250張"}},
        {{{"stk_qty", 3000.0}, {"last_one", -250.0}}, {"最後一盤大單賣250張"}},
        {{{"mon_self_arg", 3.0}, {"mao_self_arg", -2.0}}, {"營收創第3高", "毛利率第2低"}},
        {{{"mon_self_arg", 4.0}, {"mao_self_arg", 0.0}}, {}},
        {{{"stk_brate", 0.0}}, {}},
        {{{"stk_brate", 3.0}}, {"本益比低"}},
        {{{"qty_arg", 5.0}, {"amt_arg", 6.0}, {"chd_arg", 0.0}}, {"成交量排行5名"}},
        {{{"fbs_mark", "S"}, {"fbs", -1200.0}, {"stk_ud", "4"}}, {"漲停板", "法人同步賣出1200張"}},
        {{{"kd_mark", db::Value{}}, {"rsi", db::Value{}}}, {}},  // empty columns satisfy nothing
        {{{"div_mark", "Y"}, {"div_date", "B31220"}, {"stk_meet", "B40615"}}, {"B31220除權息", "B40615股東會"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.row), c.want);

    // With the falling-gap item off only the rising count shows, and the
    // count line takes the doji item's colour.
    s.info_switch[30] = 0;
    EXPECT_EQ(lines({{"ju_spc", 1.0}, {"jd_spc", 1.0}}), (std::vector<std::string>{"1個下降缺口"}));
    const chart::TagColumn gap = [](const std::string& c) { return c == "jd_spc" ? db::Value(1.0) : db::Value{}; };
    EXPECT_EQ(chart::event_tag_lines(s, gap, [](const std::string&) { return std::nullopt; }).front().item, 27);

    // Notices run only with a stop mark, in their fixed order.
    const chart::NoticeQuery notices = [](const std::string& flag) -> std::optional<std::string> {
        if (flag == "stop_ch" || flag == "recover_day") return std::string("B31219");
        return std::nullopt;
    };
    EXPECT_EQ(lines({{"stop_mark", "Y"}}, notices), (std::vector<std::string>{"B31219停券", "B31219恢復資券交易"}));
    EXPECT_EQ(lines({{"stop_mark", ""}}, notices), std::vector<std::string>{});
}

TEST_F(EventTags, PanelShowsTheDayRowsTagsInTheirLevelColours) {
    folder.write_file("now.ifo", now_ifo({{0, "空"}}));
    chart::load_info_items(w);
    chart::ChartState& s = chart::chart_state();
    s.info_on = -1;
    s.cur_stk = "000  加權指數";
    s.last_data_date = "B31217";
    folder.insert(
        db::Database::comb, "wise",
        {{"stk_no", "000"}, {"stk_date", "B31217"}, {"kd_mark", "T"}, {"big_qty_mark", "Y"}, {"stop_mark", "Y"}});
    folder.insert(db::Database::comb, "alldata", {{"stk_no", "000"}, {"stk_date", "B31217"}, {"stk_ud", "4"}});
    folder.insert(db::Database::comb, "div", {{"stk_no", "000"}, {"div_date", "B31218"}, {"stop_ch", "1"}});
    folder.insert(db::Database::comb, "div", {{"stk_no", "000"}, {"div_date", "B31210"}, {"stop_ts", "1"}});
    w.P_info.set_height(3000);
    chart::show_event_tags(w, s, s, chart::read_event_tags(s));
    // KD (in 空's colour), volume burst, limit up, one notice dated after the day.
    EXPECT_EQ(s.info_line_count, 4);
    const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/chart_info_panel.png";
    ASSERT_TRUE(ui::test::save_png(w.P_info, path));
    EXPECT_EQ(ui::test::pixel(w.P_info, 1900, 120), kBand);
    EXPECT_EQ(ui::test::pixel(w.P_info, 1900, 1500), kBack);
    const auto count = [&](double y0, double y1, ui::Color c) {
        int n = 0;
        for (double x = 80; x < 1900; x += 10)
            for (double y = y0; y < y1; y += 10) n += ui::test::pixel(w.P_info, x, y) == c;
        return n;
    };
    EXPECT_GT(count(250, 470, kShort), 0);  // line 1 at y 250
    EXPECT_EQ(count(250, 470, kLong), 0);
    EXPECT_GT(count(470, 690, kLong), 0);    // line 2 at y 470
    EXPECT_GT(count(20, 230, kHead), 0);     // the title on the band
    EXPECT_EQ(count(1180, 1400, kLong), 0);  // no fifth line

    // The commentary's seven-digit date form still finds the day.
    s.last_data_date = "1131217";
    chart::show_event_tags(w, s, s, chart::read_event_tags(s));
    EXPECT_EQ(s.info_line_count, 4);
    // Without the day's row: band and title only.
    s.last_data_date = "B31216";
    chart::show_event_tags(w, s, s, chart::read_event_tags(s));
    EXPECT_EQ(s.info_line_count, 0);
}

}  // namespace
