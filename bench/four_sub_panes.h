#pragma once
// The chart window over chart_bars.h's 850 visible bars with the KD, volume,
// MACD and RSI panes listed in sub-panes 1..4 and their settings files
// written.

#include "chart_bars.h"

#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/osc/tec_pane.h"
#include "chart/shell/f_pan.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"

struct FourSubPaneWindow {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder{false};
    chart::f_pan w;
    FourSubPaneWindow() {
        chart::ChartState& s = chart::chart_state();
        fill_chart_bars(s);
        set_chart_area(s);
        s.first_bar = 1;
        s.desk_setup[27] = "點線";
        s.desk_setup[28] = "8421504";
        s.tec_count = 4;
        s.tec_list_no[1] = chart::tec::kd;
        s.tec_list_no[2] = chart::tec::qty;
        s.tec_list_no[3] = chart::tec::macd;
        s.tec_list_no[4] = chart::tec::rsi;
        folder.write_file("kd.inf", "\"9\",\"3\",\"3\",255,65280,1,2,3,16711680\r\n");
        folder.write_file("qty.inf", "255,65280,16776960,1,2,3\r\n\"1\",\"5\"\r\n\"1\",\"20\"\r\n");
        folder.write_file("macd.inf", "\"9\",\"12\",\"26\",255,65280,16711680,16776960,1,2,3,4\r\n");
        folder.write_file("rsi.inf", "\"1\",\"6\",255,1\r\n\"1\",\"12\",65280,2\r\n\"0\",\"24\",1,3\r\n");
        chart::register_sub_pane_engines();
        // After the settings files: the scroll bar's change repaints the panes.
        w.VScroll1.set_max(1);
        w.VScroll1.set_value(1);
    }
};
