#include "data/monitor/f_online.h"

#include <algorithm>
#include <exception>

#include "common/format.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "data/exchange/mis_quotes.h"
#include "data/monitor/live_board.h"
#include "data/monitor/online_board.h"

namespace data {

namespace {

constexpr double strip_h = 400;
constexpr double cell_w = 506.5;
constexpr double band_h = 2047;
constexpr int cells_per_band = 30;

constexpr ui::Color grid_color = ui::colors::silver;
constexpr ui::Color group1_color = ui::RGB(0, 0, 160);
constexpr ui::Color group2_color = ui::colors::charcoal;
constexpr ui::Color alert_color = ui::RGB(150, 0, 240);
constexpr ui::Color limit_up_color = ui::market::rise_dark;
constexpr ui::Color reference_color = ui::colors::gray;
constexpr ui::Color limit_down_color = ui::market::fall_dark;

ui::Color level_color(float kind, bool after_poll) {
    if (!after_poll) return ui::colors::yellow;
    if (kind == 2) return ui::colors::cyan;
    if (kind == 3 || kind == 6 || kind == 7) return ui::colors::white;
    return ui::colors::yellow;
}

ui::Color body_color(const FeedRow& r) {
    if (r.last > r.open) return ui::colors::red;
    if (r.last == r.open) return ui::colors::white;
    return ui::market::fall_text;
}

bool holds(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

F_online::F_online()
    : ui::Form("F_online"),
      Inet1(
          monitor_cell_limit, [] { ui::do_events(); }, "online") {
    set_caption(
        "個股即時監控 (此功能屬於附贈功能，本公司當會儘力維持運作正常，但若出現無法連線、斷訊或其他問題，本公司恕不"
        "負責!!)");
    set_client_size(15240, 10665);
    P_main.set_back_color(ui::colors::black);
    P_main.set_auto_redraw(true);
    P_main.set_font_size(8);
    Label1.set_fore_color(ui::colors::white);
    Label1.set_transparent(true);
    L_tme.set_alignment(ui::Align::center);
    L_tme.set_fore_color(ui::colors::white);
    L_tme.set_font_size(20.25);
    L_tme.set_font_bold(true);
    L_tme.set_transparent(true);
    Shape1.set_fill_style(ui::FillStyle::solid);
    Shape1.set_fill_color(ui::colors::blue);
    Shape2.set_fill_style(ui::FillStyle::solid);
    Shape2.set_fill_color(ui::colors::gray);
    for (ui::ComboBox* cb : {&Cb1, &Cb2}) {
        cb->set_back_color(ui::colors::white);
        cb->set_fore_color(ui::colors::black);
    }
    C_start.on_click = [this] { C_start_Click(); };
    Timer2.on_tick = [this] { Timer2_Timer(); };
    Cb1.on_click = [this] { Cb1_Click(); };
    Cb2.on_click = [this] { Cb2_Click(); };
}

void F_online::Form_Load() {
    draw_grid(false);
    monitor_on = false;
    today_ad = data::today_ad();
    live_source = exchange::exchange_source_chosen();
    Timer2.set_interval(live_source ? live_look_ms : 60000);
    try {
        feed_digit_table = read_feed_digit_table();
    } catch (const std::exception& e) {
        feed_digit_table.reset();
        digit_table_error = db::logged_message(e);
    }
    group1_codes.clear();
    group2_codes.clear();
    std::vector<std::string> concepts;
    try {
        concepts = concept_group_names();
    } catch (const std::exception& e) {
        status(db::logged_message(e));
    }
    fill_group_list(Cb1, concepts);
    fill_group_list(Cb2, concepts);
}

void F_online::fill_group_list(ui::ComboBox& cb, const std::vector<std::string>& concepts) {
    cb.clear();
    cb.add_item("");
    for (const char* e : industry_entries) cb.add_item(e);
    cb.set_text("");
    for (const auto& c : concepts) cb.add_item(c);
}

void F_online::status(const std::string& text) {
    Label1.set_caption(text);
    Label1.set_tool_tip_text(text);  // a long message is cut in the label
}

// ---- the monitor

void F_online::C_start_Click() {
    if (!monitor_on) {
        if (!live_source && !feed_digit_table) {
            status(digit_table_error);
            return;
        }
        C_start.set_caption("中止");
        Timer2.set_enabled(true);
        status(on_text);
        monitor_on = true;
        poll_online_feed();
    } else {
        C_start.set_caption("開始");
        Timer2.set_enabled(false);
        status(off_text);
        monitor_on = false;
    }
}

void F_online::Timer2_Timer() { poll_online_feed(); }

void F_online::poll_online_feed() {
    if (live_source) {
        poll_live_quotes();
        return;
    }
    // One request at a time: a start while a poll still waits leaves the
    // drawing to that poll.
    if (Inet1.req_busy) return;
    if (!feed_digit_table) {
        status(digit_table_error);
        return;
    }
    FeedAnswer answer;
    try {
        const auto base = monitor_base_url();
        if (!base) {
            status(no_address_text);
            return;
        }
        const PageResult r = Inet1.request_page(online_feed_url(*base));
        if (!loaded()) return;  // closed while waiting
        if (!r.ok) {
            status(r.message());
            return;
        }
        answer = decode_feed(Inet1.cells(), today_ad, *feed_digit_table);
    } catch (const std::exception& e) {
        if (loaded()) status(db::logged_message(e));
        return;
    }
    if (answer.status == FeedStatus::too_few_lines) {
        status(short_answer_text);
        return;
    }
    if (answer.status == FeedStatus::not_today) {
        status(not_today_text);
        return;
    }
    L_tme.set_caption(answer.data_time);
    ui::do_events();
    if (!loaded()) return;
    feed_rows = std::move(answer.rows);
    draw_board(true);
    if (answer.bad_fields > 0) status(bad_data_text);
    else if (monitor_on) status(on_text);
}

void F_online::choose_live_codes() {
    std::set<std::string> known;
    try {
        known = known_stock_codes();
    } catch (const std::exception& e) {
        status(db::logged_message(e));
    }
    live_codes = live_monitor_codes(group1_codes, group2_codes, known, common::stock_list().entries());
}

void F_online::poll_live_quotes() {
    using End = exchange::LiveTurn::End;
    if (live_codes.empty()) choose_live_codes();
    if (live_codes.empty()) {
        status(no_live_stocks_text);
        return;
    }
    exchange::LiveQuotes& live = exchange::live_quotes();
    const exchange::LiveTurn t = live.turn(exchange::LiveFeed::monitor, live_codes, {}, [] { ui::do_events(); });
    if (!loaded()) return;  // closed while waiting
    if (t.end == End::asked) {
        if (const std::string at = live_board_time(live_codes, live); !at.empty()) L_tme.set_caption(at);
        feed_rows = live_board_rows(live_codes, live);
        draw_board(true);
    }
    // The source's standing problem first; cleared by the next good answer.
    if (!live.fault().empty()) status(live.fault());
    else if ((t.end == End::outside_hours || t.end == End::closed_day) && feed_rows.empty()) status(not_today_text);
    else if (t.end == End::asked && monitor_on) status(on_text);
}

// ---- the group lists

void F_online::choose_group(ui::ComboBox& cb, std::vector<std::string>& codes) {
    codes.clear();
    try {
        codes = group_codes(cb.text());
    } catch (const std::exception& e) {
        status(db::logged_message(e));
    }
    if (live_source) {
        // The board follows the groups: the rows of the stocks it shows now.
        choose_live_codes();
        feed_rows = live_board_rows(live_codes, exchange::live_quotes());
    }
    show_online_rows();
}

void F_online::Cb1_Click() { choose_group(Cb1, group1_codes); }
void F_online::Cb2_Click() { choose_group(Cb2, group2_codes); }

// ---- the board

void F_online::show_online_rows() { draw_board(false); }

void F_online::draw_grid(bool clear) {
    const double width = P_main.scale_width();
    const double height = P_main.scale_height();
    if (clear) P_main.filled_box(0, strip_h, width, height, ui::colors::black);
    const double h = common::round_even((height - strip_h) / 5);
    const double w = common::round_even(width / cells_per_band);
    if (h > 0)
        for (double y = strip_h; y <= height; y += h) P_main.line(0, y, width, y, grid_color);
    if (w > 0)
        for (double x = 0; x <= width; x += w) P_main.line(x, strip_h, x, height, grid_color);
}

void F_online::draw_board(bool after_poll) {
    std::optional<db::Connection> comb;
    try {
        comb = db::open_db(db::Database::comb);
    } catch (const std::exception&) {
        // Without comb.fan the cells show no names.
    }
    draw_grid(true);
    P_main.set_fore_color(ui::colors::white);
    for (std::size_t i = 0; i < feed_rows.size() && i < feed_max_rows; ++i) {
        const FeedRow& row = feed_rows[i];
        std::string name;
        if (comb) {
            try {
                name = db::stock_name(*comb, common::single_text(row.code)).value_or("");
            } catch (const std::exception&) {}
        }
        draw_cell(static_cast<int>(i), row, name, after_poll);
    }
}

void F_online::draw_cell(int index, const FeedRow& row, const std::string& name, bool after_poll) {
    const double x0 = cell_w * (index % cells_per_band);
    const double y0 = strip_h + band_h * (index / cells_per_band);
    auto box = [&](double x1, double y1, double x2, double y2, ui::Color c) {
        P_main.filled_box(x0 + x1, y0 + y1, x0 + x2, y0 + y2, c);
    };
    auto line = [&](double x1, double y1, double x2, double y2, ui::Color c) {
        P_main.line(x0 + x1, y0 + y1, x0 + x2, y0 + y2, c);
    };
    auto text = [&](double x, double y, const std::string& t) {
        P_main.set_current_x(x0 + x);
        P_main.set_current_y(y0 + y);
        P_main.print(t);
    };

    const std::string code = common::single_text(row.code);
    if (holds(group1_codes, code)) box(20, 20, 486.5, 2027, group1_color);
    if (holds(group2_codes, code)) box(20, 20, 486.5, 2027, group2_color);

    const bool band = row.is_band();
    if (!band) {
        if (row.last > row.level) box(50, 50, 456, 380, alert_color);
        text(100, 1860, change_text(row.last, row.reference));
        line(100, 400, 406, 400, limit_up_color);
        line(100, 1025, 406, 1025, reference_color);
        line(100, 1650, 406, 1650, limit_down_color);
    } else {
        if (row.last > row.level || row.last < row.reference) box(50, 50, 456, 380, alert_color);
    }
    const PriceScale sc = band ? band_scale(row.level, row.reference) : quote_scale(row.reference);
    if (band) {
        line(100, sc.y(row.level), 406, sc.y(row.level), limit_up_color);
        line(100, sc.y(row.reference), 406, sc.y(row.reference), limit_down_color);
    }
    box(248, sc.y(row.high), 258, sc.y(row.low), ui::colors::white);
    box(150, sc.y(row.open), 355, sc.y(row.last), body_color(row));
    if (!band) line(100, sc.y(row.level), 406, sc.y(row.level), level_color(row.kind, after_poll));

    text(40, 20, board_number_text(row.code));
    text(80, 200, common::left_chars(name, 2));
    text(40, 1680, board_number_text(row.last));
}

void register_online_form() {
    if (!ui::is_form_registered("F_online")) ui::register_form<F_online>("F_online");
}

}  // namespace data
