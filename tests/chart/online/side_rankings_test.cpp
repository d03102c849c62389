// The concept-group and sector ranking panels of the chart's side column.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

#include "chart/online/concept_panel.h"
#include "chart/online/quote_grid.h"
#include "chart/online/sector_panel.h"
#include "common/text_file.h"
#include "ui/dialogs.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

TEST(ConceptGroups, AveragesRankingAndMembersWithData) {
    chart::ConceptState st;
    // 2330 +10 %, 2317 -5 %, 1101 without the close before, 9999 without any.
    st.cept_closes[2330] = {110, 100};
    st.cept_closes[2317] = {95, 100};
    st.cept_closes[1101] = {40, 0};
    const chart::FeedState feed;
    chart::group_concepts(st,
                          Rows{{"AI", "2330"},
                               {"AI", "2317"},
                               {"AI", "1101"},
                               {"水泥", "1101"},
                               {"空", "9999"},
                               {"電子集團股", "2317"},
                               {"電子集團股", "bad"}},
                          chart::concept_member_change(st, feed, 0));
    ASSERT_EQ(st.groups.size(), 4u);
    EXPECT_FLOAT_EQ(st.groups[0].avg, 2.5f);  // (10 - 5) / 2: 1101 does not count
    EXPECT_EQ(st.groups[0].members, (std::vector<std::string>{"2330100", "2317100"}));
    EXPECT_FLOAT_EQ(st.groups[1].avg, 0);  // no member with data
    EXPECT_TRUE(st.groups[1].members.empty());
    EXPECT_FLOAT_EQ(st.groups[3].avg, -5);
    // Highest first; the two groups at 0 in reading order.
    EXPECT_EQ(st.ranking, (std::vector<int>{0, 1, 2, 3}));

    // Online: today's latest price against the newest close.
    chart::FeedState live;
    live.quotes.quote_count = 1;
    live.quotes.quote_codes[1] = 2330;
    live.slot_quotes[1][1] = {110, 121, 110, 121, 5};
    chart::group_concepts(st, Rows{{"AI", "2330"}, {"AI", "2317"}}, chart::concept_member_change(st, live, 1));
    ASSERT_EQ(st.groups.size(), 1u);
    EXPECT_FLOAT_EQ(st.groups[0].avg, 10);  // 2317 is not in the quote list
    EXPECT_EQ(st.groups[0].members, (std::vector<std::string>{"2330110"}));

    // An empty table: one group without a name at 0.
    chart::group_concepts(st, {}, chart::concept_member_change(st, feed, 0));
    ASSERT_EQ(st.groups.size(), 1u);
    EXPECT_EQ(st.groups[0].name, "");
}

