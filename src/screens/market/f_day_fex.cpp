#include "screens/market/f_day_fex.h"

#include <array>
#include <exception>

#include "common/dates.h"
#include "data/db/databases.h"
#include "screens/market/futures_quotes.h"
#include "screens/market/market_grid.h"
#include "screens/market/market_text.h"
#include "ui/palette.h"

namespace screens::market {

namespace {

constexpr int kMinRows = 29;
constexpr double kRowHeight = 300;

constexpr std::array<GridColumn, 11> kColumns{{{"代號/期貨名稱", 2100},
                                               {"月份", 1000},
                                               {"開盤價", 1050},
                                               {"最高價", 1100},
                                               {"最低價", 1100},
                                               {"收盤價", 1100},
                                               {"漲跌", 900},
                                               {"漲跌幅", 1200},
                                               {"成交量", 1100},
                                               {"結算價", 1100},
                                               {"未平倉", 1000}}};

}  // namespace

F_day_fex::F_day_fex() : ui::Form("F_day_fex", ui::FormKind::document) {
    set_caption("期指行情");
    set_client_size(13320, 9780);
    L_title.set_alignment(ui::Align::center);
    L_title.set_fore_color(ui::market::rise);
    L_title.set_font_bold(true);
    L_title.set_font_size(15.75);
}

void F_day_fex::Form_Load() {
    try {
        db::Connection c = db::open_db(db::Database::comb);
        if (const auto newest = newest_stk_date(c, "day_fex")) shown_date = *newest;
        L_title.set_caption(common::date_key_to_picked(shown_date).value_or(shown_date) + " 期指行情");
        set_grid_head();
        const auto n = c.scalar("select count(*) from day_fex where stk_date = ?", {shown_date});
        row_count = static_cast<std::int16_t>(std::min<std::int64_t>(n ? n->as_integer() : 0, 32767));
    } catch (const std::exception& e) {
        report_failure(e);
        return;
    }
    size_grid_rows(MSF1, row_count, kMinRows, kRowHeight);
    load_fex_grid();
}

void F_day_fex::set_grid_head() {
    write_grid_head(MSF1, kColumns, 10);
    MSF1.set_visible(true);
}

void F_day_fex::load_fex_grid() {
    MSF1.set_visible(false);
    try {
        db::Connection c = db::open_db(db::Database::comb);
        db::Rows r = c.query("select * from day_fex where stk_date = ? order by fex_kind desc, fex_ym", {shown_date});
        int k = 0;
        while (r.next()) {
            ++k;
            ensure_row(MSF1, k, kRowHeight);
            const std::string ym = r.text("fex_ym");
            const FuturesLabel label = futures_label(r.text("fex_kind"), ym);
            put_cell(MSF1, k, 0, {label.text, ui::colors::white, label.back, ui::CellAlign::left_center});
            put_cell(MSF1, k, 1, {futures_month_text(ym), 0, 0, ui::CellAlign::center_center});
            // High and low of a contract without trades (high 0) stay uncoloured.
            put_contract_quote(MSF1, k, 2, r, "fex_", "###0.00", true);
        }
    } catch (const std::exception& e) {
        report_failure(e);
    }
    MSF1.set_visible(true);
}

}  // namespace screens::market
