#pragma once
// The chart window open on a stock of 80 weekdays (a gentle wave around 100)
// with the index "000" beside it, drawn once, for the tools that the mouse
// and the toolbar drive. Mouse points are twips of the pane.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_window_test.h"
#include "chart/shell/f_pan.h"
#include "support/data_folder.h"
#include "ui/canvas.h"
#include "ui/form.h"
#include "ui_support/harness.h"

class ChartTools : public ChartWindowTest {
protected:
    static constexpr int kBars = 80;

    ChartTools() {
        set_frame_layout();
        add_wave_stock("2330", "台積電", 100);
        add_wave_stock("000", "加權指數", 9000);
        common::stock_list().stk_list[0] = "2330  台積電";
        folder.write_file("pan_info.txt", "\"2\"\r\n");
    }

    // A window of another part, as a plain form under its name (once per
    // program).
    static void stand_in(const std::string& name) {
        struct StandIn : ui::Form {
            explicit StandIn(const std::string& n) : ui::Form(n) {}
        };
        if (!ui::is_form_registered(name))
            ui::register_form_as<StandIn>(name, [name] { return std::make_unique<StandIn>(name); });
    }

    void add_wave_stock(const std::string& code, const std::string& name, double base) {
        folder.add_stock(code, name);
        const auto keys = test_support::weekday_keys({2014, 2, 3}, kBars);
        std::vector<test_support::day_bar> days;
        for (int i = 0; i < kBars; ++i) {
            const double c = base * (1 + 0.05 * std::sin(i / 6.0));
            days.push_back({keys[static_cast<std::size_t>(i)], c * 0.998, c * 1.01, c * 0.99, c, 1000.0 + 10 * i});
        }
        folder.add_day_bars(code, days);
    }

    static chart::ChartState& s() { return chart::chart_state(); }

    // The x of the body centre of bar b in the current view.
    double x_of_bar(const chart::f_pan& w, int b) const {
        const double P = s().bar_width * 112.0;
        const int place = s().end_bar + s().right_blank - b + 1;
        return w.P_main_m.width() - 80 - place * P + P * s().x_scale / 2;
    }
    // The y of a price on the main pane.
    double y_of(const chart::f_pan& w, double price) const {
        return w.P_main_m.height() - (price - s().main_base) * s().main_scale;
    }

    // Whether the pixel at (x, y) or one next to it shows the colour.
    static bool shows_near(const ui::Canvas& c, double x, double y, ui::Color color) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (ui::test::pixel(c, x + 15.0 * dx, y + 15.0 * dy) == color) return true;
        return false;
    }

    // A hover (no button) then a press and release at the same point.
    static void click_at(ui::Canvas& c, double x, double y, int button = ui::mouse_left, int shift = 0) {
        ui::test::mouse_move(c, x, y, 0, shift);
        ui::test::mouse_down(c, x, y, button, shift);
        ui::test::mouse_up(c, x, y, button, shift);
    }
};