TEST(ConceptGroups, TheTwoBoxesFilterConglomerates) {
    struct Case {
        bool concepts, conglomerates;
        bool shows_concept, shows_conglomerate;
    };
    const Case cases[] = {
        {true, false, true, false}, {false, true, false, true}, {true, true, true, true}, {false, false, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(chart::concept_group_shown("AI", c.concepts, c.conglomerates), c.shows_concept);
        EXPECT_EQ(chart::concept_group_shown("台塑集團股", c.concepts, c.conglomerates), c.shows_conglomerate);
    }
}

// Stands in for the group detail window, which reads cept.dat.
class DetailWindow : public ui::Form {
public:
    DetailWindow() : ui::Form("F_cept_dtl2") {}
};

class SideRankings : public ChartWindowTest {
protected:
    SideRankings() {
        add_two_stocks();
        folder.add_stock("2317", "鴻海");
        folder.add_day_bars("2317", {{"A30103", 100, 101, 94, 95, 500, -5}});
        folder.add_alldata("2330", {{"A30102", 0, 0, 0, 100}, {"A30103", 0, 0, 0, 110}});
        folder.add_alldata("2317", {{"A30102", 0, 0, 0, 100}, {"A30103", 0, 0, 0, 95}});
        folder.add_alldata("1101", {{"A30101", 0, 0, 0, 50}, {"A30102", 0, 0, 0, 14}, {"A30103", 0, 0, 0, 14.7}});
        for (const auto& [name, code] : Rows{{"AI", "2330"}, {"AI", "2317"}, {"水泥", "1101"}, {"鴻海集團股", "2317"}})
            folder.insert(db::Database::user, "concept", {{"cept_name", name}, {"stk_no", code}});
        if (!ui::is_form_registered("F_cept_dtl2")) ui::register_form<DetailWindow>("F_cept_dtl2");
        set_frame_layout();
        app::shell().side_panel_w = 6900;
    }

    // Whether a pixel close to the colour lies in the cell (text drawn in it).
    static bool cell_shows(const QImage& img, const ui::Control& panel, const ui::Grid& g, int row, int col,
                           QColor colour) {
        double x = panel.left() + g.left(), y = panel.top() + g.top();
        for (int c = 0; c < col; ++c) x += g.col_width(c);
        for (int r = 0; r < row; ++r) y += g.row_height(r);
        for (int px = static_cast<int>(x / 15); px < static_cast<int>((x + g.col_width(col)) / 15); ++px)
            for (int py = static_cast<int>(y / 15); py < static_cast<int>((y + g.row_height(row)) / 15); ++py)
                if (const QColor p(img.pixel(px, py)); std::abs(p.red() - colour.red()) +
                                                           std::abs(p.green() - colour.green()) +
                                                           std::abs(p.blue() - colour.blue()) <
                                                       60)
                    return true;
        return false;
    }
};

TEST_F(SideRankings, TheConceptPanelRanksAndOpensAGroup) {
    chart::f_pan& w = open();
    show_whole(w);
    w.P_cept.set_visible(true);
    ui::test::click(w.C_cept);
    EXPECT_EQ(w.C_cept.caption(), "終止顯示");
    EXPECT_EQ(w.L_cept.caption(), "103/01/03 概念集團股漲跌幅排行");
    // Concept groups only (the box as the window opens): AI +2.5 %, 水泥 +5 %.
    ASSERT_EQ(w.MSF_con1.rows(), 3);
    EXPECT_EQ(ui::test::cell(w.MSF_con1, 1, 0), "水泥");
    EXPECT_EQ(ui::test::cell(w.MSF_con1, 1, 1), "5.00%");
    EXPECT_EQ(ui::test::cell(w.MSF_con1, 2, 0), "AI");
    EXPECT_EQ(w.MSF_con0.rows(), 1);  // the conglomerate group is filtered out

    ui::test::click(w.Chk_cept[1]);  // both boxes: every group
    chart::load_cept_rank(w, chart::chart_state());
    ASSERT_EQ(w.MSF_con0.rows(), 2);
    EXPECT_EQ(ui::test::cell(w.MSF_con0, 1, 0), "鴻海集團股");
    EXPECT_EQ(ui::test::cell(w.MSF_con0, 1, 1), "-5.00%");

    const QImage img = w.snapshot().image();
    img.save(QCoreApplication::applicationDirPath() + "/chart_concept_panel.png");
    EXPECT_TRUE(cell_shows(img, w.P_cept, w.MSF_con1, 1, 1, QColor(255, 0, 0)));
    EXPECT_TRUE(cell_shows(img, w.P_cept, w.MSF_con0, 1, 1, QColor(0, 128, 0)));
    EXPECT_TRUE(cell_shows(img, w.P_cept, w.MSF_con1, 1, 0, QColor(0, 0, 128)));
    EXPECT_LE(w.P_cept.left() + w.P_cept.width(), w.client_width());

    // A group clicked: its members' quotes of the newest stored day.
    ui::test::click_cell(w.MSF_con1, 2, 0);
    EXPECT_EQ(chart::chart_state().cept_group, "AI");
    ASSERT_TRUE(ui::find_form("F_cept_dtl2"));
    EXPECT_TRUE(ui::find_form("F_cept_dtl2")->topmost());
    const std::string dat = common::read_text_file(folder.file("cept.dat").string());
    EXPECT_EQ(dat,
              "\"2317 鴻海/100/101/94/95/500/-5/-5\"\r\n"
              "\"2330 台積電/130/131/129/130.5/30000/0/0\"\r\n");

    ui::test::click(w.C_cept);
    EXPECT_EQ(w.C_cept.caption(), "開始顯示");
    EXPECT_EQ(w.Timer7.interval(), 0);
}

// The side column is the frame's width less the chart's: on a frame of 1280
// pixels it leaves each concept grid 2000 twips, less than its two columns
// and a scroll bar.
TEST_F(SideRankings, OnANarrowFrameTheGroupNamesGiveWayToTheChangeColumn) {
    chart::f_pan& w = open();
    for (const int panel : {6900, 4000}) {
        app::shell().side_panel_w = static_cast<std::int16_t>(panel);
        chart::place_online_panel(w);
        chart::init_quote_grid(w);
        for (const ui::Grid* g : {&w.MSF_con1, &w.MSF_con0}) {
            EXPECT_NEAR(g->col_width(1), 700, 15) << panel;
            EXPECT_LE(g->col_width(0) + g->col_width(1) + 255, g->width()) << panel << ": the change column is hidden";
        }
        if (panel == 6900) {
            EXPECT_NEAR(w.MSF_con1.col_width(0), 1500, 15) << "a wide frame keeps the design's widths";
        }
    }
}

TEST_F(SideRankings, TheSectorPanelShowsTheNewestDayOnly) {
    chart::f_pan& w = open();
    show_whole(w);
    w.P_class.set_visible(true);
    w.MSF_class.set_text_matrix(5, 0, "舊的");
    chart::fill_class_grid(w, {{"B30627", "半導體", 2.5f, 30, 2, 1, 3, 0},
                               {"B30627", "水泥", 0, 3, 4, 3, 0, 0},
                               {"B30627", "航運", -1.25f, 1, 2, 20, 0, 2},
                               {"B30626", "紡織", 9, 9, 9, 9, 9, 9}});
    EXPECT_EQ(w.L_class.caption(), "113/06/27 類股漲跌幅排行");
    EXPECT_EQ(ui::test::cell(w.MSF_class, 1, 0), "半導體");
    EXPECT_EQ(ui::test::cell(w.MSF_class, 1, 1), "2.50%");
    EXPECT_EQ(ui::test::cell(w.MSF_class, 3, 1), "-1.25%");
    EXPECT_EQ(ui::test::cell(w.MSF_class, 3, 4), "20");
    EXPECT_EQ(ui::test::cell(w.MSF_class, 4, 0), "");                  // the older day is not shown
    EXPECT_EQ(ui::test::cell(w.MSF_class, 5, 0), "");                  // nor what an earlier fill left
    EXPECT_EQ(w.MSF_class.cell_fore_color(2, 1), ui::RGB(0, 0, 255));  // exactly 0

    const QImage img = w.snapshot().image();
    img.save(QCoreApplication::applicationDirPath() + "/chart_sector_panel.png");
    EXPECT_TRUE(cell_shows(img, w.P_class, w.MSF_class, 1, 1, QColor(255, 0, 0)));
    EXPECT_TRUE(cell_shows(img, w.P_class, w.MSF_class, 3, 1, QColor(0, 128, 0)));
    EXPECT_TRUE(cell_shows(img, w.P_class, w.MSF_class, 2, 1, QColor(0, 0, 255)));

    // An empty answer changes nothing; a server that is not set up is told
    // once on the title line, without a message box, and the rows stay.
    chart::fill_class_grid(w, {});
    EXPECT_EQ(w.L_class.caption(), "113/06/27 類股漲跌幅排行");
    chart::class_show(w, chart::chart_state().feed);
    EXPECT_EQ(w.L_class.caption(), "即時主機傳輸異常!!");
    w.L_class.set_caption("x");
    chart::class_show(w, chart::chart_state().feed);
    EXPECT_EQ(w.L_class.caption(), "x");
    EXPECT_TRUE(ui::test::messages().empty());
    EXPECT_EQ(ui::test::cell(w.MSF_class, 1, 0), "半導體");
}

}  // namespace
