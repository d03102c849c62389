#include "screens/intraday/f_detail.h"

#include <chrono>
#include <exception>
#include <thread>

#include "app/stock_sources.h"
#include "chart/chart_access.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/price_limits.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/user_errors.h"
#include "platform/clock.h"
#include "screens/intraday/quote_marks.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui/palette.h"

namespace screens::intraday {

namespace {

constexpr ui::Color kOrange = ui::RGB(255, 169, 83);
constexpr ui::Color kPink = ui::RGB(255, 192, 203);

constexpr const char* kBadCode = "股票代號錯誤!!";
constexpr const char* kErrorTitle = "錯誤訊息";

void tell(const std::string& text) { ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, kErrorTitle); }

std::string lots_text(std::int64_t v) { return std::to_string(v); }

}  // namespace

// The wait of one query: the window's messages run between polls, the time
// is read on the platform clock (with the real time as a bound, so a clock
// that stands still cannot hold the window).
class F_detail::Wait : public MailboxHost {
public:
    explicit Wait(F_detail& w) : w_(w) {}
    void pause(std::chrono::milliseconds ms) override {
        const auto until = platform::clock().now().time_point() + ms;
        const auto real_until = std::chrono::steady_clock::now() + ms;
        while (!w_.cancel_wait_ && platform::clock().now().time_point() < until &&
               std::chrono::steady_clock::now() < real_until) {
            ui::do_events();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool cancel_requested() override { return w_.cancel_wait_; }
    bool confirm(const std::string& question) override {
        return ui::message_box(question, ui::Buttons::yes_no, ui::Icon::exclamation, "注意") == ui::Button::yes;
    }

private:
    F_detail& w_;
};

F_detail::F_detail() : ui::Form("F_detail", ui::FormKind::document) {
    set_caption("個股走勢及成交明細");
    set_client_size(11085, 7830);
    C_find.set_back_color(ui::colors::yellow);
    C_start.set_back_color(ui::colors::light_green);
    C_pres.set_back_color(ui::colors::light_green);
    C_sar.set_back_color(kPink);
    C_sep.set_back_color(ui::colors::light_cyan);
    C_cancel.set_visible(false);
    Option1.set_value(true);

    style_chart_panels(P_top, {&title.L_stkno, &title.L_stkname, &title.L_s0, &title.L_s1, &L_date}, P_main, P_lft,
                       P_chip, {&chip.L_chip_caption, &chip.L_chip});

    static constexpr const char* bucket_captions[] = {"500張以上", "499-250張", "249-100張", "99-0張"};
    static constexpr ui::Color bucket_colors[] = {ui::colors::red, ui::colors::orange, ui::colors::yellow,
                                                  ui::colors::light_cyan};
    for (int k = 0; k < 4; ++k) {
        L_bucket[k] = std::make_unique<ui::Label>(*this, "L_bucket" + std::to_string(k), bucket_captions[k],
                                                  ui::Rect{120.0 + 1200 * k, 5880, 1200, 240});
        L_bucket[k]->set_alignment(ui::Align::center);
        L_bucket[k]->set_back_color(bucket_colors[k]);
        if (k < 2) L_bucket[k]->set_fore_color(ui::colors::white);
    }
    for (ui::Label* l : {&L_500_buy, &L_250_buy, &L_100_buy, &L_0_buy}) l->set_fore_color(ui::colors::red);
    for (ui::Label* l : {&L_500_sale, &L_250_sale, &L_100_sale, &L_0_sale}) l->set_fore_color(ui::colors::pine_green);
    for (ui::Label* l :
         {&L_500_buy, &L_250_buy, &L_100_buy, &L_0_buy, &L_500_sale, &L_250_sale, &L_100_sale, &L_0_sale}) {
        l->set_back_color(ui::colors::white);
        l->set_alignment(ui::Align::center);
    }
    L_out.set_fore_color(ui::colors::red);
    L_in.set_fore_color(ui::colors::pine_green);

    build_quote_panel(
        P_under, Label10,
        {"開盤價", "最高價", "最低價", "收盤價", "成交量", "漲　跌", "漲跌幅", "震　幅", "昨日收", "昨日量"},
        {&quote.L_o, &quote.L_h, &quote.L_l, &quote.L_c, &quote.L_qty, &quote.L_diff, &quote.L_rate, &L_vib, &L_last_c,
         &L_last_qty});

    C_start.on_click = [this] { C_start_Click(); };
    C_find.on_click = [this] { C_find_Click(); };
    C_cancel.on_click = [this] { C_cancel_Click(); };
    C_pres.on_click = [this] { C_pres_Click(); };
    C_sar.on_click = [this] { C_sar_Click(); };
    C_sep.on_click = [this] { C_sep_Click(); };
    T_stkno.on_key_press = [this](int& k) { T_stkno_KeyPress(k); };
}

void F_detail::Form_Load() {
    title.L_s0.set_visible(false);
    title.L_s1.set_visible(false);
    MSF.set_cols(5);
    MSF.set_fixed_cols(0);
    MSF.set_fixed_rows(1);
    MSF.set_rows(1);
    static constexpr double widths[] = {950, 700, 700, 700, 750};
    for (int c = 0; c < 5; ++c) MSF.set_col_width(c, widths[c]);
    MSF.set_row_height(0, 270);

    set_chart_frame(view, P_main.width(), P_main.height());
    view.pres_lines_on = view.by_prc_on = stop_lines_on = code_ready = false;
    draw_time_axis(view, P_main, P_lft);

    const std::string handed = chart::handed_stock();
    if (!handed.empty()) {
        T_stkno.set_text(handed);
        ui::run_later([this] {
            if (loaded()) C_start_Click();
        });
    }
}

void F_detail::Form_QueryUnload(bool& cancel) {
    (void)cancel;
    cancel_wait_ = true;
}

void F_detail::C_start_Click() {
    if (waiting_) return;
    C_start.set_enabled(false);
    try {
        run_query();
    } catch (const std::exception& e) {
        tell(db::logged_message(e));
    }
    C_start.set_enabled(true);
}

bool F_detail::look_up_entry(const std::string& entry) {
    const auto found = app::find_stk(entry, db::Database::user);
    if (!found) return false;
    view.shown_stk = found->stk_no;
    return true;
}

void F_detail::run_query() {
    if (code_ready) {
        code_ready = false;
    } else {
        const std::string entry = T_stkno.text();
        if (common::char_count(entry) < 2 || !look_up_entry(entry)) {
            if (common::char_count(entry) >= 2) view.shown_stk.clear();
            tell(kBadCode);
            return;
        }
    }
    if (view.shown_stk.size() != 4) return;

    {
        db::Connection c = db::open_db(db::Database::comb);
        shown_name = common::trim(db::stock_name(c, view.shown_stk).value_or(""));
    }
    const auto answer = wait_for_trades();
    if (!answer) {
        // The figures, the list and the chart still show the stock before.
        view.shown_stk = displayed_stk_;
        return;
    }

    view.trade_date = answer->trade_date;
    // The screen form of the date: the ROC year in two or three digits.
    const std::string d = common::date_key_to_picked(view.trade_date).value_or(view.trade_date);
    L_date.set_caption(
        d.size() >= 6 ? d.substr(0, d.size() - 4) + "/" + d.substr(d.size() - 4, 2) + "/" + d.substr(d.size() - 2) : d);
    for (ui::Label* l : {&quote.L_o, &quote.L_h, &quote.L_l, &quote.L_c, &quote.L_qty, &quote.L_diff, &quote.L_rate,
                         &L_vib, &L_last_c, &L_last_qty})
        l->set_caption("-");
    view.ref_price = answer->ref_price;
    calc_limit_prices();
    show_quote(*answer);
    show_previous_day();
    title.L_stkno.set_caption(view.shown_stk);
    title.L_stkname.set_caption(shown_name);
    displayed_stk_ = view.shown_stk;
    load_tick_list();
    redraw_chart();

    if (!chart::handed_stock().empty()) chart::clear_handed_stock();
    else T_stkno.set_focus();
}

std::optional<TradeAnswer> F_detail::wait_for_trades() {
    cancel_wait_ = false;
    block_input(true);
    Wait host(*this);
    const RequestResult r = request_trades(view.shown_stk, Option1.value() ? 1 : 2, host, poll_timing);
    block_input(false);
    if (r.end == RequestEnd::answered) return r.answer;
    if (!r.message.empty() && loaded()) tell(r.message);
    return std::nullopt;
}

void F_detail::block_input(bool on) {
    waiting_ = on;
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&T_stkno, &C_find, &C_pres, &C_sar, &C_sep, &Option1, &Option2})
        c->set_enabled(!on);
    C_cancel.set_visible(on);
}

