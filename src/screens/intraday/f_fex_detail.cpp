#include "screens/intraday/f_fex_detail.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <tuple>

#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/price_limits.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/user_errors.h"
#include "screens/intraday/quote_marks.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace screens::intraday {

namespace {

constexpr const char* kErrorTitle = "錯誤訊息";
constexpr const char* kBadCode = "代號錯誤!!";
constexpr const char* kIndexFuture = "222";
// 09:00 on the futures time axis.
constexpr int kSpotStartMinute = 15;

void tell(const std::string& text) { ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, kErrorTitle); }

float need_number(const db::Rows& r, std::string_view column) {
    const auto v = r.number(r.column(column));
    if (!v) throw std::runtime_error("unreadable " + std::string(column));
    return static_cast<float>(*v);
}

}  // namespace

std::array<std::string, 60> futures_codes() {
    std::array<std::string, 60> codes;
    std::size_t i = 0;
    for (char kind : {'2', '3', '4', '5', '8'})
        for (int month = 1; month <= 12; ++month)
            codes[i++] = std::string(1, kind) + (month < 10 ? "0" : "") + std::to_string(month);
    return codes;
}

std::optional<std::string> spot_column(std::string_view code) {
    if (code.empty()) return std::nullopt;
    switch (code[0]) {
    case '2':
    case '4': return "cls_ms";
    case '3': return "cls_23";
    case '8': return "cls_28";
    default: return std::nullopt;
    }
}

std::vector<MinutePoint> read_spot_index(const std::string& column, std::string_view date) {
    std::vector<MinutePoint> out;
    db::Connection c = db::open_db(db::Database::comb);
    db::Rows r = c.query("select stk_hhmm, " + db::quote_name(column) +
                             " from day_class where stk_date = ? and stk_hhmm >= '0901' order by stk_hhmm",
                         {std::string(date)});
    while (r.next()) out.push_back({trade_minute(r.text(0), kFuturesLayout.session_start), r.real(1)});
    return out;
}

float futures_price_scale(double pane_height, float price_top, float price_bottom) {
    const double range = double(price_top) - price_bottom;
    return range > 0 ? static_cast<float>((pane_height - 400) / range) : 999999.0f;
}

