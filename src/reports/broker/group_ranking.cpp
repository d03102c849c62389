#include "reports/broker/group_ranking.h"

#include <cmath>
#include <exception>

#include "common/format.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/names.h"
#include "reports/broker/broker_lists.h"
#include "reports/frame/rep_files.h"
#include "common/price_limits.h"

namespace reports::broker {

namespace {

constexpr Rgb kBlue = rgb(0, 0, 255);
constexpr Rgb kTeal = rgb(0, 128, 128);
constexpr const char* kWideSpace = "\u3000";
// In hundredths of a percent.
constexpr double kCutAllowance = 1e-3;

ReportCell cell(std::string text, Rgb fore, Rgb back = colour::white) { return {std::move(text), fore, back}; }

struct Sector {
    const char* name;
    const char* prefix;
};
constexpr Sector kSectors[] = {
    {"水泥類", "11"}, {"食品類", "12"}, {"塑膠類", "13"}, {"紡織類", "14"}, {"機電類", "15"}, {"電器類", "16"},
    {"化學類", "17"}, {"玻璃類", "18"}, {"造紙類", "19"}, {"鋼鐵類", "20"}, {"橡膠類", "21"}, {"汽車類", "22"},
    {"電子類", "23"}, {"營建類", "25"}, {"運輸類", "26"}, {"觀光類", "27"}, {"金融類", "28"}, {"百貨類", "29"},
};

// Red above the previous close, green below, navy equal.
Rgb trend(float x, float prev) {
    if (x > prev) return colour::red;
    if (x < prev) return colour::green;
    return colour::navy;
}

}  // namespace

std::vector<ReportRow> group_rank_rows(db::Connection& user, const GroupQuery& q, bool rising) {
    std::string kinds;
    db::Params params{q.date, q.threshold};
    for (std::size_t k = 0; k < kGroupKinds.size(); ++k) {
        if (!q.kinds[k]) continue;
        kinds += kinds.empty() ? "?" : ", ?";
        params.emplace_back(kGroupKinds[k]);
    }
    if (kinds.empty()) return {};
    const std::string sql =
        "select cept_name, ttl, up, even, down, g_avg from cept_arg where stk_date = ? and ttl > ? "
        "and kind in (" +
        kinds + ") and g_avg " + (rising ? "> 0 order by g_avg desc" : "< 0 order by g_avg") + ", cept_name";
    auto r = user.query(sql, params);
    std::vector<ReportRow> rows;
    while (r.next()) {
        const auto avg = r.number(5);
        rows.push_back({cell(std::to_string(rows.size() + 1), colour::navy), cell(common::trim(r.text(0)), kBlue),
                        cell(r.text(1), colour::magenta), cell(r.text(2), colour::red), cell(r.text(3), colour::navy),
                        cell(r.text(4), colour::green),
                        cell(avg ? common::format_number(*avg, "##0.00") + "%" : "", kTeal)});
    }
    return rows;
}

std::optional<CodeRange> sector_range(const std::string& name) {
    for (const Sector& s : kSectors) {
        if (name != s.name) continue;
        if (std::string(s.prefix) == "23") return CodeRange{"2300", "2499"};
        return CodeRange{std::string(s.prefix) + "00", std::string(s.prefix) + "99"};
    }
    return std::nullopt;
}

ReportRow member_quote_cells(const MemberQuote& m, const std::string& date_key) {
    const float prev = m.close - m.change;
    common::LimitPrices limits{1, 0};
    if (m.close >= 0.5f) limits = common::limit_prices(prev, date_key);
    ReportRow row{cell(m.code + kWideSpace + m.name, colour::navy)};
    for (float x : {m.open, m.high, m.low, m.close}) {
        const std::string text = common::single_text(x);
        if (std::fabs(x - limits.up) < 0.01) row.push_back(cell(text, colour::white, colour::red));
        else if (std::fabs(x - limits.down) < 0.01) row.push_back(cell(text, colour::white, colour::green));
        else row.push_back(cell(text, trend(x, prev)));
    }
    row.push_back(cell(common::number_text(m.volume), colour::black));
    const Rgb fore = trend(m.close, prev);
    std::string change = common::format_number(m.change, "#0.00");
    if (m.close > prev) change = "△ " + change;
    if (m.close < prev) change = "▽ " + common::format_number(std::fabs(m.change), "#0.00");
    row.push_back(cell(change, fore));
    // The percentage is cut down to the hundredth. The quotient of two
    // single-precision prices can fall a hair short of an exact hundredth
    // (a rise of 0.9 on 10 gives 899.99994); the small allowance keeps such
    // a change from being cut to the hundredth below.
    const double hundredths = std::floor(double(m.change) / double(prev) * 10000.0 + kCutAllowance);
    row.push_back(cell(common::format_number(hundredths / 100.0, "##0.00") + "%", fore));
    return row;
}

std::vector<ReportRow> member_quote_rows(db::Connection& user, const std::string& group,
                                         const std::string& display_date) {
    const std::string key = caption_date_key(display_date);
    std::vector<ReportRow> rows;
    try {
        const auto range = sector_range(group);
        auto members = range ? user.query(
                                   "select stk_no, stk_name from stkname where stk_no > ? and stk_no <= ? "
                                   "order by stk_no",
                                   {range->above, range->up_to})
                             : user.query(
                                   "select c.stk_no, n.stk_name from concept c left join stkname n "
                                   "on n.stk_no = c.stk_no where c.cept_name = ? order by c.stk_no",
                                   {group});
        while (members.next()) {
            MemberQuote m{members.text(0), members.text(1)};
            if (m.code.size() != 4 || !db::is_valid_name(m.code) || !user.table_exists(m.code)) continue;
            auto day = user.query("select stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty from " +
                                      db::quote_name(m.code) + " where stk_date = ?",
                                  {key});
            if (!day.next()) continue;
            for (int c = 0; c < 6; ++c)
                if (day.is_null(c)) throw db::Error("empty field in the day row of " + m.code);
            m.open = static_cast<float>(day.real(0));
            m.high = static_cast<float>(day.real(1));
            m.low = static_cast<float>(day.real(2));
            m.close = static_cast<float>(day.real(3));
            m.change = static_cast<float>(day.real(4));
            m.volume = day.real(5);
            const float prev = m.close - m.change;
            if (m.close <= 0 || prev <= 0 || !common::within_price_limit(m.change, prev, key)) continue;
            rows.push_back(member_quote_cells(m, key));
        }
    } catch (const std::exception&) {
        // The list ends at the first failure; what was read stays.
    }
    return rows;
}

}  // namespace reports::broker
