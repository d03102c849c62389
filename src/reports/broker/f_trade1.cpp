#include "reports/broker/f_trade1.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "data/db/databases.h"
#include "reports/broker/broker_window.h"
#include "reports/frame/rep_files.h"
#include "ui/palette.h"

namespace reports::broker {

F_trade1::F_trade1() : ui::Form("F_trade1") {
    set_caption("大盤多空力道分析圖");
    set_client_size(5070, 9480);
    C_date1.set_back_color(ui::colors::yellow);
    C_date2.set_back_color(ui::colors::yellow);
    C_ok.set_back_color(ui::colors::light_green);
    P_ttl.set_back_color(ui::colors::dark_green);
    P_dtl.set_back_color(ui::colors::white);
    C_date1.on_click = [this] { C_date1_Click(); };
    C_date2.on_click = [this] { C_date2_Click(); };
    C_ok.on_click = [this] { C_ok_Click(); };
}

void F_trade1::Form_Load() {
    const auto& range = app::shell().range_dates;
    if (!range[1].empty()) {
        C_date1.set_caption(shown_date(range[0]));
        C_date2.set_caption(shown_date(range[1]));
    } else {
        try {
            auto user = db::open_db(db::Database::user);
            if (const auto d = db::newest_day_table_date(user)) {
                C_date1.set_caption(shown_date(*d));
                C_date2.set_caption(shown_date(*d));
            }
        } catch (const std::exception& e) {
            report_read_failure(e);
        }
    }
    picking_date = false;
    C_ok_Click();
}

void F_trade1::Form_Deactivate() {
    if (!picking_date) unload();
}

void F_trade1::pick_date(ui::CommandButton& b) {
    picking_date = true;
    if (const auto picked = app::pick_day(b.caption())) b.set_caption(picked->text);
    picking_date = false;
}

void F_trade1::C_date1_Click() { pick_date(C_date1); }
void F_trade1::C_date2_Click() { pick_date(C_date2); }

void F_trade1::C_ok_Click() {
    C_ok.set_enabled(false);
    const std::string from = caption_date_key(C_date1.caption()), to = caption_date_key(C_date2.caption());
    P_ttl.cls();
    P_dtl.cls();
    if (from > to) {
        P_dtl.print_at(1800, P_dtl.scale_height() / 2 - 100, "日期區間錯誤!!", ui::colors::red);
        C_ok.set_enabled(true);
        return;
    }
    long close_band = 0;
    try {
        auto comb = db::open_db(db::Database::comb);
        power = read_market_power(comb, from, to);
        auto user = db::open_db(db::Database::user);
        close_band = close_band_of(user, to);
    } catch (const std::exception& e) {
        power = MarketPower{};
        report_read_failure(e);
    }
    draw(close_band);
    C_ok.set_enabled(true);
}

void F_trade1::draw(long close_band) {
    const double bull = power.bull_total, bear = power.bear_total;
    if (!(bull + bear > 0)) return;
    const double W = P_ttl.scale_width(), H = P_ttl.scale_height();
    P_ttl.filled_box(0, 0, bull / (bull + bear) * W, H, ui::colors::scarlet);
    // Each total keeps to its own part of the strip (large totals in a smaller font).
    constexpr double kGap = 60;
    P_ttl.print_within(60, 70, "多: " + common::format_number(bull, "###0.0"), ui::colors::white, 1780 - 60 - kGap);
    P_ttl.print_within(3900, 70, "空: " + common::format_number(bear, "###0.0"), ui::colors::white, W - 3900);
    P_ttl.print_within(1780, 70,
                       "差: " + common::format_number(bull - bear, "###0.00") + "   " +
                           common::format_number(std::abs(bull - bear) / (bull + bear) * 100, "##0.00") + "%",
                       ui::colors::white, 3900 - 1780 - kGap);

    const double DW = P_dtl.scale_width(), HD = P_dtl.scale_height();
    const int top = power.top_band;
    const long row_height = std::lround(HD / (top + 1));
    auto row_of = [top](long k) { return top - k + 1; };
    for (int r = 2; r <= top + 1; r += 2)
        P_dtl.filled_box(0, (r - 1) * row_height, DW, r * row_height, ui::colors::light_gray);
    const long close_row = row_of(close_band - power.base_band);
    P_dtl.filled_box(0, (close_row - 1) * row_height, DW, close_row * row_height, ui::colors::yellow);

    std::int64_t m = 1;
    for (int k = 0; k <= top; ++k) m = std::max({m, power.bull_amt[k], power.bear_amt[k]});
    // The bars leave each side a margin of 500 twips, or as much as the band
    // figure and the widest net figure need (up to a third of the surface;
    // a figure wider than that is printed smaller).
    auto net_text = [](double d) { return common::format_number(d / 100, "##0.00"); };
    double widest = 0;
    for (int k = 0; k <= top; ++k)
        widest = std::max(widest, P_dtl.text_width(net_text(std::abs(static_cast<double>(power.bull_amt[k]) -
                                                                     static_cast<double>(power.bear_amt[k])))));
    const double band_w = P_dtl.text_width(std::to_string((power.base_band + top) * 10));
    const double margin = std::min(std::max(500.0, band_w + widest + 180), DW / 3);
    const double unit = ((DW - 2 * margin) / 2) / static_cast<double>(m);
    const double mid = DW / 2;
    // Rows less tall than a figure print a net figure only where it
    // clears the one printed above it on its side.
    const double text_h = P_dtl.text_height();
    double bull_clear = -text_h, bear_clear = -text_h;
    for (int k = top; k >= 0; --k) {
        const long r = row_of(k);
        const double y1 = (r - 1) * row_height + 15, y2 = r * row_height - 15;
        const double label_x = top > 50 && r % 2 == 0 ? 4270 : 0;
        P_dtl.print_at(label_x, (r - 1) * row_height + 10, std::to_string((power.base_band + k) * 10),
                       ui::colors::gray);
        const auto bull_k = static_cast<double>(power.bull_amt[k]), bear_k = static_cast<double>(power.bear_amt[k]);
        if (bull_k > 0) P_dtl.box(mid - unit * bull_k, y1, mid, y2, ui::RGB(255, 160, 255));
        if (bear_k > 0) P_dtl.box(mid + unit * bear_k, y1, mid, y2, ui::RGB(160, 160, 255));
        if (bull_k > bear_k) {
            const double d = bull_k - bear_k;
            P_dtl.filled_box(mid - unit * d, y1, mid, y2, ui::colors::red);
            if (y1 >= bull_clear) {
                const double from = label_x == 0 ? band_w + 60 : 0;
                P_dtl.print_within(mid - unit * d - 60, y1, net_text(d), ui::colors::red, mid - unit * d - 60 - from,
                                   true);
                bull_clear = y1 + text_h;
            }
        } else if (bear_k > bull_k) {
            const double d = bear_k - bull_k;
            P_dtl.filled_box(mid + unit * d, y1, mid, y2, ui::colors::dark_green);
            if (y1 >= bear_clear) {
                P_dtl.print_within(mid + unit * d + 120, y1, net_text(d), ui::colors::dark_green,
                                   DW - (mid + unit * d + 120));
                bear_clear = y1 + text_h;
            }
        }
    }
    P_dtl.line(mid, 0, mid, HD, ui::colors::gray);
}

}  // namespace reports::broker
