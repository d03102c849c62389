#include "screens/solver/solver_facts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/connection.h"

namespace screens::solver {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_date_letter(char c) { return c >= 'A' && c <= 'Z'; }

// The table's rows; "其他類" stands before the last three sectors.
const std::array<std::string_view, kSectors> kSectorNames{"基金權證", "水泥類", "食品類", "塑膠類", "紡織類", "機電類",
                                                          "電器類",   "化工類", "玻璃類", "造紙類", "鋼鐵類", "橡膠類",
                                                          "汽車類",   "電子類", "營建類", "運輸類", "觀光類", "金融類",
                                                          "百貨類",   "其他類", "生技類", "電信類", "軟體類"};

SectorCodes make_sector_codes() {
    const std::array<std::vector<std::string>, kSectors> prefixes{{
        {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09"},
        {"11"},
        {"12", "42"},
        {"13", "43", "65"},
        {"14", "44", "65"},
        {"15", "45"},
        {"16", "46"},
        {"17", "47"},
        {"18", "48"},
        {"19"},
        {"20", "50"},
        {"21", "51"},
        {"22"},
        {"23", "24", "30", "53", "54", "61", "62"},
        {"25", "55", "64"},
        {"26", "56"},
        {"27", "57"},
        {"28", "58", "60"},
        {"29", "59"},
        {"89", "99"},
        {"41"},
        {"49"},
        {"52"},
    }};
    SectorCodes t;
    for (std::size_t r = 0; r < t.size(); ++r) {
        t[r].fill("NA");
        for (std::size_t c = 0; c < prefixes[r].size(); ++c) t[r][c] = prefixes[r][c];
    }
    return t;
}

// The value without its last two characters ("20新高" -> "20").
std::string without_last_two(const std::string& v) {
    const std::size_t n = common::char_count(v);
    return common::left_chars(v, n >= 2 ? n - 2 : 0);
}

}  // namespace

std::optional<ApproxRange> calc_approx_range(std::string_view number) {
    if (!common::is_numeric(number)) return std::nullopt;
    const double v = std::floor(common::single(common::val(number)));
    if (!(std::fabs(v) < 1e15)) return std::nullopt;
    const auto whole = static_cast<std::int64_t>(std::fabs(v));
    const std::string digits = std::to_string(whole);
    const double d = digits[0] - '0';
    const double p = std::pow(10.0, static_cast<double>(digits.size() - 1));
    if (v >= 0) return ApproxRange{static_cast<float>(d * p), static_cast<float>((d + 1) * p)};
    return ApproxRange{static_cast<float>(-((d + 1) * p) + 0.01), static_cast<float>(-(d * p) + 0.01)};
}

std::string screen_date(std::string_view key) {
    if (key.empty() || !is_date_letter(key[0])) return std::string(key);
    return std::to_string(key[0] - 55) + std::string(key.substr(1));
}

std::string key_of_caption(std::string_view caption) {
    if (caption.size() != 7 || !is_digit(caption[0]) || !is_digit(caption[1])) return std::string(caption);
    const int year_head = (caption[0] - '0') * 10 + (caption[1] - '0');
    return std::string(1, static_cast<char>(year_head + 55)) + std::string(caption.substr(2));
}

std::string calc_report_periods(std::string_view key) {
    if (key.size() != 6 || !(is_digit(key[0]) || is_date_letter(key[0]))) return {};
    for (std::size_t i = 1; i < 6; ++i)
        if (!is_digit(key[i])) return {};
    int year = is_date_letter(key[0]) ? (key[0] - 55) * 10 + (key[1] - '0') : (key[0] - '0') * 10 + (key[1] - '0');
    int month = (key[2] - '0') * 10 + (key[3] - '0');
    const int day = (key[4] - '0') * 10 + (key[5] - '0');
    if (month < 1 || month > 12 || day < 1) return {};
    month -= day <= 10 ? 2 : 1;
    if (month < 1) {
        month += 12;
        --year;
    }
    char mm[3];
    std::snprintf(mm, sizeof mm, "%02d", month);
    return std::to_string(year) + mm;
}

const SectorCodes& sector_codes() {
    static const SectorCodes table = make_sector_codes();
    return table;
}

const std::array<std::string_view, kSectors>& sector_names() { return kSectorNames; }

bool in_sector(std::string_view sector_name, std::string_view code) {
    const std::string head = common::left_chars(code, 2);
    for (std::size_t r = 0; r < kSectorNames.size(); ++r) {
        if (kSectorNames[r] != sector_name) continue;
        for (const std::string& prefix : sector_codes()[r])
            if (prefix != "NA" && prefix == head) return true;
        return false;
    }
    return false;
}

std::string co_fact_line(const SolverFact& f) {
    const std::string& v = f.fact_value;
    switch (f.kind) {
    case kind::listing: return v;
    case kind::capital: return "資本額" + v + "億";
    case kind::sector: return v + "股";
    case kind::pe_ratio: return "本益比" + v;
    case kind::revenue: return "上月營收" + v + "億";
    case kind::revenue_month_rate: return "月營收" + v + "%";
    case kind::revenue_year_rate: return "較去年同期" + v + "%";
    case kind::revenue_rank: return "上月營收創歷年第" + v;
    case kind::margin_rank: return "毛利率創歷年第" + v;
    case kind::gross_margin: return "毛利率" + v + "%";
    case kind::eps: return "每股盈餘" + v + "元";
    default: return v;
    }
}

std::string day_fact_line(const SolverFact& f) {
    const std::string d = f.fact_date + " ";
    const std::string& v = f.fact_value;
    switch (f.kind) {
    case kind::open: return d + "開盤價" + v + "元";
    case kind::high: return d + "最高價" + v + "元";
    case kind::low: return d + "最低價" + v + "元";
    case kind::close: return d + "收盤價" + v + "元";
    case kind::change: return d + "股價漲跌" + v + "元";
    case kind::volume: return d + "成交量" + v + "張";
    case kind::last_trade: return d + "最後一筆成交" + v + "張";
    case kind::margin:
    case kind::margin_change: return d + "融資" + v + "張";
    case kind::short_sale:
    case kind::short_change: return d + "融券" + v + "張";
    case kind::institution: return d + v + "張";
    case kind::new_extreme:
        return v.ends_with("新高") ? d + "今日最高價創" + without_last_two(v) + "日新高"
                                   : d + "今日最低價創" + without_last_two(v) + "日新低";
    case kind::volume_vs_prev: return d + "成交量較前一日" + v;
    case kind::limit_in_slot: return d + "於" + v;
    case kind::ticks_short:
        return d + "盤中差" + common::left_chars(v, 1) + "檔" + (v.empty() ? "" : common::mid_chars(v, 2, 10));
    case kind::gap: return d + "今日Ｋ線跳空" + v;
    case kind::course: return d + "盤勢:" + v;
    case kind::candle: return d + "Ｋ線:" + v;
    default: return d + v;
    }
}

std::string seq_fact_line(const SolverFact& f) { return f.fact_date + " Ｋ線:" + f.fact_value; }

std::vector<std::string> build_cond_text(SolverConditions& c) {
    // A dated line shows its year in digits.
    const auto shown = [](std::string line) {
        if (line.empty() || !is_date_letter(line[0])) return line;
        return std::to_string(line[0] - 55) + common::mid_chars(line, 2, 50);
    };
    std::vector<std::string> lines;
    for (SolverFact& f : c.co_fact) lines.push_back(f.text = co_fact_line(f));
    for (SolverFact& f : c.day_fact) lines.push_back(f.text = shown(day_fact_line(f)));
    for (SolverFact& f : c.seq_fact) lines.push_back(f.text = shown(seq_fact_line(f)));
    return lines;
}

void delete_cond_line(SolverConditions& c, const std::string& line) {
    for (auto* group : {&c.co_fact, &c.day_fact, &c.seq_fact}) {
        for (auto it = group->begin(); it != group->end(); ++it) {
            if (it->text != line) continue;
            group->erase(it);
            break;
        }
    }
}

std::vector<std::string> trading_days_back(db::Connection& user, const std::string& date, int count) {
    std::vector<std::string> days;
    if (count <= 0) return days;
    auto r = user.query("select stk_date from \"2330\" where trim(stk_date) <= ? order by stk_date desc limit ?",
                        {date, count});
    while (r.next()) days.push_back(common::trim(r.text(0)));
    return days;
}

void date_sequence(std::vector<SolverFact>& seq, const std::vector<std::string>& days_newest_first) {
    std::size_t k = 0;
    for (auto it = seq.rbegin(); it != seq.rend() && k < days_newest_first.size(); ++it, ++k)
        it->fact_date = days_newest_first[k];
}

}  // namespace screens::solver
