#include "reports/compound/screen_items.h"

#include <stdexcept>

#include "common/numbers.h"
#include "common/strings.h"

namespace reports::compound {

namespace {

using C = Cond;

// ">=" / "<=" boxes with their defaults.
#define GE(d, u) ">=", d, u
#define LE(d, u) "<=", d, u
#define TOP(d, u) "前", d, u

const ItemDef kItemDefs[kItems] = {
    // KD指標
    {"KD高檔交叉", "k", C::ge, "", "", GE("85", "")},
    {"KD低檔交叉", "k", C::le, "", "", LE("15", "")},
    {"60分KD高檔交叉", "k60", C::ge, "", "", GE("85", "")},
    {"60分KD低檔交叉", "k60", C::le, "", "", LE("15", "")},
    {"30分KD高檔交叉", "k30", C::ge, "", "", GE("85", "")},
    {"30分KD低檔交叉", "k30", C::le, "", "", LE("15", "")},
    {"15分KD高檔交叉", "k15", C::ge, "", "", GE("85", "")},
    {"15分KD低檔交叉", "k15", C::le, "", "", LE("15", "")},
    {"週KD交叉", "kdw_mark", C::eq, "X"},
    // 其他指標
    {"MACD差離柱=多", "dsm", C::gt0},
    {"MACD差離柱=空", "dsm", C::lt0},
    {"DIF於0軸之上", "df", C::gt0},
    {"DIF於0軸之下", "df", C::lt0},
    {"DIF轉折", "macd_mark", C::eq, "C"},
    {"RSI偏高", "rsi", C::ge, "", "", GE("90", "%")},
    {"RSI偏低", "rsi", C::le, "", "", LE("10", "%")},
    {"W%R高檔", "wr", C::ge, "", "", GE("90", "%")},
    {"W%R低檔", "wr", C::le, "", "", LE("10", "%")},
    {"正乖離偏大", "bias_mark", C::eq, "+"},
    {"負乖離偏大", "bias_mark", C::eq, "-"},
    // 移動平均線
    {"均線黃金交叉", "ma_cross_mark", C::eq, "G"},
    {"均線死亡交叉", "ma_cross_mark", C::eq, "D"},
    {"於所有均線之上", "allma1_mark", C::eq, "U"},
    {"於所有均線之下", "allma1_mark", C::eq, "D"},
    {"所有均線向上", "allma2_mark", C::eq, "U"},
    {"所有均線向下", "allma2_mark", C::eq, "D"},
    {"均線糾結", "ma_twist", C::eq, "Y"},
    // K線價量
    {"爆大量", "big_qty_mark", C::eq, "Y"},
    {"量縮", "small_qty_mark", C::eq, "Y"},
    {"創新高", "brk_mark", C::eq, "H"},
    {"破底", "brk_mark", C::eq, "L"},
    {"帶量上漲", "withqty_mark", C::eq, "U"},
    {"帶量下跌", "withqty_mark", C::eq, "D"},
    {"收十字線", "cross_mark", C::eq, "Y"},
    {"波段", "", C::swing_ge, "", "", GE("10", "%")},
    {"波段", "", C::swing_le, "", "", LE("10", "%")},
    {"跳空向上", "jump_mark", C::eq, "U"},
    {"跳空向下", "jump_mark", C::eq, "D"},
    {"拉尾盤", "tail", C::eq, "U"},
    {"殺尾盤", "tail", C::eq, "D"},
    {"週轉率過大", "cycle_rate", C::ge, "", "", GE("3", "%")},
    {"開盤強勢", "opn", C::eq, "U"},
    {"開盤弱勢", "opn", C::eq, "D"},
    {"最後一盤大單買", "last_one", C::last_buy},
    {"最後一盤大單賣", "last_one", C::last_sell},
    {"漲停板", "stk_ud", C::eq, "4"},
    {"跌停板", "stk_ud", C::eq, "5"},
    {"漲停打開", "stk_ud", C::eq, "1"},
    {"跌停打開", "stk_ud", C::eq, "2"},
    // 營收資料
    {"營收創新高", "mon_self_arg", C::top_high, "", "", TOP("3", "高")},
    {"營收破新低", "mon_self_arg", C::top_low, "", "", TOP("3", "低")},
    {"本益比高", "brate", C::ge, "", "", GE("20", "倍")},
    {"本益比低", "brate", C::le, "", "", LE("8", "倍")},
    {"毛利率創新高", "mao_self_arg", C::top_high, "", "", TOP("3", "高")},
    {"毛利率破新低", "mao_self_arg", C::top_low, "", "", TOP("3", "低")},
    // 融資券
    {"融資高檔", "ts", C::eq, "H"},
    {"融資低檔", "ts", C::eq, "L"},
    {"融券高檔", "ch", C::eq, "H"},
    {"融券低檔", "ch", C::eq, "L"},
    {"高券資比", "tsch_rate", C::ge_ratio, "", "", GE("50", "%")},
    {"當沖量大", "baln_mark", C::eq, "Y"},
    {"融資爆增", "ts_big", C::eq, "U"},
    {"融資爆減", "ts_big", C::eq, "D"},
    {"融券爆增", "ch_big", C::eq, "U"},
    {"融券爆減", "ch_big", C::eq, "D"},
    // 法人/買賣超
    {"外資絕對買超", "abs_f", C::eq, "B"},
    {"外資絕對賣超", "abs_f", C::eq, "S"},
    {"投信絕對買超", "abs_t", C::eq, "B"},
    {"投信絕對賣超", "abs_t", C::eq, "S"},
    {"自營商絕對買超", "abs_s", C::eq, "B"},
    {"自營商絕對賣超", "abs_s", C::eq, "S"},
    {"大單絕對買超", "abs_b", C::eq, "B"},
    {"大單絕對賣超", "abs_b", C::eq, "S"},
    {"外資連買", "f_buy_day", C::ge, "", "", GE("3", "天")},
    {"外資連賣", "f_sale_day", C::ge, "", "", GE("3", "天")},
    {"投信連買", "t_buy_day", C::ge, "", "", GE("3", "天")},
    {"投信連賣", "t_sale_day", C::ge, "", "", GE("3", "天")},
    {"自營商連買", "s_buy_day", C::ge, "", "", GE("3", "天")},
    {"自營商連賣", "s_sale_day", C::ge, "", "", GE("3", "天")},
    {"內盤/外盤比值", "bs_rate", C::le_neg_ratio, "", "", GE("200", "%")},
    {"外盤/內盤比值", "bs_rate", C::ge_ratio, "", "", GE("200", "%")},
    {"大單連買", "b_buy_day", C::ge, "", "", GE("3", "天")},
    {"大單連賣", "b_sale_day", C::ge, "", "", GE("3", "天")},
    {"法人同步買進", "fbs_mark", C::eq, "B"},
    {"法人同步賣出", "fbs_mark", C::eq, "S"},
    {"人質量大", "hus", C::ge, "", "", GE("5000", "張")},
    {"外資多單進駐", "f_chip", C::either, "1", "3"},
    {"投信多單進駐", "t_chip", C::either, "1", "3"},
    {"自營商多單進駐", "s_chip", C::either, "1", "3"},
    {"外資絕對多單佈局", "f_chip", C::either, "2", "3"},
    {"投信絕對多單佈局", "t_chip", C::either, "2", "3"},
    {"自營商絕對多單佈局", "s_chip", C::either, "2", "3"},
    // 排行資料
    {"成交量排行", "qty_arg", C::rank, "", "", TOP("20", "名")},
    {"成交金額排行", "amt_arg", C::rank, "", "", TOP("20", "名")},
    {"外資買超排行", "fb_arg", C::rank, "", "", TOP("20", "名")},
    {"外資賣超排行", "fs_arg", C::rank, "", "", TOP("20", "名")},
    {"投信買超排行", "tb_arg", C::rank, "", "", TOP("20", "名")},
    {"投信賣超排行", "ts_arg", C::rank, "", "", TOP("20", "名")},
    {"自營商買超排行", "sb_arg", C::rank, "", "", TOP("20", "名")},
    {"自營商賣超排行", "ss_arg", C::rank, "", "", TOP("20", "名")},
    {"主力買超排行", "mb_arg", C::rank, "", "", TOP("20", "名")},
    {"主力賣超排行", "ms_arg", C::rank, "", "", TOP("20", "名")},
    {"三法人買超排行", "f3b_arg", C::rank, "", "", TOP("20", "名")},
    {"三法人賣超排行", "f3s_arg", C::rank, "", "", TOP("20", "名")},
    {"融資增加排行", "tsu_arg", C::rank, "", "", TOP("20", "名")},
    {"融資減少排行", "tsd_arg", C::rank, "", "", TOP("20", "名")},
    {"融券增加排行", "chu_arg", C::rank, "", "", TOP("20", "名")},
    {"融券減少排行", "chd_arg", C::rank, "", "", TOP("20", "名")},
    // 法人/買賣超 (continued)
    {"外資持股高檔", "f_total_mark", C::eq, "H"},
    {"外資持股低檔", "f_total_mark", C::eq, "L"},
    // K線價量 (continued)
    {"10日均量", "ma10", C::ge, "", "", GE("500", "張")},
    {"盤整突破", "brk_flat", C::eq, "U"},
    {"盤整下趺", "brk_flat", C::eq, "D"},
    {"進出貨高檔", "in_out_mark", C::eq, "U"},
    {"進出貨低檔", "in_out_mark", C::eq, "D"},
    {"進出貨量", "in_out_qty", C::qty_ratio, "", "", GE("0.5", "10日均量")},
    {"T字線", "t_mark", C::eq, "T"},
    {"倒T字線", "t_mark", C::eq, "L"},
    {"進出貨爆增", "in_out_diff", C::eq, "U"},
    {"進出貨爆減", "in_out_diff", C::eq, "D"},
};

#undef GE
#undef LE
#undef TOP

// A column of the join: stk_ud is alldata's, every other one wisescan's.
std::string col(std::string_view name) { return (name == "stk_ud" ? "a." : "w.") + std::string(name); }

}  // namespace

const ItemDef& item(int n) {
    if (n < 0 || n >= kItems) throw std::out_of_range("compound screen item " + std::to_string(n));
    return kItemDefs[n];
}

std::string_view item_cmp_label(int n) { return n == kSwingUp || n == kSwingDown ? "" : item(n).cmp; }
std::string_view item_unit_label(int n) { return n == kSwingUp || n == kSwingDown ? "" : item(n).unit; }

int swing_period(std::string_view period_text) {
    const std::size_t chars = common::char_count(period_text);
    const double p = chars == 0 ? 0 : common::val(common::left_chars(period_text, chars - 1));
    return p == 20 ? 20 : p == 60 ? 60 : 5;
}

std::optional<int> first_bad_limit(const ItemInputs& items) {
    for (int n = 0; n < kItems; ++n)
        if (items[n].ticked && has_limit(n) && !common::is_numeric(items[n].limit)) return n;
    return std::nullopt;
}

ScreenQuery screen_query(const std::string& date_key, const ItemInputs& items) {
    ScreenQuery q;
    q.sql =
        "select w.stk_no as stk_no, s.stk_name as stk_name from wisescan w "
        "left join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
        "left join stkname s on s.stk_no = w.stk_no where w.stk_date = ?";
    q.params.push_back(date_key);
    for (int n = 0; n < kItems; ++n) {
        const ItemInput& in = items[n];
        if (!in.ticked) continue;
        const ItemDef& d = item(n);
        const double t = common::single(common::val(in.limit));
        const std::string c = *d.column ? col(d.column) : std::string();
        std::string cond;
        switch (d.cond) {
        case Cond::ge:
            cond = c + " >= ?";
            q.params.push_back(t);
            break;
        case Cond::le:
            cond = c + " <= ?";
            q.params.push_back(t);
            break;
        case Cond::gt0: cond = c + " > 0"; break;
        case Cond::lt0: cond = c + " < 0"; break;
        case Cond::eq:
            cond = c + " = ?";
            q.params.push_back(d.value);
            break;
        case Cond::either:
            cond = c + " = ? or " + c + " = ?";
            q.params.push_back(d.value);
            q.params.push_back(d.value2);
            break;
        case Cond::top_high:
        case Cond::rank:
            cond = c + " <= ? and " + c + " > 0";
            q.params.push_back(t);
            break;
        case Cond::top_low:
            cond = c + " >= ? and " + c + " < 0";
            q.params.push_back(-common::round_even(t));
            break;
        case Cond::ge_ratio:
            cond = c + " >= ?";
            q.params.push_back(t / 100);
            break;
        case Cond::le_neg_ratio:
            cond = c + " <= ?";
            q.params.push_back(-(t / 100));
            break;
        case Cond::qty_ratio:
            cond = c + " >= " + col("ma10") + " * ?";
            q.params.push_back(t);
            break;
        case Cond::last_buy:
            cond = col("ma10") + " > 0 and " + c + " >= 500 and " + c + " / " + col("ma10") + " >= 0.07";
            break;
        case Cond::last_sell:
            cond = col("ma10") + " > 0 and " + c + " <= -500 and " + c + " / " + col("ma10") + " <= -0.07";
            break;
        case Cond::swing_ge:
        case Cond::swing_le:
            cond = col("seg" + std::to_string(swing_period(in.period)) + "_rate") +
                   (d.cond == Cond::swing_ge ? " >= ?" : " <= ?");
            q.params.push_back(t);
            break;
        }
        q.sql += in.negated ? " and not (" + cond + ")" : " and (" + cond + ")";
    }
    q.sql += " order by w.stk_no";
    return q;
}

std::string condition_line(int n, const ItemInput& in) {
    const ItemDef& d = item(n);
    std::string line = (in.negated ? "非　" : "　　") + std::string(d.caption);
    if (n == kSwingUp || n == kSwingDown) line += " " + in.period + (n == kSwingUp ? ">=" : "<=") + in.limit + "%";
    else if (has_limit(n)) line += " " + std::string(d.cmp) + " " + in.limit + " " + d.unit;
    return line;
}

}  // namespace reports::compound
