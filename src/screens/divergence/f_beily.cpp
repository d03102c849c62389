#include "screens/divergence/f_beily.h"

#include <exception>
#include <optional>

#include "app/f_save_stock.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "screens/ai/pick_tables.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui/palette.h"

namespace screens::divergence {

namespace {

constexpr int kEnter = 13;
constexpr std::size_t kMaxExported = 1400;
constexpr std::size_t kStockChars = 9;

void warn(const std::string& text, const char* title = "注意") {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, title);
}

// A caption shown upright, one character a line.
std::string upright(const std::string& text) {
    std::string out;
    for (const std::string& ch : common::split_chars(text)) out += (out.empty() ? "" : "\n") + ch;
    return out;
}

// The whole number a period field holds, when it is a number that fits.
std::optional<int> period_in(const ui::TextBox& box) {
    const std::string t = box.text();
    if (!common::is_numeric(t)) return std::nullopt;
    const std::optional<std::int16_t> v = common::to_int16(common::val(t));
    if (!v) return std::nullopt;
    return *v;
}

}  // namespace

F_beily::F_beily() : ui::Form("F_beily", ui::FormKind::document) {
    set_caption("指標背離偵測");
    set_client_size(15255, 9975);
    L_general.set_caption(upright("一　般　設　定"));
    L_kd.set_caption(upright("ＫＤ指標"));
    L_macd.set_caption(upright("ＭＡＣＤ指標"));
    L_rsi.set_caption(upright("ＲＳＩ"));
    for (ui::Label* l : {&L_general, &L_kd, &L_macd, &L_rsi}) {
        l->set_back_color(ui::colors::navy);
        l->set_fore_color(ui::colors::white);
        l->set_alignment(ui::Align::center);
        l->set_font_size(8);
    }
    Slider1.set_min(50);
    Slider1.set_max(150);
    Slider1.set_tick_frequency(10);

    Picture1.set_back_color(ui::colors::deep_blue);
    P_main_l.set_back_color(ui::day_chart::price_scale);
    P_main_m.set_back_color(ui::colors::black);
    Picture4.set_back_color(ui::day_chart::corner);
    P_mid.set_back_color(ui::day_chart::month_strip);
    P_qty_l.set_back_color(ui::day_chart::volume_scale);
    P_qty_m.set_back_color(ui::colors::white);
    const ui::FontSpec title_font{"新細明體", 15.75, true};
    L_date.set_font(title_font);
    L_date.set_fore_color(ui::colors::pale_cyan);
    L_stk.set_font(title_font);
    L_stk.set_fore_color(ui::colors::yellow);
    L_stk_date.set_fore_color(ui::colors::white);
    L_stk_o.set_fore_color(ui::colors::pale_cyan);
    L_stk_h.set_fore_color(ui::colors::light_magenta);
    L_stk_l.set_fore_color(ui::colors::mint);
    L_stk_c.set_fore_color(ui::colors::yellow);
    L_stk_diff.set_fore_color(ui::colors::lavender);
    L_pt.set_font({"新細明體", 20.25, true});
    L_pt.set_fore_color(ui::colors::red);
    for (ui::Label* l : {&L_date, &L_stk, &L_stk_date, &L_stk_o, &L_stk_h, &L_stk_l, &L_stk_c, &L_stk_diff, &L_pt})
        l->set_transparent(true);

    C_start.on_click = [this] { C_start_Click(); };
    C_stop.on_click = [this] { C_stop_Click(); };
    C_date.on_click = [this] { C_date_Click(); };
    C_save.on_click = [this] { C_save_Click(); };
    C_exp.on_click = [this] { C_exp_Click(); };
    C_del.on_click = [this] { C_del_Click(); };
    Slider1.on_change = [this] { Slider1_Click(); };
    List1.on_click = [this] { List1_Click(); };
    check_field(T_stkc, "股價必須為數字!!");
    check_field(T_qty, "成交量必須為數字!!");
    check_field(T_stk0, "股票代號必須為數字!!");
    check_field(T_stk1, "股票代號必須為數字!!");
    check_field(T_KD, "KD參數必須為數字!!");
    check_field(T_macd, "MACD參數必須為數字!!");
    check_field(T_fast, "快速線必須為數字!!");
    check_field(T_slow, "慢速線必須為數字!!");
    check_field(T_rsi, "RSI參數必須為數字!!");
}

