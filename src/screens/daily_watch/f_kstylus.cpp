#include "screens/daily_watch/f_kstylus.h"

#include <exception>

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "screens/daily_watch/signal_grid.h"
#include "ui/palette.h"

namespace screens::daily_watch {

namespace {

constexpr int kPatternCol = 8;
const std::vector<GridColumn> kColumns = {
    {"股票代號", 1100}, {"開盤價", 600}, {"最高價", 600}, {"最低價", 600},   {"收盤價", 600},
    {"漲跌", 600},      {"漲跌幅", 650}, {"成交量", 700}, {"K線型態", 1520},
};
const std::vector<DayField> kDayFields = {DayField::open,   DayField::high,    DayField::low,   DayField::close,
                                          DayField::change, DayField::percent, DayField::volume};

}  // namespace

F_kstylus::F_kstylus() : ui::Form("F_kstylus", ui::FormKind::document) {
    set_caption("K線型態辨識");
    set_client_size(15240, 9930);
    set_back_color(ui::colors::white);
    style_heading(Label3, ui::colors::navy);
    style_heading(Label4, ui::colors::rust);
    for (ui::CommandButton* b : {&C_date1, &C_date2}) b->set_back_color(ui::colors::light_yellow);
    Opt1.set_value(true);
    Opt3.set_value(true);
    Cb1.set_enabled(false);
    Cb2.set_enabled(false);
    for (PatternSide s : {PatternSide::bear, PatternSide::bull}) {
        Side d = side(s);
        d.date.on_click = [this, s] { C_date_Click(s); };
        d.by_date.on_click = [this, s] { by_date_Click(s); };
        d.by_kind.on_click = [this, s] { by_kind_Click(s); };
        d.box.on_click = [this, s] { Cb_Click(s); };
        d.grid.on_click = [this, s] { MSF_Click(s); };
        hand_off_on_double_click(d.grid);
    }
}

F_kstylus::Side F_kstylus::side(PatternSide s) {
    if (s == PatternSide::bear) return {MSF1, Opt1, Opt2, C_date1, Cb1, kStockBlue, ui::market::fall_dark, kStockBlue};
    return {MSF2, Opt3, Opt4, C_date2, Cb2, ui::colors::purple, ui::market::rise_dark, ui::colors::purple};
}

void F_kstylus::Form_Load() {
    setup_grid(MSF1, kColumns);
    setup_grid(MSF2, kColumns);
    try {
        auto comb = db::open_db(db::Database::comb);
        const std::string shown = shown_from_key(newest_date(comb, "kstylus"));
        C_date1.set_caption(shown);
        C_date2.set_caption(shown);
        for (PatternSide s : {PatternSide::bear, PatternSide::bull})
            for (const std::string& name : pattern_names(comb, s)) side(s).box.add_item(name);
    } catch (const std::exception& e) {
        show_read_failure(e);
    }
    Label3.set_caption("空  頭  K  線  型  態");
    Label4.set_caption("多  頭  K  線  型  態");
    load_bear_by_date();
    load_bull_by_date();
}

void F_kstylus::set_grid_head() {
    write_headers(MSF1, kColumns);
    write_headers(MSF2, kColumns);
    for (PatternSide s : {PatternSide::bear, PatternSide::bull})
        if (side(s).by_kind.value()) side(s).grid.set_text_matrix(0, kPatternCol, "日　期");
}

void F_kstylus::load_by_date(PatternSide s) {
    const std::string date = key_from_shown(side(s).date.caption());
    fill(
        s, [&](db::Connection& comb) { return patterns_of_day(comb, s, date); }, true);
}

void F_kstylus::load_by_kind(PatternSide s, const std::string& pattern) {
    fill(
        s, [&](db::Connection& comb) { return occurrences_of(comb, s, pattern); }, false);
}

void F_kstylus::fill(PatternSide s, const std::function<std::vector<PatternRow>(db::Connection&)>& read, bool by_date) {
    const auto list = read_quoted<PatternRow>(read, [](const PatternRow& row) { return row.date; });
    if (!list) return;
    const auto& rows = list->rows;
    Side d = side(s);
    begin_fill(d.grid, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        write_stock_cell(d.grid, r, row_text(rows[i].code, rows[i].name), d.stock_back);
        if (list->quotes[i]) write_day_cells(d.grid, r, 1, kDayFields, *list->quotes[i]);
        if (by_date) write_centred(d.grid, r, kPatternCol, rows[i].pattern, d.pattern_color);
        else write_centred(d.grid, r, kPatternCol, slashed_from_key(rows[i].date), d.date_color);
    }
    d.grid.set_visible(true);
    set_grid_head();
}

void F_kstylus::C_date_Click(PatternSide s) {
    ui::CommandButton& button = side(s).date;
    const std::string noted = button.caption();
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (picked.empty() || picked == noted) return;
    button.set_caption(picked);
    load_by_date(s);
}

void F_kstylus::by_date_Click(PatternSide s) {
    Side d = side(s);
    if (!d.by_date.value()) return;
    d.date.set_enabled(true);
    d.box.set_enabled(false);
    load_by_date(s);
}

void F_kstylus::by_kind_Click(PatternSide s) {
    Side d = side(s);
    if (!d.by_kind.value()) return;
    d.date.set_enabled(false);
    d.box.set_enabled(true);
    const std::string t = common::trim(d.box.text());
    if (!t.empty()) load_by_kind(s, t);
}

void F_kstylus::Cb_Click(PatternSide s) {
    const std::string t = common::trim(side(s).box.text());
    if (!t.empty()) load_by_kind(s, t);
}

void F_kstylus::MSF_Click(PatternSide s) {
    Side d = side(s);
    const int r = d.grid.row();
    d.grid.set_col(0);
    if (r < 1) return;
    const std::string text = d.grid.text_matrix(r, 0);
    const std::string date =
        d.by_date.value() ? d.date.caption() : shown_from_slashed(d.grid.text_matrix(r, kPatternCol));
    open_quick_view(text, key_from_shown(date));
}

}  // namespace screens::daily_watch