void F_detail::C_cancel_Click() { cancel_wait_ = true; }

void F_detail::calc_limit_prices() {
    const common::LimitPrices l = common::limit_prices(view.ref_price, view.trade_date);
    view.limit_up = static_cast<float>(l.up);
    view.limit_down = static_cast<float>(l.down);
    view.price_top = view.limit_up;
    view.price_bottom = view.limit_down;
    view.price_scale = price_scale_for(P_main.height(), view.limit_up, view.limit_down);
}

void F_detail::show_quote(const TradeAnswer& a) {
    const std::pair<ui::Label*, float> prices[] = {
        {&quote.L_o, a.open}, {&quote.L_h, a.high}, {&quote.L_l, a.low}, {&quote.L_c, a.close}};
    for (const auto& [label, value] : prices)
        show_price_label(*label, common::single_text(value), value, view.ref_price, view.limit_up, view.limit_down);
    view.close_price = a.close;
    quote.L_qty.set_caption(std::to_string(a.volume));
    quote.L_diff.set_caption(common::single_text(a.change));
    quote.L_diff.set_fore_color(move_color(a.close, view.ref_price));
    quote.L_rate.set_fore_color(move_color(a.close, view.ref_price));
    if (view.ref_price > 0) {
        quote.L_rate.set_caption(common::format_number(double(a.change) / view.ref_price * 100, "##0.00") + "%");
        L_vib.set_caption(common::format_number((double(a.high) - a.low) / view.ref_price * 100, "##0.00") + "%");
    }
}

