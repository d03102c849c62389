#include "indicators/recompute_options.h"

#include <cmath>

#include "common/numbers.h"
#include "indicators/single.h"

namespace ind {

namespace {

const std::array<RcItemInfo, rc_item_count>& item_table() {
    static const std::array<RcItemInfo, rc_item_count> table{{
        {"dkd", "日KD重算", {"日KD　日數", "高檔定義>=", "低檔定義<="}, {"9", "78", "25"}},
        {"wkd", "週KD重算", {"週KD　週數"}, {"9"}},
        {"15kd", "15分KD重算", {"15分KD參數"}, {"9"}},
        {"30kd", "30分KD重算", {"30分KD參數"}, {"9"}},
        {"60kd", "60分KD重算", {"60分KD參數"}, {"9"}},
        {"ts_hl", "融資高低檔重算", {"高檔定義>=", "低檔定義<="}, {"90", "10"}},
        {"ch_hl", "融券高低檔重算", {"高檔定義>=", "低檔定義<="}, {"90", "10"}},
        {"ts_big", "融資爆增/減重算", {"異動比例>=", "融資張數>="}, {"20", "2000"}},
        {"ch_big", "融券爆增/減重算", {"異動比例>=", "融券張數>="}, {"20", "2000"}},
        {"ts_ch", "券資比過高重算", {"券資比例>=", "融資張數>="}, {"50", "10000"}},
        {"baln", "當沖比過高重算", {"當沖比例>="}, {"20"}},
        {"fhold_h", "外資持股高檔重算", {"高檔定義>="}, {"88"}},
        {"fhold_l", "外資持股低檔重算", {"低檔定義<="}, {"12"}},
        {"macd", "日MACD重算", {"日MACD參數", "快速線", "慢速線"}, {"9", "13", "26"}},
        {"wr", "日W%R重算", {"威廉指標參數"}, {"20"}},
        {"rsi", "日RSI重算", {"RSI指標參數"}, {"6"}},
        {"bias",
         "日BIAS重算",
         {"BIAS指標參數", "BIAS>=", "or  BIAS>=", "高檔定義>=", "BIAS<=", "or  BIAS<=", "低檔定義<="},
         {"10", "6.85", "4", "85", "-6.9", "-4", "15"}},
        {"cross", "黃金/死亡交叉重算", {"均線1", "均線2"}, {"10", "20"}},
        {"hus", "人質量重算", {"人質量日數"}, {"10"}},
        {"big_qty", "爆大量重算", {"大於10日均量之"}, {"3"}},
        {"small_qty", "量縮重算", {"小於10日均量之", "成交量>="}, {"0.8", "2000"}},
        {"withqty_up", "帶量上漲重算", {"漲幅>=", "成交量>=10日均量"}, {"2", "1.2"}},
        {"withqty_down", "帶量下跌重算", {"跌幅>=", "成交量>=10日均量"}, {"2", "1.2"}},
    }};
    return table;
}

std::string box_name(RcItemId id, int box) {
    const RcItemInfo& info = rc_item_info(id);
    std::string s = "「";
    s += info.caption;
    s += "」的「";
    s += info.box_labels[static_cast<std::size_t>(box)];
    s += "」";
    return s;
}

// Reads the boxes of one checked item; records the first refusal.
class Reader {
public:
    Reader(const RcOptions& o, std::optional<RcOptionError>& err) : opts_(o), err_(err) {}

    double decimal(RcItemId id, int box) {
        if (err_) return 0;
        const RcItem& item = opts_[id];
        const auto k = static_cast<std::size_t>(box);
        const std::string text = k < item.boxes.size() ? item.boxes[k] : std::string();
        const std::optional<double> v = rc_box_number(text);
        if (!v) {
            fail(id, box, box_name(id, box) + "必須為數字!!");
            return 0;
        }
        return *v;
    }

    double whole(RcItemId id, int box) { return whole_even(decimal(id, box)); }

    double whole_part(RcItemId id, int box) { return common::int_floor(decimal(id, box)); }

    int period(RcItemId id, int box, int hi) {
        const double v = whole(id, box);
        if (err_) return 0;
        if (v < 1 || v > hi) {
            fail(id, box, box_name(id, box) + "必須介於 1 與 " + std::to_string(hi) + " 之間!!");
            return 0;
        }
        return static_cast<int>(v);
    }

    void fail(RcItemId id, int box, std::string message) {
        if (!err_) err_ = RcOptionError{id, box, std::move(message)};
    }

