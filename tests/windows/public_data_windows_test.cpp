// Every window, period and report of the program opened on a data folder
// filled from the exchanges' public data (public_data_support/): the columns
// no public source fills are empty there, and each reader takes an empty
// cell as no data. A window fails this test when it shows an error box,
// throws, or a drawing of the chart reports a failure; one that has only
// unfilled columns to show says so in its own words.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/folder_lock.h"
#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/stock.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "data/db/databases.h"
#include "program_windows.h"
#include "public_data_support/public_data_folder.h"
#include "radar/editor/f_multi2.h"
#include "reports/frame/f_report.h"
#include "strategy/platform/platform_window.h"
#include "strategy/program/token.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui_support/harness.h"

namespace {

// Ten lines that each take a daily term, the line that tests them together
// and the program's two closing lines (token lines as the radar editor keeps
// them).
std::vector<std::string> twelve_daily_terms() {
    return {
        "100|008|0340A",
        "101|008|0341A",
        "102|008|0370A",
        "103|008|0360A",
        "104|008|0350A",
        "105|008|0320A",
        "106|008|0330A",
        "107|008|0310A",
        "108|008|054外資20",
        "109|008|0450A",
        "017|100|009|101|014|102|009|0251000|014|103|009|0251|014|105|001|106|009|0250|014|108|009|0250|014|109|009|"
        "0250|014|0550A|008|0250|021",
        "024",
        "020",
    };
}

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void reset_shared_state() {
    app::release_data_folder();
    app::shell() = app::ShellState{};
    common::dialog_vars() = common::DialogVars{};
    common::stock_list() = common::StockList{};
    chart::chart_state() = chart::ChartState{};
}

class PublicDataWindows : public ui::test::WindowTest {
protected:
    PublicDataWindows() {
        test_support::fill_from_public_data(folder);
        platform.clock.set(2023, 2, 22, 15, 0);
        register_program_windows();
        reset_shared_state();
        common::stock_list().stk_list[0] = "2330  台積電";
        chart::set_paint_failure_sink([this](const std::string& line) { failures.push_back(line); });
    }
    ~PublicDataWindows() override {
        chart::set_paint_failure_sink(nullptr);
        reset_shared_state();
    }

    // The failures a drawing reported since the last call, said once each.
    std::vector<std::string> take_failures() {
        std::vector<std::string> out;
        std::set<std::string> seen;
        for (const std::string& f : failures)
            if (seen.insert(f).second) out.push_back(f);
        failures.clear();
        return out;
    }

    // The message boxes shown since the last call, but the questions a test
    // answered.
    std::vector<std::string> take_messages() {
        std::vector<std::string> out;
        const auto& shown = ui::test::messages();
        for (std::size_t i = messages_seen; i < shown.size(); ++i)
            if (shown[i].icon != ui::Icon::question && shown[i].buttons != ui::Buttons::yes_no_cancel)
                out.push_back(shown[i].text);
        messages_seen = shown.size();
        return out;
    }

    static std::string stock_name(const std::string& code) {
        auto comb = db::open_db(db::Database::comb);
        const auto v = comb.scalar("select stk_name from stkname where stk_no = ?", {code});
        return v && !v->is_null() ? v->as_text() : "";
    }

    // The disclaimer is not shown at the start.
    void write_records_off() {
        common::RecordWriter w;
        w.text_line("OFF");
        w.save(folder.file("anno.inf").string());
    }

