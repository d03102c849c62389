#include "screens/daily_watch/f_score.h"

#include <exception>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "data/db/databases.h"
#include "screens/daily_watch/signal_grid.h"
#include "ui/palette.h"

namespace screens::daily_watch {

namespace {

const std::vector<GridColumn> kColumns = {
    {"股票代號", 1100}, {"收盤價", 800}, {"漲跌", 800},      {"漲跌幅", 850},
    {"成交量", 900},    {"積分", 800},   {"轉折強度", 1200}, {"飆訊", 520},
};
const std::vector<DayField> kDayFields = {DayField::close, DayField::change, DayField::percent, DayField::whole_volume};

}  // namespace

F_score::F_score() : ui::Form("F_score", ui::FormKind::document) {
    set_caption("多空評分表");
    set_client_size(15240, 9930);
    set_back_color(ui::colors::white);
    style_heading(Label3, ui::colors::dark_red);
    style_heading(Label4, ui::colors::navy);
    C_date.set_back_color(ui::colors::light_yellow);
    Opt1.set_value(true);
    for (ui::OptionButton* o : {&Opt1, &Opt2})
        o->on_click = [this, o] {
            if (!o->value()) return;
            load_bull_score();
            load_bear_score();
        };
    C_date.on_click = [this] { C_date_Click(); };
    MSF1.on_click = [this] { MSF_Click(MSF1); };
    MSF2.on_click = [this] { MSF_Click(MSF2); };
    hand_off_on_double_click(MSF1);
    hand_off_on_double_click(MSF2);
}

void F_score::Form_Load() {
    setup_grid(MSF1, kColumns);
    setup_grid(MSF2, kColumns);
    try {
        auto comb = db::open_db(db::Database::comb);
        C_date.set_caption(shown_from_key(newest_date(comb, "signal")));
    } catch (const std::exception& e) {
        show_read_failure(e);
    }
    load_bull_score();
    load_bear_score();
}

void F_score::set_grid_head() {
    write_headers(MSF1, kColumns);
    write_headers(MSF2, kColumns);
}

void F_score::load_list(bool bull) {
    const std::string d = key_from_shown(C_date.caption());
    const bool by_score = Opt1.value();
    const auto list = read_quoted<ScoreRow>([&](db::Connection& comb) { return score_rows(comb, d, bull, by_score); },
                                            [&](const ScoreRow&) { return d; });
    if (!list) return;
    const auto& rows = list->rows;
    const auto& quotes = list->quotes;
    ui::Grid& g = bull ? MSF1 : MSF2;
    begin_fill(g, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        write_stock_cell(g, r, row_text(rows[i].code, rows[i].name), bull ? ui::colors::purple : kStockBlue);
        if (quotes[i]) write_day_cells(g, r, 1, kDayFields, *quotes[i]);
        write_centred(g, r, 5, common::number_text(rows[i].ttl), bull ? ui::market::rise_dark : ui::market::fall_dark);
        g.set_cell_back_color(r, 5, bull ? ui::RGB(255, 255, 196) : ui::RGB(196, 255, 255));
        write_centred(g, r, 6, star_text(rows[i].stars), ui::RGB(255, 100, 40));
        write_centred(g, r, 7, rows[i].dragon ? "◎" : "", ui::colors::deep_green);
    }
    g.set_visible(true);
    set_grid_head();
}

void F_score::C_date_Click() {
    const std::string noted = C_date.caption();
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (picked.empty() || picked == noted) return;
    C_date.set_caption(picked);
    load_bull_score();
    load_bear_score();
}

void F_score::MSF_Click(ui::Grid& g) {
    const int r = g.row();
    g.set_col(0);
    if (r >= 1) open_quick_view(g.text_matrix(r, 0), key_from_shown(C_date.caption()));
}

}  // namespace screens::daily_watch
