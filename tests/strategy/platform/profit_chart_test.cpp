#include "strategy/platform/profit_chart.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>

#include "common/text_file.h"
#include "strategy/platform/f_fig.h"
#include "strategy/platform/platform_window.h"
#include "support/data_folder.h"
#include "ui_support/harness.h"

using namespace strategy::platform;
namespace t = ui::test;

namespace {

// Trades of one lot whose profits are the given amounts (points × 1000).
std::vector<Trade> trades_of(const std::vector<double>& profits) {
    std::vector<Trade> out;
    for (double p : profits) {
        Trade tr;
        tr.dir = 1;
        tr.units = 1;
        tr.diff = static_cast<float>(p / 1000);
        out.push_back(tr);
    }
    return out;
}

}  // namespace

TEST(ProfitChart, NearestStepTakesTheCloserTableEntry) {
    const std::pair<double, double> cases[] = {{25, 25},   {37.5, 50},       {60, 50},        {80, 100},
                                               {55.6, 50}, {1, 1},           {0.2, 1},        {-3, 1},
                                               {1.5, 2},   {6e8, 500000000}, {300000, 250000}};
    for (const auto& [target, step] : cases) EXPECT_EQ(nearest_axis_step(target), step) << target;
    EXPECT_EQ(nearest_axis_step(3.5, true), 5);  // a tie takes the larger
}