    chart::f_pan& open_chart(const std::string& stock) {
        common::stock_list().stk_list[0] = stock;
        auto& w = static_cast<chart::f_pan&>(ui::show_form("f_pan"));
        w.set_window_state(ui::WindowState::normal);
        w.move(0, 0, 24000, 11000);
        app::shell().frame_w = static_cast<std::int16_t>(w.client_width());
        app::shell().grid_area_h = static_cast<std::int16_t>(w.client_height() - 250);
        settle(300);
        return w;
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    std::vector<std::string> failures;
    std::size_t messages_seen = 0;
};

TEST_F(PublicDataWindows, TheChartOpensInEveryPeriodOnAListedAndAnOtcShare) {
    for (const std::string code : {"2330", "5347", "000"}) {
        const std::string stock = common::stock_text(code, stock_name(code));
        SCOPED_TRACE(stock);
        chart::f_pan& w = open_chart(stock);
        for (auto* period : {&w.C_day, &w.C_week, &w.C_month, &w.C_day}) {
            ui::test::click(*period);
            settle(200);
            for (const std::string& f : take_failures()) ADD_FAILURE() << period->name() << ": " << f;
        }
        EXPECT_EQ(chart::chart_state().cur_stk.substr(0, 4), stock.substr(0, 4));
        ui::unload_form("f_pan");
        settle(100);
    }
}

TEST_F(PublicDataWindows, EveryRegisteredWindowOpens) {
    write_records_off();
    auto& frame = ui::show_form("MDIForm1");
    (void)frame;
    settle(200);
    for (const std::string& f : take_failures()) ADD_FAILURE() << "MDIForm1: " << f;
    for (const std::string& name : ui::registered_form_names()) {
        if (name == "MDIForm1" || ui::is_form_loaded(name)) continue;
        SCOPED_TRACE(name);
        // The platform asks which stocks' history it loads.
        if (name == "F_multi6") ui::test::answer_next_message(ui::Button::no);
        try {
            ui::show_form(name);
            settle(150);
            ui::unload_form(name);
            settle(50);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << " threw: " << e.what();
        }
        for (const std::string& f : take_failures()) ADD_FAILURE() << name << ": " << f;
    }
}

TEST_F(PublicDataWindows, AReportOfBigOrdersSaysTheFolderHasNone) {
    ui::show_form("F_rep_51");
    settle(100);
    auto* w = dynamic_cast<reports::ReportWindow*>(ui::find_form("F_rep_51"));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->L_title.caption().find("此資料夾沒有大單及散戶買賣資料"), std::string::npos) << w->L_title.caption();
    EXPECT_EQ(ui::test::cell(w->MSF[0], 1, 1), "");
    for (const std::string& m : take_messages()) ADD_FAILURE() << m;
}

TEST_F(PublicDataWindows, TheImportWroteThePlatformsStockLists) {
    const std::vector<std::string> first = common::read_stock_list(folder.file("stk1000.inf").string());
    ASSERT_FALSE(first.empty());
    EXPECT_NE(std::find(first.begin(), first.end(), "2330"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "5347"), first.end());
    for (const std::string& c : first) EXPECT_EQ(c.size(), 4u) << c;
}

TEST_F(PublicDataWindows, TheRadarRunsItsProgramOverTheImportedDays) {
    auto& w = static_cast<radar::F_multi2&>(ui::show_form("F_multi2"));
    settle(200);
    const std::vector<std::string> program = twelve_daily_terms();
    const auto refused = w.editor.set_program(program);
    ASSERT_FALSE(refused) << *refused;
    w.C_date.set_caption(radar::date_caption_of_key(common::date_key(common::Date{2023, 2, 1})));
    w.C_date2.set_caption(radar::date_caption_of_key(common::date_key(test_support::kPublicDataToday)));
    w.C_exec_Click();
    settle(200);
    EXPECT_GT(w.List1.list_count(), 0);
    for (const std::string& m : take_messages()) ADD_FAILURE() << m;
}

TEST_F(PublicDataWindows, ThePlatformScansEveryImportedStock) {
    ui::test::answer_next_message(ui::Button::yes);
    auto& w = static_cast<strategy::platform::Multi6Platform&>(ui::show_form("F_multi6"));
    QElapsedTimer t;
    t.start();
    while (!w.C_exec.enabled() && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(w.C_exec.enabled());
    settle(200);
    std::vector<std::string> lines;
    for (const auto& l :
         std::vector<std::vector<std::string>>{{"017", "0340L", "009", "02515", "021"}, {"024UO255"}, {"020"}})
        lines.push_back(strategy::join_line_tokens(l));
    w.state.program = strategy::Program(lines);
    w.Chk_float.set_value(0);
    w.C_exec_Click();
    settle(300);
    EXPECT_GT(w.List1.list_count(), 0);
    for (const std::string& m : take_messages()) ADD_FAILURE() << m;
}

}  // namespace