void F_beily::Form_Load() {
    Chk_stkc.set_value(1);
    T_stkc.set_text("5");
    Chk_qty.set_value(1);
    T_qty.set_text("500");
    Opt_day.set_value(true);
    T_stk0.set_text("1101");
    T_stk1.set_text("9999");
    Slider1.set_value(100);
    L_time.set_caption("100");
    Opt_kd.set_value(true);
    T_KD.set_text("9");
    T_macd.set_text("6");
    T_fast.set_text("6");
    T_slow.set_text("9");
    T_rsi.set_text("10");
    try {
        auto user = db::open_db(db::Database::user);
        if (const auto newest = db::newest_day_table_date(user)) {
            scan_date = *newest;
            C_date.set_caption(common::date_key_to_picked(scan_date).value_or(scan_date));
        }
    } catch (const std::exception&) {
        // No calendar: the date stays empty until one is picked.
    }
}

void F_beily::Form_Unload(bool& cancel) {
    (void)cancel;
    scan_stop = -1;
}

void F_beily::check_field(ui::TextBox& box, const char* message) {
    box.on_key_press = [this, &box, message](int& key_ascii) {
        if (key_ascii == kEnter) field_ok(box, message);
    };
    box.on_lost_focus = [this, &box, message] { field_ok(box, message); };
}

bool F_beily::field_ok(ui::TextBox& box, const char* message) {
    const std::string t = box.text();
    if (t.empty() || common::is_numeric(t)) return true;
    warn(message);
    box.set_focus();
    return false;
}

void F_beily::C_date_Click() {
    const std::string shown = C_date.caption();
    ai::pick_date_for(C_date);
    if (C_date.caption() == shown) return;
    if (auto key = common::picked_to_date_key(C_date.caption())) scan_date = *key;
}

void F_beily::Slider1_Click() { L_time.set_caption(std::to_string(Slider1.value())); }

bool F_beily::read_settings(ScanSettings& s) {
    s.period = Opt_day.value() ? Period::day : Opt_week.value() ? Period::week : Period::month;
    s.indicator = Opt_kd.value() ? Indicator::kd : Opt_macd.value() ? Indicator::macd : Indicator::rsi;
    struct Field {
        ui::TextBox& box;
        const char* message;
        int& value;
        bool used;
    };
    const bool kd = s.indicator == Indicator::kd, macd = s.indicator == Indicator::macd;
    const Field fields[] = {{T_KD, "KD參數必須為數字!!", s.kd_n, kd},
                            {T_macd, "MACD參數必須為數字!!", s.macd_n, macd},
                            {T_fast, "快速線必須為數字!!", s.fast_n, macd},
                            {T_slow, "慢速線必須為數字!!", s.slow_n, macd},
                            {T_rsi, "RSI參數必須為數字!!", s.rsi_n, !kd && !macd}};
    for (const Field& f : fields) {
        const std::optional<int> v = period_in(f.box);
        if (f.used && (!v || *v < 1)) {
            warn(f.message);
            f.box.set_focus();
            return false;
        }
        f.value = v.value_or(0);
    }
    if (Chk_stkc.checked() && !field_ok(T_stkc, "股價必須為數字!!")) return false;
    if (Chk_qty.checked() && !field_ok(T_qty, "成交量必須為數字!!")) return false;
    s.time_percent = common::val(L_time.caption());
    return true;
}

ScanSettings F_beily::last_scan() const {
    ScanSettings s;
    s.period = period_of(scan_period);
    s.indicator = scan_ind == "kd" ? Indicator::kd : scan_ind == "macd" ? Indicator::macd : Indicator::rsi;
    s.kd_n = kd_n;
    s.macd_n = macd_n;
    s.fast_n = fast_n;
    s.slow_n = slow_n;
    s.rsi_n = rsi_n;
    return s;
}

void F_beily::set_scanning(bool on) {
    scanning = on;
    C_start.set_enabled(!on);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &C_date, &Chk_stkc, &T_stkc, &Chk_qty, &T_qty,  &Frame_k, &T_stk0, &T_stk1, &Slider1, &Opt_kd,
             &T_KD,   &Opt_macd, &T_macd, &T_fast,  &T_slow, &Opt_rsi, &T_rsi,  &C_save, &C_exp,   &C_del})
        c->set_enabled(!on);
}

void F_beily::record_hit(const Candidate& c, bool rising, int slot) {
    ++hit_count;
    hit_texts.push_back(hit_text(c, rising));
    hit_dates.push_back(common::single_text(scan_work.work_bars[std::size_t(slot)][col_date]));
    hit_dirs.push_back(rising ? 1 : 0);
    List1.add_item(hit_texts.back());
}

