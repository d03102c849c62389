#include "screens/market/f_for_stock.h"

#include <array>
#include <exception>

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "screens/market/market_grid.h"
#include "screens/market/market_text.h"
#include "ui/palette.h"

namespace screens::market {

namespace {

constexpr int kMinRows = 19;
constexpr double kRowHeight = 450;

constexpr std::array<GridColumn, 9> kColumns{{{"股票代號/名稱", 2200},
                                              {"最後交易日", 1800},
                                              {"開盤價", 1200},
                                              {"最高價", 1200},
                                              {"最低價", 1200},
                                              {"收盤價", 1200},
                                              {"漲跌", 1000},
                                              {"漲跌幅", 1200},
                                              {"成交量", 1400}}};

const CellLook kNameBand{"", ui::colors::white, ui::colors::navy, ui::CellAlign::left_center};

// "941227" -> "2005 / 12 / 27"; a key that is no date is shown as it stands.
std::string ad_date_text(const std::string& key) {
    const auto d = common::date_from_key(key);
    if (!d) return key;
    const std::string ad = common::ad_text(*d);
    return ad.substr(0, 4) + " / " + ad.substr(4, 2) + " / " + ad.substr(6, 2);
}

}  // namespace

F_for_stock::F_for_stock() : ui::Form("F_for_stock", ui::FormKind::document) {
    set_caption("外國股市");
    set_client_size(12990, 9690);
    Label1.set_alignment(ui::Align::center);
    Label1.set_fore_color(ui::market::rise);
    Label1.set_font_bold(true);
    Label1.set_font_size(15.75);
}

void F_for_stock::Form_Load() {
    index_names.clear();
    write_grid_head(MSF1, kColumns, 12);
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        db::Rows names = comb.query("select stk_no, stk_name from stkname where stk_no between '900' and '999'");
        while (names.next() && index_names.size() < kMaxForeignIndices) {
            const std::string code = common::trim(names.text(0));
            if (common::char_count(code) != 3) continue;
            index_names.push_back(code + "\u3000" + common::trim(names.text(1)));
        }
    } catch (const std::exception& e) {
        report_failure(e);
    }
    const int n = static_cast<int>(index_names.size());
    size_grid_rows(MSF1, n, kMinRows, kRowHeight);
    try {
        db::Connection user = db::open_db(db::Database::user);
        for (int k = 1; k <= n; ++k) {
            const std::string& entry = index_names[static_cast<std::size_t>(k - 1)];
            CellLook name = kNameBand;
            name.text = entry;
            put_cell(MSF1, k, 0, name);
            const std::string code = common::left_chars(entry, 3);
            if (!db::is_valid_name(code) || !user.table_exists(code)) continue;
            db::Rows r = user.query("select * from " + db::quote_name(code) + " order by stk_date desc limit 1");
            if (!r.next()) continue;
            const double close = r.real("stk_c");
            const double diff = r.real("stk_diff");
            const float ref = reference_price(close, diff);
            const ui::Color up_or_down = static_cast<float>(close) > ref ? ui::market::rise : ui::market::fall_text;
            put_cell(MSF1, k, 1, {ad_date_text(common::trim(r.text("stk_date"))), 0, 0, ui::CellAlign::center_center});
            static constexpr const char* prices[] = {"stk_o", "stk_h", "stk_l", "stk_c"};
            for (int p = 0; p < 4; ++p) {
                const double v = r.real(prices[p]);
                put_cell(MSF1, k, 2 + p,
                         {common::format_number(v, "#####0.00"),
                          static_cast<float>(v) > ref ? ui::market::rise : ui::market::fall_text});
            }
            const bool at_or_above = static_cast<float>(close) >= ref;
            const std::string change = common::format_number(diff, "###0.00");
            put_cell(MSF1, k, 6,
                     {at_or_above ? "+" + change : change, at_or_above ? ui::market::rise : ui::market::fall_text});
            // A reference of 0 has no percentage.
            if (const auto pct = change_percent(diff, ref, "##0.00")) put_cell(MSF1, k, 7, {*pct, up_or_down});
            else put_cell(MSF1, k, 7, {"0%"});
            put_cell(MSF1, k, 8, {common::number_text(common::round_even(r.real("stk_qty")))});
        }
    } catch (const std::exception& e) {
        report_failure(e);
    }
    for (int k = n + 1; k < kMinRows; ++k) put_cell(MSF1, k, 0, kNameBand);
    MSF1.set_visible(true);
}

}  // namespace screens::market
