#include "data/monitor/online_board.h"

#include <cmath>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"

namespace data {

const std::array<const char*, 42> industry_entries = {
    "水泥類股(11)",
    "食品類股(12)",
    "塑膠類股(13)",
    "紡織類股(14)",
    "機電類股(15)",
    "電器類股(16)",
    "化工類股(17)",
    "玻璃類股(18)",
    "造紙類股(19)",
    "鋼鐵類股(20)",
    "橡膠類股(21)",
    "汽車類股(22)",
    "電子類股(23,24,30)",
    "營建類股(25)",
    "運輸類股(26)",
    "觀光類股(27)",
    "金融類股(28)",
    "百貨類股(29)",
    "櫃-生技類股(41)",
    "櫃-食品類股(42)",
    "櫃-塑膠類股(43)",
    "櫃-紡織類股(44)",
    "櫃-電機類股(45)",
    "櫃-電器類股(46)",
    "櫃-化工類股(47)",
    "櫃-玻璃類股(48)",
    "櫃-電信類股(49)",
    "櫃-鋼鐵類股(50)",
    "櫃-橡膠類股(51)",
    "櫃-軟體類股(52)",
    "櫃-電子類股(53,54,61,62)",
    "櫃-營建類股(55,64)",
    "櫃-運輸類股(56)",
    "櫃-觀光類股(57)",
    "櫃-金融類股(58)",
    "櫃-百貨類股(59)",
    "櫃-證?類股(60)",
    "櫃-塑紡類股(65)",
    " 二類股(80)",
    "櫃-其他類股(89)",
    "綜合類股(98)",
    "其他類股(99)",
};

namespace {

void add_range(std::vector<std::string>& codes, long long from, long long to) {
    for (long long c = from; c <= to && codes.size() < group_max_codes; ++c) codes.push_back(std::to_string(c));
}

long long hundreds(const std::string& text, std::size_t at) {
    return std::llround(common::val(common::mid_chars(text, at, 2)) * 100);
}

}  // namespace

std::vector<std::string> concept_group_names() {
    std::vector<std::string> names;
    auto c = db::open_db(db::Database::user);
    auto r = c.query("select count(*) , cept_name from concept group by cept_name order by cept_name ");
    while (r.next())
        if (r.integer(0) >= 4) names.push_back(r.text("cept_name"));
    return names;
}

std::vector<std::string> group_codes(const std::string& text) {
    std::vector<std::string> codes;
    if (common::mid_chars(text, 3, 2) == "類股") {
        const long long n = hundreds(text, 6);
        add_range(codes, n, n + 99);
        if (n == 2300) {
            add_range(codes, 2400, 2499);
            add_range(codes, 3000, 3099);
        }
    } else if (common::left_chars(text, 2) == "櫃-") {
        const long long n = hundreds(text, 8);
        add_range(codes, n, n + 99);
        if (n == 5300) {
            add_range(codes, 5400, 5499);
            add_range(codes, 6100, 6299);
        } else if (n == 5500) {
            add_range(codes, 6400, 6499);
        }
    } else if (!text.empty()) {
        auto c = db::open_db(db::Database::user);
        auto r = c.query("select stk_no from concept where cept_name = ?", {text});
        while (codes.size() < group_max_codes && r.next()) codes.push_back(common::trim(r.text("stk_no")));
    }
    return codes;
}

std::string board_number_text(float v) {
    const std::string t = common::single_text(v);
    return (v < 0 ? "" : " ") + t + " ";
}

std::string change_text(float last, float reference) {
    const float diff = last - reference;
    const double d = std::floor((double(diff) + 0.001) * 100) / 100;
    const std::string t = common::number_text(d);
    if (t == "0" || t.front() == '-') return t;
    return "+" + t;
}

namespace {

PriceScale scale_between(float top, float bottom) {
    PriceScale p;
    p.top = top;
    p.bottom = bottom;
    p.s = top == bottom ? 0.0 : 1250.0 / double(top - bottom);
    return p;
}

}  // namespace

PriceScale quote_scale(float reference) {
    return scale_between(static_cast<float>(reference * 1.07), static_cast<float>(reference * 0.93));
}

PriceScale band_scale(float level, float reference) {
    return scale_between(static_cast<float>(level * 1.015), static_cast<float>(reference * 0.985));
}

}  // namespace data
