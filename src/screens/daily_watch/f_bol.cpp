#include "screens/daily_watch/f_bol.h"

#include <exception>

#include "common/format.h"
#include "data/db/databases.h"
#include "screens/daily_watch/signal_grid.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace screens::daily_watch {

namespace {

constexpr int kLastCol = 9;
const std::vector<GridColumn> kColumns = {
    {"股票代號", 1100}, {"開盤價", 600}, {"最高價", 600}, {"最低價", 600}, {"收盤價", 600},
    {"漲跌", 600},      {"漲跌幅", 650}, {"成交量", 700}, {"昨日比", 760}, {"今日比", 760},
};
const std::vector<DayField> kDayFields = {DayField::open,   DayField::high,    DayField::low,   DayField::close,
                                          DayField::change, DayField::percent, DayField::volume};
constexpr ui::Color kWidened = ui::RGB(255, 202, 255);

}  // namespace

F_bol::F_bol() : ui::Form("F_bol", ui::FormKind::document) {
    set_caption("股價盤整個股監控");
    set_client_size(15240, 9930);
    set_back_color(ui::colors::white);
    style_heading(Label3, ui::colors::navy);
    style_heading(Label4, ui::colors::rust);
    C_tmp.set_back_color(ui::colors::peach);
    Opt1.set_value(true);
    Opt3.set_value(true);
    Opt1.on_click = [this] {
        if (Opt1.value()) load_bol_watch();
    };
    Opt2.on_click = [this] {
        if (Opt2.value()) load_bol_watch();
    };
    Opt3.on_click = [this] {
        if (Opt3.value()) load_bol_alert();
    };
    Opt4.on_click = [this] {
        if (Opt4.value()) load_bol_alert();
    };
    C_tmp.on_click = [this] { export_marks(marked_stks); };
    MSF1.on_click = [this] { MSF_Click(false); };
    MSF2.on_click = [this] { MSF_Click(true); };
    hand_off_on_double_click(MSF1);
    hand_off_on_double_click(MSF2);
}

void F_bol::Form_Load() {
    marked_stks.clear();
    setup_grid(MSF1, kColumns);
    setup_grid(MSF2, kColumns);
    std::string trading_day;
    try {
        auto comb = db::open_db(db::Database::comb);
        bol_date = newest_date(comb, "kstylus");
        auto user = db::open_db(db::Database::user);
        trading_day = db::newest_day_table_date(user).value_or("");
    } catch (const std::exception& e) {
        show_read_failure(e);
    }
    shown_date = shown_from_key(bol_date);
    const std::string heading = slashed_from_key(bol_date);
    Label3.set_caption(heading + " 股 價 盤 整 觀 察 區");
    Label4.set_caption(heading + " 脫 離 盤 整 警 示 區");
    if (!bol_date.empty() && !trading_day.empty() && bol_date != trading_day)
        ui::message_box("K線型態資料日期 " + heading + " 不是最新交易日 " + slashed_from_key(trading_day) +
                            "，個股行情與盤整資料可能不是同一天。",
                        ui::Buttons::ok, ui::Icon::exclamation, "注意");
    load_bol_watch();
    load_bol_alert();
}

void F_bol::set_grid_head() {
    write_headers(MSF1, kColumns);
    write_headers(MSF2, kColumns);
}

void F_bol::load_list(bool alert) {
    const bool by_rate = alert ? Opt4.value() : Opt2.value();
    const auto list =
        read_quoted<BolRow>([&](db::Connection& comb) { return bol_rows(comb, alert ? "Y" : "N", by_rate); },
                            [&](const BolRow&) { return bol_date; });
    if (!list) return;
    const auto& rows = list->rows;
    const auto& quotes = list->quotes;
    ui::Grid& g = alert ? MSF2 : MSF1;
    begin_fill(g, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        write_stock_cell(g, r, row_text(rows[i].code, rows[i].name), alert ? ui::colors::purple : kStockBlue);
        if (quotes[i]) write_day_cells(g, r, 1, kDayFields, *quotes[i]);
        write_centred(g, r, 8, common::number_text(rows[i].rate_0), ui::colors::maroon);
        write_centred(g, r, 9, common::number_text(rows[i].rate_1), ui::colors::maroon);
        if (rows[i].widened()) {
            g.set_cell_back_color(r, 8, kWidened);
            g.set_cell_back_color(r, 9, kWidened);
        }
    }
    g.set_visible(true);
    set_grid_head();
}

void F_bol::MSF_Click(bool alert) {
    ui::Grid& g = alert ? MSF2 : MSF1;
    const int r = g.row();
    toggle_row_mark(marked_stks, g, r, kLastCol, [](bool marked, int, ui::Color back) {
        if (marked) return back == kWidened ? ui::colors::light_cyan : ui::colors::pale_yellow;
        return back == ui::colors::light_cyan ? kWidened : ui::colors::white;
    });
    if (r >= 1) open_quick_view(g.text_matrix(r, 0), bol_date);
}

}  // namespace screens::daily_watch