void F_detail::show_previous_day() {
    if (!db::stk_table_exists(view.shown_stk)) return;
    db::Connection c = db::open_db(db::Database::user);
    db::Rows r = c.query("select stk_c, stk_qty from " + db::quote_name(view.shown_stk) +
                             " where stk_date < ? order by stk_date desc limit 1",
                         {view.trade_date});
    if (!r.next()) return;
    L_last_c.set_caption(r.text("stk_c"));
    L_last_qty.set_caption(r.text("stk_qty"));
}

void F_detail::load_tick_list() {
    view.trades = read_trades(view.shown_stk, view.trade_date);
    const MinuteVolume mv = minute_volume(view.trades, kSessionStart, kSessionMinutes);
    view.min_qty = mv.qty;
    view.min_qty_max = mv.max;
    fill_tick_grid();
    calc_qty_by_prc();
}

void F_detail::fill_tick_grid() {
    MSF.set_visible(false);
    MSF.set_redraw(false);
    MSF.clear();
    const int n = static_cast<int>(view.trades.size());
    MSF.set_rows(n + 1);
    static constexpr const char* headers[] = {"時間", "買進", "賣出", "成交", "張數"};
    for (int c = 0; c < 5; ++c) {
        MSF.set_text_matrix(0, c, headers[c]);
        MSF.set_cell_alignment(0, c, ui::CellAlign::center_center);
    }
    const auto price_cell = [&](int row, int col, const std::string& text, float price) {
        MSF.set_text_matrix(row, col, text);
        show_price_cell(MSF, row, col, price, move_color(price, view.ref_price), view.limit_up, view.limit_down);
    };
    for (int i = 0; i < n; ++i) {
        const Trade& t = view.trades[static_cast<std::size_t>(i)];
        const int row = i + 1;
        MSF.set_text_matrix(row, 0, time_text(t.stk_time));
        MSF.set_cell_fore_color(row, 0, ui::colors::deep_blue);
        price_cell(row, 1, t.buy_text, t.con_buy);
        price_cell(row, 2, t.sale_text, t.con_sale);
        price_cell(row, 3, t.price_text, t.ok_price);
        MSF.set_text_matrix(row, 4, t.qty_text);
        MSF.set_cell_fore_color(row, 4,
                                t.bs == 1    ? ui::colors::red
                                : t.bs == -1 ? ui::colors::pine_green
                                             : ui::colors::black);
    }
    if (n >= 7) MSF.set_top_row(n - 6);
    else if (n >= 1) MSF.set_top_row(1);
    MSF.set_redraw(true);
    MSF.set_visible(true);
}

