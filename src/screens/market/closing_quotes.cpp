#include "screens/market/closing_quotes.h"

#include <cmath>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "screens/market/market_text.h"
#include "ui/palette.h"

namespace screens::market {

const std::array<SectorGroup, kGroupButtons> kSectorGroups{{
    {"水泥", 11},   {"食品", 12},   {"塑膠", 13},   {"紡織", 14},   {"機電", 15},   {"電器", 16},   {"化工", 17},
    {"玻璃", 18},   {"造紙", 19},   {"鋼鐵", 20},   {"橡膠", 21},   {"汽車", 22},   {"電子", 23},   {"營建", 25},
    {"運輸", 26},   {"觀光", 27},   {"金融", 28},   {"百貨", 29},   {"其他", 99},   {"櫃生技", 41}, {"櫃食品", 42},
    {"櫃塑膠", 43}, {"櫃紡織", 44}, {"櫃機電", 45}, {"櫃電器", 46}, {"櫃化工", 47}, {"櫃玻璃", 48}, {"櫃電信", 49},
    {"櫃鋼鐵", 50}, {"櫃橡膠", 51}, {"櫃軟體", 52}, {"櫃電子", 53}, {"櫃營建", 55}, {"櫃運輸", 56}, {"櫃觀光", 57},
    {"櫃金融", 58}, {"櫃百貨", 59}, {"櫃其他", 99},
}};

const std::array<GridColumn, kFinalCols> kFinalColumns{{
    {"股票代號/名稱", 1200}, {"開盤價", 750},   {"最高價", 750},   {"最低價", 750}, {"收盤價", 750},
    {"漲跌", 700},           {"漲跌幅", 750},   {"成交量", 750},   {"本益比", 700}, {"資增", 750},
    {"資減", 750},           {"融資張數", 900}, {"融資增減", 760}, {"券增", 750},   {"券減", 750},
    {"融券張數", 900},       {"融券增減", 760}, {"外資買", 750},   {"外資賣", 750}, {"外資持股", 900},
    {"買賣超", 750},         {"持股比", 750},   {"投信買", 750},   {"投信賣", 750}, {"買賣超", 750},
    {"自營買", 750},         {"自營賣", 750},   {"買賣超", 750},
}};

namespace {

constexpr int kOtcMarket = 2;
constexpr int kOtherGroup = 99;
constexpr int kOtcOtherButton = 37;

long long cents(double v) { return std::llround(v * 100.0); }

std::optional<ui::Color> sign_color(double v) {
    if (v > 0) return ui::market::rise;
    if (v < 0) return ui::market::fall_text;
    return std::nullopt;
}

void paint(CellLook& cell, std::optional<ui::Color> fore) {
    if (fore) cell.fore = *fore;
}

}  // namespace

int group_of(std::string_view code) {
    const std::string two = common::left_chars(common::trim(code), 2);
    return static_cast<int>(common::val(two));
}

int jump_button(int group, int market) {
    if (group == kOtherGroup && market == kOtcMarket) return kOtcOtherButton;
    for (int i = 0; i < kGroupButtons; ++i)
        if (kSectorGroups[static_cast<std::size_t>(i)].sector_no == group) return i;
    return -1;
}

std::optional<common::LimitPrices> row_limits(std::string_view code, double close, float reference,
                                              std::string_view date_key) {
    if (common::trim(code) <= std::string("0999") || close == 0 || !(reference > 0)) return std::nullopt;
    return common::limit_prices(reference, date_key);
}

db::Rows query_final_day(db::Connection& c, const std::string& date_key) {
    return c.query(
        "select a.*, b.stk_name, b.market from alldata a left join stkname b on a.stk_no = b.stk_no "
        "where a.stk_date = ? order by a.stk_no",
        {date_key});
}

FinalRow final_row(const db::Rows& r, std::string_view date_key) {
    FinalRow row;
    const auto number = [&](std::string_view col) -> std::optional<double> { return r.number(r.column(col)); };
    const auto value = [&](std::string_view col) { return number(col).value_or(0.0); };
    const auto stored = [&](std::string_view col) { return r.text(r.column(col)); };

    const std::string code = common::trim(stored("stk_no"));
    const auto name_col = r.find_column("stk_name");
    row[0] = {code + " " + (name_col ? common::trim(r.text(*name_col)) : std::string()), ui::colors::white,
              ui::colors::dark_navy, ui::CellAlign::left_center};

    const double close = value("stk_c");
    const double diff = value("stk_diff");
    const float ref = reference_price(close, diff);
    const auto limits = row_limits(code, close, ref, date_key);

    static constexpr const char* price_cols[] = {"stk_o", "stk_h", "stk_l", "stk_c"};
    for (int k = 0; k < 4; ++k) {
        CellLook& cell = row[static_cast<std::size_t>(k + 1)];
        cell.text = stored(price_cols[k]);
        const auto v = number(price_cols[k]);
        if (!v) continue;
        if (limits && cents(*v) == cents(limits->up)) {
            cell.back = ui::market::rise;
            cell.fore = ui::colors::white;
        } else if (limits && cents(*v) == cents(limits->down)) {
            cell.back = ui::market::fall_text;
            cell.fore = ui::colors::white;
        } else {
            paint(cell, price_color(*v, ref));
        }
    }

    CellLook& change = row[5];
    change.align = ui::CellAlign::right_center;
    if (diff > 0) change.text = "▲" + common::format_number(diff, "#0.00");
    else if (diff < 0) change.text = "▼" + common::format_number(-diff, "#0.00");
    else change.text = stored("stk_diff");
    paint(change, sign_color(diff));

    if (const auto pct = change_percent(diff, ref, "##0.00")) {
        row[6].text = *pct;
        paint(row[6], sign_color(diff));
    } else {
        row[6].text = "0.00%";
    }

    static constexpr std::pair<int, const char*> plain[] = {
        {7, "stk_qty"}, {8, "stk_brate"}, {9, "ts_buy"},        {10, "ts_sale"}, {11, "ts_today_qty"},
        {13, "ch_buy"}, {14, "ch_sale"},  {15, "ch_today_qty"}, {17, "f_buy"},   {18, "f_sale"},
        {22, "t_buy"},  {23, "t_sale"},   {25, "s_buy"},        {26, "s_sale"}};
    for (const auto& [col, name] : plain) row[static_cast<std::size_t>(col)].text = stored(name);

    const auto signed_cell = [&](int col, double v) {
        CellLook& cell = row[static_cast<std::size_t>(col)];
        const double s = common::single(v);
        cell.text = common::single_text(s);
        paint(cell, sign_color(s));
    };
    signed_cell(12, common::single(value("ts_today_qty")) - common::single(value("ts_last_qty")));
    signed_cell(16, common::single(value("ch_today_qty")) - common::single(value("ch_last_qty")));
    signed_cell(20, value("f_diff"));
    signed_cell(24, value("t_diff"));
    signed_cell(27, value("s_diff"));

    if (const auto total = number("f_total")) row[19].text = common::number_text(common::int_floor(*total));
    if (!r.is_null(r.column("f_rate"))) row[21].text = stored("f_rate") + "%";
    return row;
}

}  // namespace screens::market
