#include "screens/daily_watch/f_inout.h"

#include <exception>

#include "common/strings.h"
#include "data/db/databases.h"
#include "screens/daily_watch/signal_grid.h"
#include "ui/palette.h"

namespace screens::daily_watch {

namespace {

constexpr int kLastCol = 10;
const std::vector<GridColumn> kColumns = {
    {"股票代號", 1100}, {"最高價", 600}, {"最低價", 600}, {"收盤價", 600}, {"漲跌", 500},   {"漲跌幅", 650},
    {"成交量", 650},    {"昨日K", 570},  {"昨日訊", 600}, {"今日K", 570},  {"今日訊", 600},
};
const std::vector<DayField> kDayFields = {DayField::high,   DayField::low,     DayField::close,
                                          DayField::change, DayField::percent, DayField::volume};

}  // namespace

F_inout::F_inout() : ui::Form("F_inout", ui::FormKind::document) {
    set_caption("進出貨指標指標彙整報表");
    set_client_size(15240, 9930);
    for (ui::Label* l : {&Label3, &Label4}) {
        l->set_font_bold(true);
        l->set_font_size(14);
    }
    C_tmp.on_click = [this] { export_marks(marked_stks); };
    MSF1.on_click = [this] { MSF_Click(MSF1); };
    MSF2.on_click = [this] { MSF_Click(MSF2); };
    hand_off_on_double_click(MSF1);
    hand_off_on_double_click(MSF2);
}

void F_inout::Form_Load() {
    marked_stks.clear();
    setup_grid(MSF1, kColumns);
    setup_grid(MSF2, kColumns);
    try {
        auto comb = db::open_db(db::Database::comb);
        inout_date = newest_date(comb, "kstylus");
        if (inout_date.empty()) inout_date = newest_inout_date(comb);
    } catch (const std::exception& e) {
        show_read_failure(e);
    }
    shown_date = shown_from_key(inout_date);
    const std::string heading = slashed_from_key(inout_date);
    Label3.set_caption(heading + " 出 貨 訊 號 觀 察 區");
    Label4.set_caption(heading + " 進 貨 訊 號 觀 察 區");
    load_inout_lists();
}

void F_inout::set_grid_head() {
    write_headers(MSF1, kColumns);
    write_headers(MSF2, kColumns);
}

void F_inout::load_inout_lists() {
    // Both lists in one read: the sell list first, then the buy list.
    std::size_t sell_count = 0;
    const auto list = read_quoted<InoutRow>(
        [&](db::Connection& comb) {
            InoutLists l = inout_lists(comb, inout_date);
            sell_count = l.sell.size();
            l.sell.insert(l.sell.end(), l.buy.begin(), l.buy.end());
            return l.sell;
        },
        [&](const InoutRow&) { return inout_date; });
    if (!list) return;
    fill(MSF1, *list, 0, sell_count, kStockBlue);
    fill(MSF2, *list, sell_count, list->rows.size(), ui::colors::purple);
    set_grid_head();
}

void F_inout::fill(ui::Grid& g, const QuotedRows<InoutRow>& list, std::size_t from, std::size_t to,
                   ui::Color stock_back) {
    begin_fill(g, static_cast<int>(to - from));
    for (std::size_t i = from; i < to; ++i) {
        const InoutRow& row = list.rows[i];
        const int r = static_cast<int>(i - from) + 1;
        write_stock_cell(g, r, row_text(row.code, row.name), stock_back);
        if (list.quotes[i]) write_day_cells(g, r, 1, kDayFields, *list.quotes[i]);
        auto places = common::split_chars(row.inout);
        places.resize(4);
        for (int k = 0; k < 4; ++k) {
            const CodeCell cell = k % 2 == 0 ? candle_cell(places[k]) : signal_cell(places[k]);
            write_centred(g, r, 7 + k, cell.text, cell.color);
        }
    }
    g.set_visible(true);
}

void F_inout::MSF_Click(ui::Grid& g) {
    const int r = g.row();
    toggle_row_mark(marked_stks, g, r, kLastCol,
                    [](bool marked, int, ui::Color) { return marked ? ui::colors::light_cyan : ui::colors::white; });
    if (r >= 1) open_quick_view(g.text_matrix(r, 0), inout_date);
}

}  // namespace screens::daily_watch