void F_detail::calc_qty_by_prc() {
    const SideVolume side = side_volume(view.trades);
    P_inout.set_back_color(ui::colors::green);
    if (side.outer + side.inner > 0) {
        const double share = double(side.outer) / double(side.outer + side.inner);
        P_inout.filled_box(0, 0, share * P_inout.width(), P_inout.height(), kOrange);
    }
    L_out.set_caption(lots_text(side.outer));
    L_in.set_caption(lots_text(side.inner));
    const SizeBuckets b = size_buckets(view.trades, "090059");
    ui::Label* buy[] = {&L_500_buy, &L_250_buy, &L_100_buy, &L_0_buy};
    ui::Label* sale[] = {&L_500_sale, &L_250_sale, &L_100_sale, &L_0_sale};
    for (std::size_t k = 0; k < 4; ++k) {
        buy[k]->set_caption(lots_text(b.buy[k]));
        sale[k]->set_caption(lots_text(b.sale[k]));
    }
    view.prc_qty = volume_by_price(view.trades);
}

void F_detail::draw_tick_chart() {
    std::vector<PresLevel> levels;
    if (view.pres_lines_on) levels = read_pres_levels(view.shown_stk, view.limit_down, view.limit_up);
    intraday::draw_tick_chart(view, levels, P_main, P_lft);
    if (view.pres_lines_on) chip.L_chip.set_caption(chip_text(levels));
}

void F_detail::build_5min_bars() {
    const std::vector<FiveMinBar> bars = build_day_slots(view.trades, view.trade_date);
    if (!bars.empty()) store_5min_bars(view.shown_stk, bars);
}

void F_detail::load_5min_bars() {
    five_min_bars = read_newest_5min_bars(view.shown_stk);
    make_30min_bars();
}

void F_detail::make_30min_bars() { half_hour_bars = intraday::make_30min_bars(five_min_bars); }

void F_detail::calc_stop_line() { stop_levels = intraday::calc_stop_line(half_hour_bars, read_stop_params()); }

void F_detail::draw_stop_lines() {
    const DayStops day = day_stop_levels(half_hour_bars, stop_levels, view.trade_date);
    intraday::draw_stop_lines(view, day, P_main);
    title.L_s0.set_caption("S0 = " + (day.last ? common::single_text(day.last->sell) : std::string("-")));
    title.L_s1.set_caption("S1 = " + (day.last ? common::single_text(day.last->buy) : std::string("-")));
}

void F_detail::redraw_chart() {
    try {
        draw_tick_chart();
    } catch (const std::exception& e) {
        tell(db::logged_message(e));
    }
    if (!stop_lines_on) return;
    try {
        build_5min_bars();
    } catch (const std::exception& e) {
        tell(db::logged_message(e));
    }
    try {
        load_5min_bars();
        calc_stop_line();
        draw_stop_lines();
    } catch (const std::exception& e) {
        tell(db::logged_message(e));
    }
}

void F_detail::toggle_switch(bool& flag) {
    if (waiting_) return;
    flag = !flag;
    title.L_s0.set_visible(stop_lines_on);
    title.L_s1.set_visible(stop_lines_on);
    // Until a day is shown there is nothing to draw.
    if (!view.shown_stk.empty() && !view.trade_date.empty()) redraw_chart();
    T_stkno.set_text(view.shown_stk);
}

void F_detail::C_pres_Click() { toggle_switch(view.pres_lines_on); }
void F_detail::C_sar_Click() { toggle_switch(stop_lines_on); }
void F_detail::C_sep_Click() { toggle_switch(view.by_prc_on); }

void F_detail::T_stkno_KeyPress(int& key_ascii) {
    if (key_ascii != 13) return;
    key_ascii = 0;
    if (waiting_) return;
    const std::string entry = T_stkno.text();
    bool found = false;
    try {
        found = common::char_count(entry) >= 2 && look_up_entry(entry);
    } catch (const std::exception& e) {
        tell(db::logged_message(e));
        return;
    }
    if (!found) {
        tell(kBadCode);
        return;
    }
    code_ready = true;
    C_start_Click();
}

void F_detail::C_find_Click() {
    if (waiting_) return;
    ui::show_form_modal("F_sel_stock2");
    const std::string& picked = common::dialog_vars().picked_stk;
    if (!picked.empty()) T_stkno.set_text(picked.substr(0, 4));
}

}  // namespace screens::intraday