TEST(ProfitChart, CurveMarksNewHighsAndScalesBothAxes) {
    const ProfitCurve c = profit_curve(trades_of({1000, 500}));
    EXPECT_EQ(c.points, (std::vector<double>{1000, 1500}));
    EXPECT_EQ(c.new_high, (std::vector<bool>{true, true}));
    const ProfitScale s = profit_scale(c);
    EXPECT_DOUBLE_EQ(s.top, 1550);
    EXPECT_DOUBLE_EQ(s.bottom, 950);
    EXPECT_EQ(s.vstep, 50);
    EXPECT_EQ(s.hstep, 1);
    EXPECT_EQ(s.k, 2);
    EXPECT_DOUBLE_EQ(s.yscale, 10);
    EXPECT_FLOAT_EQ(s.xscale, 4750);

    // Equal to the highest so far is no new high; the first point always is.
    EXPECT_EQ(profit_curve(trades_of({-500, 500, -200, 700})).new_high, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(profit_curve(trades_of({-200000, 1000})).new_high, (std::vector<bool>{true, true}));

    EXPECT_EQ(profit_scale(profit_curve(trades_of(std::vector<double>(11, 100)))).k, 12);
    EXPECT_EQ(profit_scale(profit_curve(trades_of(std::vector<double>(20, 100)))).k, 21);
}

// Curves far from 0 span their own range, and a flat curve still gets one.
TEST(ProfitChart, RangeFollowsTheCurveWhereverItLies) {
    struct Case {
        const char* name;
        std::vector<double> profits;
        double lowest, highest;
    };
    const Case cases[] = {
        {"all large", {200000, 100000}, 200000, 300000},
        {"all very negative", {-300000, 50000}, -300000, -250000},
        {"flat", {1000, 0}, 1000, 1000},
    };
    for (const Case& c : cases) {
        const ProfitCurve curve = profit_curve(trades_of(c.profits));
        EXPECT_DOUBLE_EQ(curve.lowest, c.lowest) << c.name;
        EXPECT_DOUBLE_EQ(curve.highest, c.highest) << c.name;
        const ProfitScale s = profit_scale(curve);
        EXPECT_LT(s.bottom, c.lowest) << c.name;
        EXPECT_GT(s.top, c.highest) << c.name;
        EXPECT_TRUE(std::isfinite(s.yscale)) << c.name;
    }
}

namespace {

class ProfitChartWindow : public t::WindowTest {
protected:
    ProfitChartWindow() { register_profit_chart(); }

    F_fig& open(const std::vector<double>& profits) {
        auto& f = static_cast<F_fig&>(ui::show_form("F_fig"));
        f.use_trades(trades_of(profits));
        return f;
    }
};

}  // namespace

TEST_F(ProfitChartWindow, FewerThanTwoTradesCloseTheWindow) {
    for (const std::vector<double>& profits : {std::vector<double>{}, std::vector<double>{100}}) {
        F_fig& f = open(profits);
        f.P_m.set_recording(true);
        t::answer_next_message(ui::Button::ok);
        f.Timer1.tick();
        EXPECT_EQ(t::messages().back().text, "無回測資料");
        EXPECT_FALSE(ui::is_form_loaded("F_fig"));
    }
}

TEST_F(ProfitChartWindow, DrawsAxesCurveAndNewHighsWhereTheyBelong) {
    F_fig& f = open({1000, 500});
    EXPECT_EQ(f.caption(), "回測績效走勢圖");
    EXPECT_GE(f.client_width(), 11295 - 15);
    EXPECT_GE(f.client_height(), 7455 - 15);
    EXPECT_TRUE(f.Timer1.running());
    f.Timer1.tick();
    EXPECT_FALSE(f.Timer1.running());

    // y(1000) = 6000, y(1500) = 1000; x(1) = 6250, x(2) = 11000.
    // The vertical axis, under the dotted grid line of trade 0.
    EXPECT_TRUE(t::pixel(f.P_m, 1485, 3020) == ui::RGB(48, 48, 48) ||
                t::pixel(f.P_m, 1515, 3020) == ui::RGB(48, 48, 48));
    EXPECT_EQ(t::pixel(f.P_m, 4000, 6500), ui::RGB(48, 48, 48));  // horizontal axis
    // New highs after trades 1 and 2 (beside the curve through their centres).
    EXPECT_EQ(t::pixel(f.P_m, 6235, 6015), ui::RGB(192, 0, 192));
    EXPECT_EQ(t::pixel(f.P_m, 11010, 1010), ui::RGB(192, 0, 192));
    EXPECT_EQ(t::pixel(f.P_m, 8625, 3500), ui::RGB(0, 80, 160));          // the curve between them
    EXPECT_EQ(t::pixel(f.P_m, 3000, 3000), t::pixel(f.P_m, 3000, 3100));  // plain ground off the grid

    // Labels left of the axis: some ink beside the 1,000.00 line.
    bool ink = false;
    for (double x = 0; x < 1460 && !ink; x += 15)
        for (double y = 5920; y < 6160 && !ink; y += 15) ink = t::pixel(f.P_m, x, y) == ui::RGB(48, 48, 48);
    EXPECT_TRUE(ink);

    const QString png = QCoreApplication::applicationDirPath() + "/strategy_F_fig.png";
    EXPECT_TRUE(t::save_png(f, png.toStdString()));

    t::click(f.C_print);
    ASSERT_EQ(t::printouts().size(), 1u);
    EXPECT_EQ(t::printouts().back().what, "P_m");
    EXPECT_TRUE(f.P_m.auto_redraw());
}

// 獲利走勢圖 of the back-test area opens the chart on the last run's trades.
TEST_F(ProfitChartWindow, BackTestButtonShowsTheLastRunsTrades) {
    test_support::DataFolder folder;
    register_windows();
    Multi6Platform::request_quiet_start();
    auto& w = static_cast<Multi6Platform&>(ui::show_form("F_multi6"));
    w.Timer1.set_enabled(false);
    w.Timer3.tick();
    for (const Trade& tr : trades_of({1000, 500})) w.trade_list.book_trade(tr);
    t::click(w.C_trdpic);
    ASSERT_TRUE(ui::is_form_loaded("F_fig"));
    auto& f = static_cast<F_fig&>(*ui::find_form("F_fig"));
    const std::size_t shown = t::messages().size();
    f.Timer1.tick();
    EXPECT_EQ(t::messages().size(), shown);
    EXPECT_EQ(t::pixel(f.P_m, 6235, 6015), ui::RGB(192, 0, 192));
}

// 列印 prints on the printer the last printer dialog chose, with no dialog of
// its own. Before any dialog, on a desktop without a printer, it says why it
// cannot print. Into a printer file that is there already (the last report's
// printout) it asks first: 取消 prints nothing, 否 writes beside the file and
// says where; the file itself is never replaced without a 是.
TEST_F(ProfitChartWindow, PrintingSaysWhyItCannotAndNeverReplacesAFileSilently) {
    test_support::DataFolder folder;
    F_fig& f = open({1000, 500});
    f.Timer1.tick();

    t::set_desktop_printer(false);
    t::answer_next_message(ui::Button::ok);
    t::click(f.C_print);
    ASSERT_EQ(t::messages().size(), 1u);
    EXPECT_EQ(t::messages()[0].text.rfind("列印失敗!!\n", 0), 0u) << t::messages()[0].text;
    EXPECT_NE(t::messages()[0].text.find("尚未選擇印表機"), std::string::npos) << t::messages()[0].text;
    EXPECT_TRUE(t::printouts().empty());

    // The report's printout through the printer dialog writes its file.
    const std::filesystem::path pdf = folder.data() / "report.pdf";
    t::answer_next_printer(ui::PrinterSetup{.output_file = pdf.string()});
    ASSERT_TRUE(ui::choose_printer());
    ASSERT_TRUE(ui::print_canvas(f.P_m));
    EXPECT_EQ(t::messages().size(), 1u);  // the dialog asked about the file: no question
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string report = common::read_file_bytes(pdf.string());

    t::answer_next_message(ui::Button::cancel);
    t::click(f.C_print);
    ASSERT_EQ(t::messages().size(), 2u);
    EXPECT_EQ(t::messages()[1].text.rfind("列印檔 C:\\tovek\\report.pdf 已存在。", 0), 0u) << t::messages()[1].text;
    EXPECT_NE(t::messages()[1].text.find("C:\\tovek\\report(2).pdf"), std::string::npos);
    EXPECT_EQ(t::messages().size(), 2u);  // not printed, and nothing more to say
    EXPECT_FALSE(std::filesystem::exists(folder.data() / "report(2).pdf"));

    t::answer_next_message(ui::Button::no);
    t::answer_next_message(ui::Button::ok);
    t::click(f.C_print);
    ASSERT_EQ(t::messages().size(), 4u);
    EXPECT_EQ(t::messages()[3].text, "已列印至 C:\\tovek\\report(2).pdf");
    EXPECT_TRUE(std::filesystem::exists(folder.data() / "report(2).pdf"));
    EXPECT_EQ(common::read_file_bytes(pdf.string()), report);
}