F_fex_detail::F_fex_detail() : ui::Form("F_fex_detail", ui::FormKind::document) {
    set_caption("期指走勢及成交明細");
    set_client_size(10455, 7350);
    C_start.set_back_color(ui::colors::light_green);
    C_normal.set_back_color(ui::colors::yellow);
    C_pres.set_back_color(ui::colors::light_green);
    C_sep.set_back_color(ui::colors::light_cyan);

    style_chart_panels(P_top, {&title.L_stkno, &title.L_stkname, &title.L_s0, &title.L_s1, &L_date}, P_main, P_lft,
                       P_chip, {&chip.L_chip_caption, &chip.L_chip});

    build_quote_panel(
        P_under, Label10,
        {"開盤價", "最高價", "最低價", "收盤價", "成交量", "漲　跌", "漲跌幅", "指　數", "價　差", "未平倉"},
        {&quote.L_o, &quote.L_h, &quote.L_l, &quote.L_c, &quote.L_qty, &quote.L_diff, &quote.L_rate, &L_pnt,
         &L_pnt_diff, &L_un_num});

    Combo1.on_click = [this] { Combo1_Click(); };
    C_date.on_click = [this] { C_date_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
    C_normal.on_click = [this] { C_normal_Click(); };
    C_pres.on_click = [this] { C_pres_Click(); };
    C_sep.on_click = [this] { C_sep_Click(); };
}

void F_fex_detail::Form_Load() {
    spot_index_on = view.pres_lines_on = view.by_prc_on = false;
    title.L_s0.set_visible(false);
    title.L_s1.set_visible(false);
    try {
        db::Connection c = db::open_db(db::Database::user);
        if (c.table_exists(kIndexFuture)) {
            const auto newest = c.scalar("select max(stk_date) from " + db::quote_name(kIndexFuture));
            if (newest && !newest->is_null()) view.trade_date = common::trim(newest->as_text());
        }
        for (const std::string& code : futures_codes()) {
            if (!c.table_exists(code)) continue;
            const auto row =
                c.scalar("select count(*) from " + db::quote_name(code) + " where stk_date = ?", {view.trade_date});
            if (!row || row->as_integer() == 0) continue;
            const std::string n = common::trim(db::stock_name(c, code).value_or(""));
            Combo1.add_item(n.empty() ? code : code + " " + n);
        }
    } catch (const std::exception& e) {
        tell(db::logged_message(e));
    }
    if (Combo1.list_count() > 0) Combo1.set_list_index(0);
    show_trade_date();
    const std::string& d = view.trade_date;
    const std::string screen = common::date_key_to_picked(d).value_or(d);
    L_date.set_caption(screen.size() >= 6
                           ? screen.substr(0, screen.size() - 4) + " / " + screen.substr(screen.size() - 4, 2) + " / " +
                                 screen.substr(screen.size() - 2)
                           : screen);

    MSF.set_cols(3);
    MSF.set_fixed_cols(0);
    MSF.set_fixed_rows(1);
    MSF.set_rows(1);
    static constexpr double widths[] = {1200, 1000, 1000};
    for (int col = 0; col < 3; ++col) MSF.set_col_width(col, widths[col]);
    MSF.set_row_height(0, 270);

    set_chart_frame(view, P_main.width(), P_main.height(), kFuturesLayout.minutes);
    draw_time_axis(view, P_main, P_lft, kFuturesLayout);
    list_stale = true;
}

void F_fex_detail::show_trade_date() {
    C_date.set_caption(common::date_key_to_picked(view.trade_date).value_or(view.trade_date));
}

void F_fex_detail::Combo1_Click() {
    view.shown_stk = Combo1.text().substr(0, 3);
    list_stale = true;
}

void F_fex_detail::C_date_Click() {
    common::dialog_vars().picked_date.clear();
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (picked.empty()) return;
    const auto key = common::picked_to_date_key(picked);
    if (!key) return;
    view.trade_date = *key;
    C_date.set_caption(picked);
    list_stale = true;
}

void F_fex_detail::C_start_Click() {
    C_start.set_enabled(false);
    try {
        run_query();
    } catch (const std::exception&) {
        tell(kBadCode);
    }
    C_start.set_enabled(true);
}

void F_fex_detail::run_query() {
    const std::string item = Combo1.text();
    view.shown_stk = item.substr(0, std::min<std::size_t>(3, item.size()));
    if (view.shown_stk.size() != 3) throw std::runtime_error("no contract");
    std::vector<Trade> trades = read_trades(view.shown_stk, view.trade_date);
    if (trades.empty()) {
        tell(item + "無資料!!");
        return;
    }
    {
        db::Connection c = db::open_db(db::Database::comb);
        const auto name = db::stock_name(c, view.shown_stk);
        if (!name) throw std::runtime_error("no name");
        shown_name = common::trim(*name);
    }
    title.L_stkname.set_caption(shown_name);
    for (ui::Label* l : {&quote.L_o, &quote.L_h, &quote.L_l, &quote.L_c, &quote.L_diff, &quote.L_qty, &quote.L_rate,
                         &L_pnt, &L_pnt_diff, &L_un_num})
        l->set_caption("-");

    // A day without its row draws on a cleared scale, never on the previous
    // contract's.
    clear_day_figures();
    if (const auto day = read_day_row()) {
        view.ref_price = day->c - day->diff;
        calc_limit_prices();
        show_quote(*day);
        view.price_top = day->h * 1.005f;
        view.price_bottom = day->l * 0.995f;
        view.close_price = day->c;
        quote_shown_ = true;
    }
    view.price_scale = futures_price_scale(P_main.height(), view.price_top, view.price_bottom);
    title.L_stkno.set_caption(view.shown_stk);
    title.L_stkname.set_caption(shown_name);
    view.trades = std::move(trades);
    if (list_stale) load_tick_list();
    draw_tick_chart();
}

void F_fex_detail::clear_day_figures() {
    view.ref_price = view.limit_up = view.limit_down = view.price_top = view.price_bottom = view.close_price = 0;
    quote_shown_ = false;
}

std::optional<FuturesDay> F_fex_detail::read_day_row() const {
    db::Connection c = db::open_db(db::Database::user);
    if (!c.table_exists(view.shown_stk)) return std::nullopt;
    db::Rows r = c.query("select stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, f_total from " +
                             db::quote_name(view.shown_stk) + " where stk_date = ?",
                         {view.trade_date});
    if (!r.next()) return std::nullopt;
    FuturesDay d;
    d.open = r.text("stk_o");
    d.high = r.text("stk_h");
    d.low = r.text("stk_l");
    d.close = r.text("stk_c");
    d.change = r.text("stk_diff");
    d.volume = r.text("stk_qty");
    d.open_interest = r.text("f_total");
    d.o = need_number(r, "stk_o");
    d.h = need_number(r, "stk_h");
    d.l = need_number(r, "stk_l");
    d.c = need_number(r, "stk_c");
    d.diff = need_number(r, "stk_diff");
    return d;
}

void F_fex_detail::calc_limit_prices() {
    const common::LimitPrices l = common::limit_prices(view.ref_price, view.trade_date);
    view.limit_up = static_cast<float>(l.up);
    view.limit_down = static_cast<float>(l.down);
}

void F_fex_detail::show_quote(const FuturesDay& d) {
    const std::tuple<ui::Label*, const std::string*, float> prices[] = {
        {&quote.L_o, &d.open, d.o}, {&quote.L_h, &d.high, d.h}, {&quote.L_l, &d.low, d.l}, {&quote.L_c, &d.close, d.c}};
    for (const auto& [label, text, value] : prices)
        show_price_label(*label, *text, value, view.ref_price, view.limit_up, view.limit_down);
    quote.L_qty.set_caption(d.volume);
    const ui::Color move = move_color(d.c, view.ref_price);
    quote.L_diff.set_fore_color(move);
    quote.L_diff.set_caption(d.diff > 0 ? "+" + d.change : d.change);
    quote.L_rate.set_fore_color(move);
    if (view.ref_price > 0)
        quote.L_rate.set_caption(common::format_number(double(d.diff) / view.ref_price * 100, "##0.00") + "%");
    L_un_num.set_caption(d.open_interest);
}

void F_fex_detail::load_tick_list() {
    const MinuteVolume mv = minute_volume(view.trades, kFuturesLayout.session_start, kFuturesLayout.minutes);
    view.min_qty = mv.qty;
    view.min_qty_max = mv.max;

    MSF.set_visible(false);
    MSF.set_redraw(false);
    MSF.clear();
    const int n = static_cast<int>(view.trades.size());
    MSF.set_rows(n + 1);
    static constexpr const char* headers[] = {"時間", "成交價", "張數"};
    for (int col = 0; col < 3; ++col) {
        MSF.set_text_matrix(0, col, headers[col]);
        MSF.set_cell_alignment(0, col, ui::CellAlign::center_center);
    }
    for (int i = 0; i < n; ++i) {
        const Trade& t = view.trades[static_cast<std::size_t>(i)];
        const int row = i + 1;
        MSF.set_text_matrix(row, 0, time_text(t.stk_time));
        MSF.set_cell_alignment(row, 0, ui::CellAlign::center_center);
        MSF.set_cell_fore_color(row, 0, ui::colors::deep_blue);
        MSF.set_text_matrix(row, 1, t.price_text);
        MSF.set_cell_alignment(row, 1, ui::CellAlign::center_center);
        show_price_cell(MSF, row, 1, t.ok_price, ui::colors::black, view.limit_up, view.limit_down);
        MSF.set_text_matrix(row, 2, t.qty_text);
        MSF.set_cell_fore_color(row, 2, ui::colors::red);
    }
    MSF.set_top_row(n >= 7 ? n - 6 : 1);
    MSF.set_redraw(true);
    MSF.set_visible(true);
    list_stale = false;
    calc_qty_by_prc();
}

void F_fex_detail::calc_qty_by_prc() { view.prc_qty = volume_by_price(view.trades, true); }

void F_fex_detail::draw_tick_chart() {
    std::vector<PresLevel> levels;
    if (view.pres_lines_on) levels = read_pres_levels(view.shown_stk, view.limit_down, view.limit_up);
    std::optional<OverlayLine> spot;
    if (spot_index_on) {
        if (const auto column = spot_column(view.shown_stk))
            spot = OverlayLine{read_spot_index(*column, view.trade_date), kSpotStartMinute, ui::colors::cyan};
    }
    intraday::draw_tick_chart(view, levels, P_main, P_lft, kFuturesLayout, spot ? &*spot : nullptr);
    if (view.pres_lines_on) chip.L_chip.set_caption(chip_text(levels, kFuturesLayout.chip_wt));
    // A day without spot rows leaves both labels at "-"; the basis needs the
    // day's close.
    if (spot && !spot->points.empty()) {
        const double last = spot->points.back().price;
        L_pnt.set_caption(common::number_text(last));
        if (quote_shown_) L_pnt_diff.set_caption(common::format_number(view.close_price - last, "##0.00"));
    }
}

void F_fex_detail::C_normal_Click() {
    spot_index_on = !spot_index_on;
    C_start_Click();
}

void F_fex_detail::C_pres_Click() {
    view.pres_lines_on = !view.pres_lines_on;
    C_start_Click();
}

void F_fex_detail::C_sep_Click() {
    view.by_prc_on = !view.by_prc_on;
    C_start_Click();
}

}  // namespace screens::intraday