    bool failed() const { return err_.has_value(); }

private:
    const RcOptions& opts_;
    std::optional<RcOptionError>& err_;
};

}  // namespace

const RcItemInfo& rc_item_info(RcItemId id) { return item_table()[static_cast<std::size_t>(id)]; }

RcOptions::RcOptions() {
    for (std::size_t i = 0; i < rc_item_count; ++i) {
        for (const char* d : item_table()[i].defaults) items[i].boxes.emplace_back(d);
    }
}

bool RcOptions::any_checked() const {
    for (const RcItem& i : items) {
        if (i.checked) return true;
    }
    return false;
}

std::optional<double> rc_box_number(const std::string& text) {
    if (!common::is_numeric(text)) return std::nullopt;
    const double v = common::val(text);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

RcParseResult rc_parse_options(const RcOptions& o) {
    RcParseResult r;
    RcParams& p = r.params;
    Reader rd(o, r.error);
    using I = RcItemId;
    auto on = [&](I id) { return o[id].checked; };

    if ((p.dkd = on(I::dkd))) {
        p.dkd_n = rd.period(I::dkd, 0, 150);
        p.dkd_high = rd.decimal(I::dkd, 1);
        p.dkd_low = rd.decimal(I::dkd, 2);
    }
    if ((p.wkd = on(I::wkd))) p.wkd_n = rd.period(I::wkd, 0, 250);
    if ((p.k15 = on(I::k15))) p.k15_n = rd.period(I::k15, 0, 99);
    if ((p.k30 = on(I::k30))) p.k30_n = rd.period(I::k30, 0, 99);
    if ((p.k60 = on(I::k60))) p.k60_n = rd.period(I::k60, 0, 99);
    if ((p.ts_hl = on(I::ts_hl))) {
        p.ts_high = rd.decimal(I::ts_hl, 0);
        p.ts_low = rd.decimal(I::ts_hl, 1);
    }
    if ((p.ch_hl = on(I::ch_hl))) {
        p.ch_high = rd.decimal(I::ch_hl, 0);
        p.ch_low = rd.decimal(I::ch_hl, 1);
    }
    if ((p.ts_big = on(I::ts_big))) {
        p.ts_big_change = rd.decimal(I::ts_big, 0);
        p.ts_big_min = rd.decimal(I::ts_big, 1);
    }
    if ((p.ch_big = on(I::ch_big))) {
        p.ch_big_change = rd.decimal(I::ch_big, 0);
        p.ch_big_min = rd.decimal(I::ch_big, 1);
    }
    if ((p.ts_ch = on(I::ts_ch))) {
        p.ts_ch_pct = rd.whole(I::ts_ch, 0);
        p.ts_ch_min = rd.decimal(I::ts_ch, 1);
    }
    if ((p.baln = on(I::baln))) p.baln_pct = rd.whole(I::baln, 0);
    if ((p.fhold_h = on(I::fhold_h))) p.fhold_high = rd.decimal(I::fhold_h, 0);
    if ((p.fhold_l = on(I::fhold_l))) p.fhold_low = rd.decimal(I::fhold_l, 0);
    if ((p.macd = on(I::macd))) {
        p.macd_p = rd.period(I::macd, 0, 137);
        p.macd_f = rd.period(I::macd, 1, 137);
        p.macd_s = rd.period(I::macd, 2, 137);
        if (!rd.failed() && (p.macd_p + p.macd_s > 138 || p.macd_p + p.macd_f > 138)) {
            rd.fail(I::macd, 0, "「日MACD重算」的「日MACD參數」加「快速線」或「慢速線」不可超過 138!!");
        }
    }
    if ((p.wr = on(I::wr))) p.wr_n = rd.period(I::wr, 0, 141);
    if ((p.rsi = on(I::rsi))) p.rsi_n = rd.period(I::rsi, 0, 141);
    if ((p.bias = on(I::bias))) {
        p.bias_n = rd.period(I::bias, 0, 150);
        p.bias_plus = rd.decimal(I::bias, 1);
        p.bias_plus_abs = rd.decimal(I::bias, 2);
        p.bias_pos_high = rd.decimal(I::bias, 3);
        p.bias_minus = rd.decimal(I::bias, 4);
        p.bias_minus2 = rd.decimal(I::bias, 5);
        p.bias_pos_low = rd.decimal(I::bias, 6);
    }
    if ((p.cross = on(I::cross))) {
        p.cross_m1 = rd.period(I::cross, 0, 149);
        p.cross_m2 = rd.period(I::cross, 1, 149);
    }
    if ((p.hus = on(I::hus))) p.hus_n = rd.period(I::hus, 0, 150);
    if ((p.big_qty = on(I::big_qty))) p.big_qty_mult = rd.decimal(I::big_qty, 0);
    if ((p.small_qty = on(I::small_qty))) {
        p.small_qty_mult = rd.decimal(I::small_qty, 0);
        p.small_qty_min = rd.decimal(I::small_qty, 1);
    }
    if ((p.withqty_up = on(I::withqty_up))) {
        p.up_pct = rd.whole_part(I::withqty_up, 0);
        p.up_mult = rd.decimal(I::withqty_up, 1);
    }
    if ((p.withqty_down = on(I::withqty_down))) {
        p.down_pct = rd.whole_part(I::withqty_down, 0);
        p.down_mult = rd.decimal(I::withqty_down, 1);
    }
    return r;
}

}  // namespace ind
