#pragma once
// A chart window over a small data folder. The chart's, the shell's and the
// stock list's state start fresh and are cleared again after the test; slot 0
// of the stock list holds "1101  台泥". The folder's data source is the data
// server ("SOURCE" "server" in sources.inf), so that the online mode reads
// the data server's pages and slots; a test of the exchange's live quotes
// sets it back with set_source(), and a fixture with a data folder of its own
// calls set_source() for it.

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "chart/windows.h"
#include "common/stock_list.h"
#include "data/db/folders.h"
#include "data/exchange/sources.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/form.h"
#include "ui_support/harness.h"

class ChartWindowTest : public ui::test::WindowTest {
protected:
    ChartWindowTest() {
        chart::register_windows();
        reset_state();
        common::stock_list().stk_list[0] = "1101  台泥";
        set_source(data::exchange::DataSource::server);
    }
    ~ChartWindowTest() override { reset_state(); }

    void set_source(data::exchange::DataSource source) {
        data::exchange::Sources s = data::exchange::default_sources();
        s.source = source;
        data::exchange::write_sources(db::folders().native_data, s);
    }

    // The two stocks most window tests use: 1101 over two days, 2330 over one.
    void add_two_stocks() {
        folder.add_stock("1101", "台泥");
        folder.add_day_bars("1101", {{"A30102", 14, 14.5, 13.8, 14.1, 800}, {"A30103", 14.1, 15, 14, 14.8, 900}});
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"A30103", 130, 131, 129, 130.5, 30000}});
    }

    // The frame's layout numbers the panes are placed from: a main window
    // of 24,000 twips (1,600 pixels).
    static void set_frame_layout() {
        app::shell().frame_w = 24000;
        app::shell().grid_area_h = 8000;
        app::shell().pan_area_h = 9000;
    }

    // The window as large as the test screen allows, the side panel laid out
    // for that width.
    static void show_whole(chart::f_pan& w) {
        w.set_window_state(ui::WindowState::normal);
        w.move(0, 0, 24000, 11000);
        app::shell().frame_w = static_cast<std::int16_t>(w.client_width());
        app::shell().grid_area_h = static_cast<std::int16_t>(w.client_height() - 250);
        w.Timer5.tick();
    }

    // The window with its poller stopped (the tests tick it themselves); after
    // its first tick, which serves the start-up's "chg_wall", when asked.
    chart::f_pan& open(bool first_tick = true) {
        auto& w = static_cast<chart::f_pan&>(ui::show_form("f_pan"));
        w.Timer1.set_enabled(false);
        if (first_tick) w.Timer1.tick();
        return w;
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;

private:
    static void reset_state() {
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
        common::stock_list() = common::StockList{};
    }
};
