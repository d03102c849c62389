#include "screens/market/f_day_option.h"

#include <array>
#include <exception>

#include "common/dates.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "screens/market/market_grid.h"
#include "screens/market/market_text.h"
#include "ui/palette.h"

namespace screens::market {

namespace {

constexpr std::array<const char*, 6> kKinds{"AA 南亞選擇權",   "AB 中鋼選擇權",   "AC 聯電選擇權",
                                            "AD 台積電選擇權", "AE 富邦金選擇權", "TX 台指選擇權"};
constexpr int kIndexOptions = 5;
constexpr int kMinRows = 30;
constexpr double kRowHeight = 300;

constexpr std::array<GridColumn, 13> kColumns{{{"代號/契約名稱", 2100},
                                               {"月份", 1000},
                                               {"履約價", 760},
                                               {"買賣權", 800},
                                               {"開盤價", 1000},
                                               {"最高價", 1000},
                                               {"最低價", 1000},
                                               {"收盤價", 1000},
                                               {"漲跌", 800},
                                               {"漲跌幅", 1200},
                                               {"成交量", 1000},
                                               {"結算價", 1000},
                                               {"未平倉", 1000}}};

}  // namespace

F_day_option::F_day_option() : ui::Form("F_day_option", ui::FormKind::document) {
    set_caption("選擇權行情");
    set_client_size(14220, 10440);
    L_title.set_alignment(ui::Align::center);
    L_title.set_fore_color(ui::market::rise);
    L_title.set_font_bold(true);
    L_title.set_font_size(15.75);
    Combo1.on_click = [this] { Combo1_Click(); };
}

void F_day_option::Form_Load() {
    for (const char* kind : kKinds) Combo1.add_item(kind);
    Combo1.set_list_index(kIndexOptions);
}

void F_day_option::Combo1_Click() {
    const std::string entry = Combo1.text();
    try {
        db::Connection c = db::open_db(db::Database::comb);
        if (const auto newest = newest_stk_date(c, "day_option")) shown_date = *newest;
        L_title.set_caption(common::date_key_to_picked(shown_date).value_or(shown_date) + " " +
                            common::mid_chars(entry, 4) + "行情");
        set_grid_head();
        kind_code = common::left_chars(entry, 2);
        const auto n = c.scalar("select count(*) from day_option where stk_date = ? and substr(opt_kind, 1, 2) = ?",
                                {shown_date, kind_code});
        row_count = static_cast<std::int16_t>(std::min<std::int64_t>(n ? n->as_integer() : 0, 32767));
    } catch (const std::exception& e) {
        report_failure(e);
        return;
    }
    size_grid_rows(MSF1, row_count, kMinRows, kRowHeight);
    load_option_grid();
}

void F_day_option::set_grid_head() {
    write_grid_head(MSF1, kColumns, 10);
    MSF1.set_visible(true);
}

void F_day_option::load_option_grid() {
    MSF1.set_visible(false);
    const std::string entry = Combo1.text();
    try {
        db::Connection c = db::open_db(db::Database::comb);
        db::Rows r = c.query("select * from day_option where stk_date = ? and substr(opt_kind, 1, 2) = ?",
                             {shown_date, kind_code});
        int k = 0;
        while (r.next()) {
            ++k;
            ensure_row(MSF1, k, kRowHeight);
            const std::string ym = r.text("opt_ym");
            const std::string pc = common::trim(r.text("opt_pc"));
            put_cell(MSF1, k, 0, {entry, ui::colors::white, ui::colors::navy, ui::CellAlign::center_center});
            put_cell(
                MSF1, k, 1,
                {common::left_chars(ym, 4) + " / " + common::mid_chars(ym, 5, 2), 0, 0, ui::CellAlign::center_center});
            put_cell(MSF1, k, 2, {r.text("arv_price"), 0, 0, ui::CellAlign::center_center});
            put_cell(MSF1, k, 3, {pc == "C" ? "Call" : pc == "P" ? "Put" : "", 0, 0, ui::CellAlign::center_center});
            put_contract_quote(MSF1, k, 4, r, "opt_", "", false);
        }
    } catch (const std::exception& e) {
        report_failure(e);
    }
    MSF1.set_visible(true);
}

}  // namespace screens::market
