#include "screens/market/f_class.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <tuple>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "screens/market/market_grid.h"
#include "screens/market/market_text.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace screens::market {

namespace {

constexpr double kPaneW = 2655, kPaneH = 1695;
constexpr ui::Color kGridGrey = ui::RGB(196, 196, 196);
constexpr ui::Color kMarketCyan = ui::RGB(0, 200, 200);

ui::Rect rate_child(const ui::Rect& rate, double x, double w) { return {rate.left + x, rate.top - 240, w, 240}; }

}  // namespace

F_class::F_class(const SectorMarket& market)
    : ui::Form(market.form_name, ui::FormKind::document),
      P_rate(*this, "P_rate", market.rate_rect),
      Label4(P_rate, "Label4", market.shares_caption, {0, 1440, market.rate_rect.width, 255}),
      Label1(*this, "Label1", "資金比例", rate_child(market.rate_rect, 0, 900)),
      Label3(*this, "Label3", "資料日期:", rate_child(market.rate_rect, 960, 900)),
      L_date(*this, "L_date", "", rate_child(market.rate_rect, 1860, 1800)),
      Label2(*this, "Label2", "查詢日期", market.date_label),
      C_date(*this, "C_date", "930102", market.date_button),
      C_start(*this, "C_start", "開始查詢", market.start_button),
      C_market(*this, "C_market", market.switch_caption, market.switch_button),
      market_(market) {
    set_caption(market.caption);
    set_client_size(15240, market.client_height);
    for (std::size_t i = 0; i < market.panes.size(); ++i) {
        const double left = 360 + 3000.0 * static_cast<double>(i % 5);
        const double top = market.row_tops[i / 5];
        const std::string n = "(" + std::to_string(i) + ")";
        P_cls.push_back(std::make_unique<ui::Canvas>(*this, "P_cls" + n, ui::Rect{left, top, kPaneW, kPaneH}));
        L_name.push_back(std::make_unique<ui::Label>(*this, "L_name" + n, market.panes[i].caption,
                                                     ui::Rect{left, top - 240, 1320, 240}));
        L_point.push_back(std::make_unique<ui::Label>(*this, "L_point" + n, "",
                                                      ui::Rect{left + kPaneW - 1320, top - 180, 1320, 240}));
        L_name.back()->set_fore_color(ui::colors::violet);
        L_point.back()->set_alignment(ui::Align::right);
        P_cls.back()->set_back_color(ui::colors::white);
        P_cls.back()->set_auto_redraw(true);
    }
    P_rate.set_back_color(ui::colors::white);
    P_rate.set_auto_redraw(true);
    Label4.set_alignment(ui::Align::center);
    Label4.set_fore_color(ui::market::fall_text);
    Label4.set_back_color(ui::colors::white);
    Label1.set_fore_color(ui::market::rise);
    Label3.set_fore_color(ui::colors::blue);
    L_date.set_fore_color(ui::colors::blue);
    C_date.set_back_color(ui::colors::light_yellow);
    C_start.set_back_color(ui::colors::light_cyan);
    C_market.set_back_color(ui::colors::peach);
    C_date.on_click = [this] { C_date_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
    C_market.on_click = [this] { C_market_Click(); };
}

void F_class::Form_Load() {
    try {
        if (const auto newest = db::latest_trading_date()) query_key = common::trim(*newest);
    } catch (const std::exception& e) {
        report_failure(e);
    }
    query_date = screen_date_of_key(query_key);
    C_date.set_caption(query_date);
    cls_codes.clear();
    for (const SectorPane& p : market_.panes)
        if (p.code) cls_codes.emplace_back(p.code);
    geo = pane_geometry(P_cls[0]->width(), P_cls[0]->height(), P_rate.height());
    draw_cls_frames();
    if (market_.query_on_open) C_start_Click();
}

void F_class::draw_cls_frames() {
    const double hour_w = (geo.axis_right - geo.axis_left) / 4.5;
    for (auto& pane : P_cls) {
        ui::Canvas& c = *pane;
        c.cls();
        c.set_draw_style(ui::DrawStyle::solid);
        for (double x = geo.axis_left; x <= geo.axis_right; x += hour_w) c.line(x, 0, x, c.height(), kGridGrey);
        c.line(geo.axis_right, 0, geo.axis_right, c.height(), kGridGrey);
        c.set_draw_style(ui::DrawStyle::dot);
        for (double y = geo.grid_top; y <= geo.grid_bottom; y += geo.pct_step)
            c.line(geo.axis_right, y, geo.axis_left, y, kGridGrey);
        c.set_draw_style(ui::DrawStyle::solid);
        c.line(geo.axis_right, geo.zero_y, geo.axis_left, geo.zero_y, ui::colors::black);
        static constexpr std::pair<double, const char*> hours[] = {
            {210, "9"}, {690, "10"}, {1200, "11"}, {1700, "12"}, {2220, "13"}};
        // The hours stand on the grid's foot, whole inside the pane and clear
        // of the lowest percentage at its left, each on a patch of the pane's
        // own colour that the grid lines under it break for.
        const double hour_y = std::min<double>(geo.grid_bottom - 80, c.scale_height() - c.text_height());
        const bool beside_scale = hour_y < geo.zero_y + 520 + c.text_height();
        const double scale_right = 30 + c.text_width("-4") + 45;
        for (const auto& [at, text] : hours) {
            const double x = beside_scale ? std::max(at, scale_right) : at;
            c.filled_box(x, hour_y, x + c.text_width(text), hour_y + c.text_height(text), c.back_color());
            c.print_at(x, hour_y, text, ui::colors::black);
        }
        static constexpr std::tuple<double, double, const char*> scale[] = {
            {80, -60, "0"}, {80, -360, "2"}, {80, -660, "4"}, {0, -840, "(%)"}, {30, 200, "-2"}, {30, 520, "-4"}};
        for (const auto& [x, dy, text] : scale) c.print_at(x, geo.zero_y + dy, text, ui::colors::red);
    }
    const double h = P_rate.height(), w = P_rate.width();
    P_rate.cls();
    const double end = common::round_even(h - market_.rate_base_offset);
    const double step = common::round_even((h - market_.rate_base_offset) / 10);
    P_rate.set_draw_style(ui::DrawStyle::dot);
    for (double y = 0; step > 0 && y <= end; y += step) P_rate.line(0, y, w, y, ui::colors::light_gray);
    P_rate.set_draw_style(ui::DrawStyle::solid);
    P_rate.line(0, h - market_.rate_base_offset, w, h - market_.rate_base_offset, ui::colors::deep_blue);
}

void F_class::C_start_Click() {
    std::vector<float> quantities(cls_codes.size(), 0.0f);
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        db::Connection user = db::open_db(db::Database::user);
        draw_cls_frames();
        const auto to_origin = [&] {
            for (auto& pane : P_cls) {
                pane->set_current_x(geo.axis_left);
                pane->set_current_y(geo.zero_y);
            }
        };
        const auto plot = [&](ui::Canvas& c, int k, std::optional<float> pct, ui::Color colour) {
            if (pct) c.line_to(geo.axis_left + k * geo.min_step, geo.zero_y - *pct * geo.pct_step, colour);
        };
        to_origin();
        db::Rows m = comb.query("select cls_ms from day_class where stk_date = ? order by stk_hhmm", {query_key});
        if (!m.next()) {
            ui::message_box(C_date.caption() + "無資料!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
        } else {
            L_date.set_caption(split_screen_date(query_date, " / "));
            // A base of 0 gives no percentage: that line is left out.
            const float base = static_cast<float>(m.real(0));
            int k = 0;
            do {
                const auto pct = percent_change(static_cast<float>(m.real(0)), base);
                for (auto& pane : P_cls) plot(*pane, k, pct, kMarketCyan);
                ++k;
            } while (m.next());

            to_origin();
            std::string cols;
            for (const SectorPane& p : market_.panes) cols += std::string(cols.empty() ? "" : ", ") + p.column;
            db::Rows s =
                comb.query("select " + cols + " from " + market_.class_table + " where stk_date = ? order by stk_hhmm",
                           {query_key});
            if (s.next()) {
                const std::size_t n = P_cls.size();
                std::vector<float> bases(n), last(n);
                for (std::size_t i = 0; i < n; ++i) bases[i] = static_cast<float>(s.real(static_cast<int>(i)));
                k = 0;
                do {
                    for (std::size_t i = 0; i < n; ++i) {
                        last[i] = static_cast<float>(s.real(static_cast<int>(i)));
                        plot(*P_cls[i], k, percent_change(last[i], bases[i]), ui::colors::red);
                    }
                    ++k;
                } while (s.next());
                for (std::size_t i = 0; i < n; ++i) {
                    const PointLabel l = point_label(last[i], bases[i]);
                    L_point[i]->set_fore_color(l.color);
                    L_point[i]->set_caption(l.text);
                }
            }
        }
        for (std::size_t i = 0; i < cls_codes.size(); ++i) {
            if (!db::stk_table_exists(cls_codes[i])) continue;
            if (const auto q = user.scalar(
                    "select stk_qty from " + db::quote_name(cls_codes[i]) + " where stk_date = ?", {query_key});
                q && !q->is_null())
                quantities[i] = static_cast<float>(q->as_real());
        }
    } catch (const std::exception& e) {
        report_failure(e);
    }
    draw_shares(quantities);
}

void F_class::draw_shares(const std::vector<float>& quantities) {
    P_rate.print_at(50, 50, "(%)", ui::colors::black);
    const auto shares = money_shares(quantities);
    if (!shares) return;
    const double base = P_rate.height() - market_.bar_base_offset;
    // Each share stands above its bar and above the base line, which runs a
    // little above the bars' foot.
    const double line = P_rate.height() - market_.rate_base_offset, text_h = P_rate.text_height();
    for (std::size_t i = 0; i < shares->size(); ++i) {
        const double x = market_.bar_left + market_.bar_spacing * static_cast<double>(i);
        const double top = base - (*shares)[i] * geo.share_step;
        P_rate.filled_box(x, top, x + 300, base, ui::colors::red);
        P_rate.print_at(x, std::max(0.0, std::min(top, line) - text_h), common::format_number((*shares)[i], "##0.0"),
                        ui::colors::black);
    }
}

void F_class::C_date_Click() {
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (picked.empty()) return;
    query_date = picked;
    query_key = key_of_screen_date(picked);
    C_date.set_caption(query_date);
}

void F_class::C_market_Click() {
    ui::show_form(market_.twin);
    unload();
}

}  // namespace screens::market
