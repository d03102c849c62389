#include "reports/broker/stock_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "common/stock.h"
#include "common/strings.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "reports/broker/broker_lists.h"

namespace reports::broker {

SnCalendar read_sn_calendar(db::Connection& mio) {
    SnCalendar cal;
    if (!mio.table_exists(common::kReferenceStock)) return cal;
    auto r = mio.query(
        "select distinct stk_date from " + db::quote_name(common::kReferenceStock) + " order by stk_date desc limit ?",
        {kSnDays});
    for (int n = 1; r.next(); ++n) {
        std::string d = r.text(0);
        if (n == 3) cal.rank_date = d;
        cal.from_date = std::move(d);
    }
    return cal;
}

void sort_ranking(std::vector<RankEntry>& list) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < std::min<std::size_t>(kSnBrokers, n); ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (list[j].total > list[i].total) std::swap(list[i], list[j]);
}

std::vector<RankEntry> read_ranking(db::Connection& mio, const std::string& stk_no, const std::string& rank_date) {
    std::vector<RankEntry> out;
    if (!mio.table_exists(stk_no)) return out;
    auto r = mio.query("select m_no, sum(m_buy) + sum(m_sale) from " + db::quote_name(stk_no) +
                           " where stk_date >= ? group by m_no order by m_no",
                       {rank_date});
    while (r.next() && out.size() < static_cast<std::size_t>(kSnRankMax)) {
        const std::int64_t m_no = r.integer(0);
        if (m_no == 0 || r.is_null(0)) continue;
        out.push_back({static_cast<int>(m_no), r.integer(1)});
    }
    sort_ranking(out);
    return out;
}

SnDays read_sn_days(db::Connection& user, const std::string& stk_no, const std::string& from_date) {
    SnDays days{};
    if (!user.table_exists(stk_no)) return days;
    auto r = user.query("select stk_diff, stk_o, stk_h, stk_l, stk_c, stk_qty, stk_date from " +
                            db::quote_name(stk_no) + " where stk_date >= ? order by stk_date desc limit ?",
                        {from_date, kSnDays});
    for (int k = kSnDays; k >= 1 && r.next(); --k) {
        SnDay& d = days[k];
        d.diff = static_cast<float>(r.real(0));
        d.o = static_cast<float>(r.real(1));
        d.h = static_cast<float>(r.real(2));
        d.l = static_cast<float>(r.real(3));
        d.c = static_cast<float>(r.real(4));
        d.qty = static_cast<float>(r.real(5));
        d.date = common::trim(r.text(6));
    }
    return days;
}

void accumulate_nets(SnNets& nets) {
    for (int b = 1; b <= kSnBrokers; ++b)
        for (int d = 2; d <= kSnDays; ++d) nets[b][d] += nets[b][d - 1];
}

SnNets read_sn_nets(db::Connection& mio, const std::string& stk_no, const std::string& from_date,
                    const std::vector<int>& ranked, const SnDays& days) {
    SnNets nets{};
    if (!mio.table_exists(stk_no)) return nets;
    std::map<std::string, int, std::less<>> slot_of_date;
    for (int d = 1; d <= kSnDays; ++d)
        if (!days[d].date.empty()) slot_of_date.emplace(days[d].date, d);
    std::map<int, int> slot_of_broker;
    for (std::size_t i = 0; i < ranked.size() && i < static_cast<std::size_t>(kSnBrokers); ++i)
        if (ranked[i] != 0) slot_of_broker.emplace(ranked[i], static_cast<int>(i) + 1);
    auto r =
        mio.query("select stk_date, m_no, m_diff from " + db::quote_name(stk_no) + " where stk_date >= ?", {from_date});
    while (r.next()) {
        const auto day = slot_of_date.find(common::trim(r.text(0)));
        const auto broker = slot_of_broker.find(static_cast<int>(r.integer(1)));
        if (day == slot_of_date.end() || broker == slot_of_broker.end()) continue;
        nets[broker->second][day->second] = r.integer(2);
    }
    accumulate_nets(nets);
    return nets;
}

NetRange rebase_nets(SnNets& nets, int base_day) {
    NetRange r{-999999, 999999};
    base_day = std::clamp(base_day, 1, kSnDays);
    for (int b = 1; b <= kSnBrokers; ++b) {
        const std::int64_t base = nets[b][base_day];
        for (int d = 1; d <= kSnDays; ++d) {
            nets[b][d] -= base;
            r.max = std::max(r.max, nets[b][d]);
            r.min = std::min(r.min, nets[b][d]);
        }
    }
    return r;
}

SnScale sn_scale(NetRange r, double pane_height) {
    SnScale s;
    const std::int64_t m = std::max(std::llabs(r.max), std::llabs(r.min));
    s.step = m <= 99      ? 10
             : m <= 499   ? 100
             : m <= 999   ? 200
             : m <= 2499  ? 500
             : m <= 4999  ? 1000
             : m <= 9999  ? 2000
             : m <= 19999 ? 4000
                          : 10000;
    if (r.max - r.min >= 1) s.scale = (pane_height - 200) / static_cast<double>(r.max - r.min);
    s.step_h = s.scale * static_cast<double>(s.step);
    s.zero_y = std::lround(pane_height - 100 + s.scale * static_cast<double>(r.min));
    return s;
}

double price_grid_step(double range) { return range < 15 ? 1 : range < 50 ? 5 : range < 150 ? 10 : 20; }

double volume_grid_step(double highest, double lowest) {
    const double half = std::floor((highest - lowest) / 2);
    if (!(half >= 1)) return 0;
    const double place = std::pow(10.0, std::floor(std::log10(half)));
    double lead = std::floor(half / place);
    if (lead < 1) lead = 1;  // a power of ten a hair under its log
    return lead * place;
}

BarAt bar_at(double x) {
    const auto n = static_cast<long>(std::floor((x - 50) / 236));
    return {static_cast<int>(n) + 1, n * 236 + 168};
}

std::string sn_date_text(const std::string& date) { return "日　期: " + title_date(date); }

}  // namespace reports::broker
