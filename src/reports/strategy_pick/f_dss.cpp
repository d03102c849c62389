#include "reports/strategy_pick/f_dss.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "app/shell_state.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/price_limits.h"
#include "common/stock.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/user_errors.h"
#include "reports/strategy_pick/dss_rules.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace reports::strategy_pick {

namespace {

constexpr ui::Color kAdvice = ui::RGB(120, 30, 140);
constexpr double kSmallFont = 7;  // the star column and the share header
constexpr int kEnter = 13;
constexpr int kBars = 80;
constexpr int kAverageDays = 10;

struct Column {
    const char* header;
    double width;
};
using Heads = std::vector<Column>;
const Heads kInOutHeads = {{"股  票", 1200}, {"強  度", 650}, {"9K值", 500}, {"80日", 500}, {"短線", 600}};
const Heads kRadarHeads = {{"股  票", 1200}, {"強  度", 650}, {"操    作    建    議", 5350}};
const Heads kLineHeads = {{"股  票", 1200}, {"開盤", 450}, {"最高", 450}, {"最低", 450}, {"收盤", 450}, {"漲跌", 450}};
const Heads kTrappedHeads = {{"股  票", 1200}, {"買超數", 650}, {"均價", 500}, {"現價", 500}, {"法人", 600}};
const Heads kAbsoluteHeads = {{"股  票", 1200}, {"買超數", 600}, {"成交量", 650}, {"百分比", 500}, {"法人", 500}};

// The widest texts the columns must show whole at their widths: a full
// 80-day position and a two-digit swing; a three-digit price with its tenth
// and a limit move; an average cost of three digits; a full share.
using Widest = std::vector<std::pair<int, std::string>>;
const Widest kInOutWidest = {{3, "100%"}, {4, "-10.0%"}};
const Widest kLineWidest = {{1, "115.5"}, {2, "115.5"}, {3, "115.5"}, {4, "115.5"}, {5, "-9.9%"}};
const Widest kTrappedWidest = {{2, "115.00"}, {3, "115.5"}};
const Widest kAbsoluteWidest = {{3, "100%"}};

// One institution's columns of the chip tables and of the day table.
struct Institution {
    const char* tag;
    const char* chip;
    const char* hold;
    const char* absolute;
    const char* net;
};
constexpr Institution kInstitutions[] = {{"外資", "f_chip", "f_hold", "abs_f", "f_diff"},
                                         {"投信", "t_chip", "t_hold", "abs_t", "t_diff"}};

bool is_chip_mark(const std::string& code) { return code == "1" || code == "2" || code == "3"; }

std::string stock_row_text(const std::string& code, const std::string& name) { return code + " " + name; }

// The day row of a stock; nothing when its table or the day's row is missing.
std::optional<db::Rows> day_row(db::Connection& user, const std::string& code, const std::string& date) {
    if (code.empty() || !user.table_exists(code)) return std::nullopt;
    db::Rows r = user.query("select * from " + db::quote_name(code) + " where stk_date = ?", {date});
    if (!r.next()) return std::nullopt;
    return r;
}

void report_failure(const std::string& what, const std::exception& e) {
    ui::message_box(what + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
}

// Appends a row and writes its stock cell.
int add_stock_row(ui::Grid& g, const std::string& text) {
    const int row = g.rows();
    g.set_rows(row + 1);
    g.set_text_matrix(row, 0, text);
    g.set_cell_alignment(row, 0, ui::CellAlign::left_center);
    g.set_cell_fore_color(row, 0, ui::colors::ink_navy);
    return row;
}

void set_cell(ui::Grid& g, int row, int col, const std::string& text, ui::CellAlign align, ui::Color fore) {
    g.set_text_matrix(row, col, text);
    g.set_cell_alignment(row, col, align);
    g.set_cell_fore_color(row, col, fore);
}

void set_star_cell(ui::Grid& g, int row, const std::string& stars) {
    set_cell(g, row, 1, stars, ui::CellAlign::left_center, ui::colors::red);
    g.set_cell_font_size(row, 1, kSmallFont);
}

// Hides the grid and cuts it back to its header row for a refill.
void begin_fill(ui::Grid& g) {
    g.set_visible(false);
    g.set_rows(1);
}

long cents(double v) { return std::lround(v * 100); }

// A picked day becomes the button's caption; a cancelled pick changes nothing.
void pick_date_onto(ui::CommandButton& button) {
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (!picked.empty()) button.set_caption(picked);
}

}  // namespace

F_dss::F_dss() : ui::Form("F_dss", ui::FormKind::document) {
    set_caption("策略選股");
    set_client_size(15240, 10050);
    for (ui::Label* t : {&L_title1, &L_title2, &L_title3, &L_title4}) {
        t->set_font_size(12);
        t->set_font_bold(true);
        t->set_back_color(ui::colors::navy);
        t->set_fore_color(ui::colors::white);
    }
    for (ui::Label* s : {&Label3, &Label1, &Label99, &Label9, &Label6, &Label7}) {
        s->set_font_size(9.75);
        s->set_font_bold(true);
        s->set_fore_color(ui::colors::white);
    }
    for (ui::Label* s : {&Label3, &Label99, &Label7}) s->set_back_color(ui::colors::dark_red);
    for (ui::Label* s : {&Label1, &Label9, &Label6}) s->set_back_color(ui::colors::deep_green);
    for (ui::CommandButton* b : {&C_start1, &C_start2, &C_start3}) b->set_back_color(ui::colors::mint);
    for (ui::CommandButton* b : {&C_date1, &C_date2}) b->set_back_color(ui::colors::yellow);
    T_qty1.set_text("500");
    T_qty2.set_text("3");
    T_qty3.set_text("1500");
    for (ui::CheckBox* c : {&Ch_flt1, &Ch_flt2, &Ch_flt3, &Ch_flt4, &Ch_flt5, &Ch_flt6, &Ch_flt7}) c->set_value(1);

    C_date1.on_click = [this] { C_date1_Click(); };
    C_date2.on_click = [this] { C_date2_Click(); };
    C_start1.on_click = [this] { C_start1_Click(); };
    C_start2.on_click = [this] { C_start2_Click(); };
    C_start3.on_click = [this] { C_start3_Click(); };
    for (ui::Grid* g : {&MSF1, &MSF2, &MSF6, &MSF7}) g->on_dbl_click = [this, g] { show_in_chart(*g); };
    MSF3.on_click = [this] { MSF3_Click(); };
    for (ui::Grid* g : {&MSF4, &MSF5}) g->on_click = [this, g] { show_cut_line(*g); };
    for (ui::TextBox* box : {&T_qty1, &T_qty2, &T_qty3}) {
        box->on_key_press = [this, box](int& key) { T_qty_KeyPress(*box, key); };
        box->on_lost_focus = [this, box] { T_qty_LostFocus(*box); };
    }
}

void F_dss::Form_Load() {
    set_grid_heads();
    data_date.clear();
    try {
        auto user = db::open_db(db::Database::user);
        data_date = db::newest_day_table_date(user).value_or("");
    } catch (const std::exception& e) {
        report_failure("無法讀取交易日：", e);
    }
    sel_date_key = data_date;
    sel_date_text = common::date_key_to_picked(data_date).value_or(data_date);
    C_date1.set_caption(sel_date_text);
    C_date2.set_caption(sel_date_text);
    C_start1_Click();
    C_start2_Click();
    C_start3_Click();
    sel_by_wise_chip();
}

void F_dss::set_grid_heads() {
    const std::pair<ui::Grid*, const Heads*> grids[] = {
        {&MSF1, &kInOutHeads}, {&MSF2, &kInOutHeads},   {&MSF3, &kRadarHeads},   {&MSF4, &kLineHeads},
        {&MSF5, &kLineHeads},  {&MSF6, &kTrappedHeads}, {&MSF7, &kAbsoluteHeads}};
    for (auto [g, heads] : grids) {
        const int cols = static_cast<int>(heads->size());
        g->set_cols(cols);
        g->set_rows(1);
        g->set_fixed_rows(1);
        g->set_fixed_cols(0);
        for (int c = 0; c < cols; ++c) {
            g->set_col_width(c, (*heads)[c].width);
            g->set_col_alignment(c, ui::CellAlign::center_center);
            g->set_fixed_alignment(c, ui::CellAlign::center_center);
            g->set_text_matrix(0, c, (*heads)[c].header);
        }
    }
    MSF7.set_cell_font_size(0, 3, kSmallFont);  // "百分比"
    // Grids of one layout share the font their widest texts fit in.
    const std::pair<std::vector<ui::Grid*>, const Widest*> layouts[] = {{{&MSF1, &MSF2}, &kInOutWidest},
                                                                        {{&MSF4, &MSF5}, &kLineWidest},
                                                                        {{&MSF6}, &kTrappedWidest},
                                                                        {{&MSF7}, &kAbsoluteWidest}};
    for (const auto& [grids, widest] : layouts) {
        ui::Grid& first = *grids.front();
        first.fit_font(first.font().name, *widest);
        for (ui::Grid* g : grids) g->set_font(first.font());
    }
}

void F_dss::C_date1_Click() { pick_date_onto(C_date1); }

void F_dss::C_date2_Click() { pick_date_onto(C_date2); }

// ---- in/out flow

void F_dss::C_start1_Click() {
    sel_date_text = common::trim(C_date1.caption());
    sel_date_key = common::picked_to_date_key(sel_date_text).value_or(sel_date_text);
    C_start1.set_enabled(false);
    L_title1.set_caption(slashed_shown(sel_date_text) + "  進  出  貨  指  標  選  股");
    fill_in_out(MSF1, "U");
    fill_in_out(MSF2, "D");
    C_start1.set_enabled(true);
}

void F_dss::fill_in_out(ui::Grid& g, const std::string& flag) {
    begin_fill(g);
    const bool by_average = Ch_flt1.value() == 1, by_price = Ch_flt2.value() == 1, by_volume = Ch_flt3.value() == 1;
    const long least_volume = threshold_of(T_qty1.text());
    try {
        auto comb = db::open_db(db::Database::comb);
        auto user = db::open_db(db::Database::user);
        auto r = comb.query(
            "select a.stk_no, b.stk_name, b.market, a.k, a.ma10 from wisescan a left join stkname b"
            " on a.stk_no = b.stk_no where a.stk_date = ? and a.in_out_diff = ? order by a.stk_no",
            {sel_date_key, flag});
        while (r.next()) {
            const std::string code = common::trim(r.text(0));
            const auto day = day_row(user, code, sel_date_key);
            if (!day) continue;
            const double qty = day->real("stk_qty"), close = day->real("stk_c");
            if (by_average && qty < r.real(4)) continue;
            if (by_price && close < 5) continue;
            if (by_volume && qty < least_volume) continue;
            const int row = add_stock_row(g, stock_row_text(code, r.text(1)));

            std::string stars = " ----";
            if (r.integer(2) == 1 && day->real("ts_today_qty") > 0) {
                const auto star =
                    comb.scalar("select star from sugest where stk_no = ? and stk_date = ?", {r.text(0), sel_date_key});
                stars = star ? star_text(star->as_real()) : std::string();
            }
            set_star_cell(g, row, stars);
            set_cell(g, row, 2, common::format_number(r.real(3), "##0"), ui::CellAlign::center_center,
                     ui::colors::black);

            std::vector<Bar> bars;
            std::vector<float> closes;
            auto b = user.query("select stk_o, stk_h, stk_l, stk_c from " + db::quote_name(code) +
                                    " where stk_date <= ? order by stk_date desc limit ?",
                                {sel_date_key, std::int64_t{kBars}});
            while (b.next()) {
                const Bar bar{float(b.real(0)), float(b.real(1)), float(b.real(2)), float(b.real(3))};
                bars.push_back(bar);
                closes.push_back(bar.c);
            }
            set_cell(g, row, 3, position_text(bars), ui::CellAlign::right_center, ui::colors::black);
            set_cell(g, row, 4, swing_text(closes), ui::CellAlign::right_center, ui::colors::black);
        }
    } catch (const std::exception& e) {
        report_failure("無法讀取進出貨指標：", e);
    }
    g.set_visible(true);
}

// ---- alert radar

void F_dss::C_start2_Click() {
    sel_date_text = common::trim(C_date2.caption());
    sel_date_key = common::picked_to_date_key(sel_date_text).value_or(sel_date_text);
    L_title2.set_caption(slashed_shown(sel_date_text) + "  個  股  雷  達  預  警  選  股");
    begin_fill(MSF3);
    const bool by_star = Ch_flt4.value() == 1;
    try {
        auto comb = db::open_db(db::Database::comb);
        auto r = comb.query(
            "select a.stk_no, b.stk_name, a.star, a.msg from sugest a left join stkname b"
            " on a.stk_no = b.stk_no where a.stk_date = ? and (? = 0 or a.star >= ?)"
            " order by a.stk_no",
            {sel_date_key, std::int64_t{by_star}, std::int64_t{threshold_of(T_qty2.text())}});
        while (r.next()) {
            const int row = add_stock_row(MSF3, stock_row_text(common::trim(r.text(0)), r.text(1)));
            set_star_cell(MSF3, row, star_text(r.real(2)));
            set_cell(MSF3, row, 2, r.text(3), ui::CellAlign::left_center, kAdvice);
        }
    } catch (const std::exception& e) {
        report_failure("無法讀取個股雷達預警：", e);
    }
    MSF3.set_visible(true);
}

// ---- trend-line breaks

void F_dss::C_start3_Click() {
    C_start3.set_enabled(false);
    L_title3.set_caption(slashed_shown(common::date_key_to_picked(data_date).value_or(data_date)) +
                         "  趨  勢  線  選  股");
    fill_cut_line(MSF4, "mk3");
    fill_cut_line(MSF5, "mk4");
    C_start3.set_enabled(true);
}

void F_dss::fill_cut_line(ui::Grid& g, const std::string& flag_column) {
    begin_fill(g);
    const bool by_average = Ch_flt5.value() == 1, by_price = Ch_flt6.value() == 1, by_volume = Ch_flt7.value() == 1;
    const long least_volume = threshold_of(T_qty3.text());
    try {
        auto comb = db::open_db(db::Database::comb);
        auto user = db::open_db(db::Database::user);
        auto r = comb.query(
            "select a.stk_no, b.stk_name from cut_line a left join stkname b on a.stk_no = b.stk_no"
            " where a.stk_date = ? and a." +
                db::quote_name(flag_column) + " = 'Y' order by a.stk_no",
            {data_date});
        while (r.next()) {
            const std::string code = common::trim(r.text(0));
            const auto day = day_row(user, code, data_date);
            if (!day) continue;
            const double qty = day->real("stk_qty"), close = day->real("stk_c"), diff = day->real("stk_diff");
            if (by_price && close < 5) continue;
            if (by_volume && qty < least_volume) continue;
            if (by_average) {
                auto h = user.query("select stk_qty from " + db::quote_name(code) +
                                        " where stk_date <= ? order by stk_date desc limit ?",
                                    {data_date, std::int64_t{kAverageDays}});
                double sum = 0;
                while (h.next()) sum += h.real(0);
                if (qty < ten_day_average(sum)) continue;
            }
            const int row = add_stock_row(g, stock_row_text(code, r.text(1)));
            const double base = static_cast<double>(cents(close - diff)) / 100;
            const common::LimitPrices limits = common::limit_prices(base, data_date);
            const char* prices[] = {"stk_o", "stk_h", "stk_l", "stk_c"};
            for (int c = 1; c <= 4; ++c) {
                const double v = day->real(prices[c - 1]);
                const long vc = cents(v);
                set_cell(g, row, c, common::number_text(static_cast<double>(vc) / 100), ui::CellAlign::right_center,
                         ui::colors::navy);
                if (limits.up > 0 && vc == cents(limits.up)) {
                    g.set_cell_fore_color(row, c, ui::colors::white);
                    g.set_cell_back_color(row, c, ui::colors::red);
                } else if (limits.down > 0 && vc == cents(limits.down)) {
                    g.set_cell_fore_color(row, c, ui::colors::white);
                    g.set_cell_back_color(row, c, ui::colors::deep_green);
                } else if (vc != cents(base)) {
                    g.set_cell_fore_color(row, c, vc > cents(base) ? ui::colors::red : ui::colors::deep_green);
                }
            }
            const ui::Color change_colour = diff > 0   ? ui::colors::red
                                            : diff < 0 ? ui::colors::deep_green
                                                       : ui::colors::black;
            const std::string change = base > 0 ? common::format_number(diff / base * 100, "0.#") + "%" : "0%";
            set_cell(g, row, 5, change, ui::CellAlign::right_center, change_colour);
        }
    } catch (const std::exception& e) {
        report_failure("無法讀取趨勢線：", e);
    }
    g.set_visible(true);
}

// ---- institutional buying

void F_dss::sel_by_wise_chip() {
    L_title4.set_caption(slashed_shown(common::date_key_to_picked(data_date).value_or(data_date)) +
                         "  法  人  買  超  選  股");
    begin_fill(MSF6);
    begin_fill(MSF7);
    try {
        auto comb = db::open_db(db::Database::comb);
        auto user = db::open_db(db::Database::user);
        auto r = comb.query(
            "select a.stk_no, b.stk_name, a.f_chip, a.t_chip from wise a left join stkname b"
            " on a.stk_no = b.stk_no where a.stk_date = ? and (a.f_chip in ('1','2','3')"
            " or a.t_chip in ('1','2','3')) order by a.stk_no",
            {data_date});
        while (r.next()) {
            const std::string code = common::trim(r.text(0));
            // A stock without its day's close cannot be told trapped.
            const auto day = day_row(user, code, data_date);
            if (!day) continue;
            const double close = day->real("stk_c");
            for (const Institution& inst : kInstitutions) {
                if (!is_chip_mark(common::trim(r.text(inst.chip)))) continue;
                std::vector<Holding> levels;
                auto p = comb.query("select price, " + db::quote_name(inst.hold) + " from pres where stk_no = ? and " +
                                        db::quote_name(inst.hold) + " > 0",
                                    {r.text(0)});
                while (p.next()) levels.push_back({p.real(0), p.real(1)});
                const HoldingCost cost = holding_cost(levels);
                if (cost.average < close) continue;
                const int row = add_stock_row(MSF6, stock_row_text(code, r.text(1)));
                set_cell(MSF6, row, 1, common::number_text(cost.total), ui::CellAlign::right_center, ui::colors::black);
                set_cell(MSF6, row, 2, common::format_number(cost.average, "##0.00"), ui::CellAlign::right_center,
                         ui::colors::black);
                set_cell(MSF6, row, 3, common::number_text(close), ui::CellAlign::right_center, ui::colors::black);
                set_cell(MSF6, row, 4, inst.tag, ui::CellAlign::right_center, ui::colors::black);
            }
        }

        auto a = comb.query(
            "select a.stk_no, b.stk_name, a.abs_f, a.abs_t from wise a left join stkname b"
            " on a.stk_no = b.stk_no where a.stk_date = ? and (a.abs_f = 'B' or a.abs_t = 'B')"
            " order by a.stk_no",
            {data_date});
        while (a.next()) {
            const std::string code = common::trim(a.text(0));
            const auto day = day_row(user, code, data_date);
            if (!day) continue;
            const double qty = day->real("stk_qty");
            for (const Institution& inst : kInstitutions) {
                const double net = day->real(inst.net);
                if (a.text(inst.absolute) != "B" || !absolute_buying_passes(net, qty)) continue;
                const int row = add_stock_row(MSF7, stock_row_text(code, a.text(1)));
                set_cell(MSF7, row, 1, common::number_text(net), ui::CellAlign::right_center, ui::colors::black);
                set_cell(MSF7, row, 2, common::number_text(qty), ui::CellAlign::right_center, ui::colors::black);
                set_cell(MSF7, row, 3, absolute_share_text(net, qty), ui::CellAlign::right_center,
                         absolute_share_is_red(net, qty) ? ui::colors::red : ui::colors::black);
                set_cell(MSF7, row, 4, inst.tag, ui::CellAlign::right_center, ui::colors::black);
            }
        }
    } catch (const std::exception& e) {
        report_failure("無法讀取法人買超：", e);
    }
    MSF6.set_visible(true);
    MSF7.set_visible(true);
}

// ---- hand-offs

void F_dss::show_in_chart(ui::Grid& g) {
    g.set_col(0);
    if (g.row() < 1 || g.row() >= g.rows()) return;
    common::stock_list().stk_list[0] = g.text_matrix(g.row(), 0);
    app::shell().pan_command = "rep_dbclick";
    if (ui::Form* pan = ui::find_form("f_pan")) pan->activate();
}

void F_dss::MSF3_Click() {
    MSF3.set_col(0);
    if (MSF3.row() < 1 || MSF3.row() >= MSF3.rows()) return;
    app::shell().sugest_stk = MSF3.text_matrix(MSF3.row(), 0);
    // The history window keeps a handed date: the panel's day.
    app::shell().sugest_date = common::trim(C_date2.caption());
    ui::unload_form("F_sugest");
    ui::show_form("F_sugest");
}

void F_dss::show_cut_line(ui::Grid& g) {
    g.set_col(0);
    if (g.row() < 1 || g.row() >= g.rows()) return;
    app::shell().cut_line_stk = g.text_matrix(g.row(), 0);
    ui::unload_form("F_cut_line");
    ui::show_form("F_cut_line");
}

// ---- threshold boxes

void F_dss::T_qty_KeyPress(ui::TextBox& box, int& key_ascii) {
    if (key_ascii == kEnter) T_qty_LostFocus(box);
}

void F_dss::T_qty_LostFocus(ui::TextBox& box) {
    const std::string text = box.text();
    if (text.empty() || common::is_numeric(text)) return;
    ui::message_box(&box == &T_qty2 ? "訊號強度必須為數字!!" : "成交量必須為數字!!", ui::Buttons::ok,
                    ui::Icon::exclamation, "注意");
    box.set_focus();
}

}  // namespace reports::strategy_pick