void F_beily::C_start_Click() {
    if (scanning) return;
    ScanSettings s;
    if (!read_settings(s)) return;
    L_msg.set_caption("");
    List1.clear();
    hit_count = 0;
    hit_texts.assign(1, "");
    hit_dates.assign(1, "");
    hit_dirs.assign(1, 0);
    scan_stop = 0;
    scan_period = std::string(period_text(s.period));
    scan_ind = std::string(indicator_text(s.indicator));
    kd_n = s.kd_n;
    macd_n = s.macd_n;
    fast_n = s.fast_n;
    slow_n = s.slow_n;
    rsi_n = s.rsi_n;

    CandidateFilter filter{scan_date, T_stk0.text(), T_stk1.text(), std::nullopt, std::nullopt};
    if (Chk_stkc.checked()) filter.min_close = common::val(T_stkc.text());
    if (Chk_qty.checked()) filter.min_qty = common::val(T_qty.text());
    std::vector<Candidate> candidates;
    try {
        candidates = read_candidates(filter);
    } catch (const std::exception& e) {
        warn("無法讀取股票資料：" + db::logged_message(e));
        return;
    }

    set_scanning(true);
    const int bar_count = s.bar_count();
    for (const Candidate& c : candidates) {
        if (scan_stop == -1) break;
        scan_work.scan_code = c.code;
        scan_work.scan_date = filter.date_key;
        try {
            load_and_calc(scan_work, s, bar_count);
            const StockDivergences found = find_divergences(scan_work, s);
            if (found.peak) record_hit(c, true, *found.peak);
            if (found.trough) record_hit(c, false, *found.trough);
        } catch (const std::exception&) {
            // A stock without a readable day table is passed over.
        }
        L_msg.set_caption("掃描股票代號: " + c.code);
        ui::do_events();
        if (!loaded()) break;
    }
    set_scanning(false);
    L_msg.set_caption("搜尋完成!!");
}

void F_beily::C_stop_Click() { scan_stop = -1; }

std::vector<std::string> F_beily::result_stocks() const {
    std::vector<std::string> out;
    for (int k = 1; k <= hit_count; ++k)
        out.push_back(common::trim(common::left_chars(hit_texts[std::size_t(k)], kStockChars)));
    return out;
}

void F_beily::C_save_Click() {
    if (hit_count == 0) {
        warn("無任何股票!!");
        return;
    }
    const char* suffix = scan_ind == "kd" ? "_KD指標背離" : scan_ind == "macd" ? "_MACD指標背離" : "_RSI指標背離";
    const std::string name = common::mid_chars(common::trim(scan_date), 3, 4) + suffix;
    const std::optional<std::string> path = app::ask_list_file_to_save("*.sel", name);
    if (!path) return;
    if (app::save_list_file(*path, result_stocks())) warn("存檔完畢", "訊息");
}

void F_beily::C_exp_Click() { ai::export_stocks(result_stocks(), kMaxExported); }

void F_beily::C_del_Click() { List1.clear(); }

void F_beily::List1_Click() {
    const int row = List1.list_index();
    if (row < 0) return;
    sel_text = common::left_chars(List1.list(row), kStockChars);
    L_pt.set_caption(scan_ind == "kd" ? "KD" : scan_ind == "macd" ? "MACD" : "RSI");
    draw_stk_chart(row);
}

void F_beily::draw_stk_chart(int row) {
    L_date.set_caption(title_date(scan_date));
    L_stk.set_caption(sel_text);
    const ScanSettings s = last_scan();
    chart_work.scan_code = common::trim(common::left_chars(sel_text, 4));
    chart_work.scan_date = scan_date;
    try {
        load_and_calc(chart_work, s, kWorkSlots);
    } catch (const std::exception&) {
        // A stock that cannot be read charts as one without bars.
        fill_work_bars(chart_work, s.period, kWorkSlots, {});
        calc_indicator(chart_work, s);
    }
    const ChartTable table = chart_table(chart_work, s.period);
    const ChartScale scale = chart_scale(table, s.indicator, P_main_m.width(), P_main_m.height(), P_qty_m.height());
    const auto texts = readout_texts(table);
    ui::Label* readouts[] = {&L_stk_date, &L_stk_o, &L_stk_h, &L_stk_l, &L_stk_c, &L_stk_diff};
    for (std::size_t i = 0; i < texts.size(); ++i) readouts[i]->set_caption(texts[i]);

    std::optional<DivergenceMark> mark;
    const auto k = static_cast<std::size_t>(row) + 1;
    if (k < hit_dirs.size()) mark = DivergenceMark{static_cast<float>(common::val(hit_dates[k])), hit_dirs[k] == 1};
    paint_divergence_chart({P_main_l, P_main_m, P_mid, P_qty_l, P_qty_m}, table, scale, s.indicator, mark);
}

}  // namespace screens::divergence
