#include "sample_data/events.h"

#include <cmath>

#include "sample_data/rng.h"

namespace sample {

common::Date weekday_on_or_after(common::Date d) {
    while (common::weekday(d) == 1 || common::weekday(d) == 7) d = common::add_days(d, 1);
    return d;
}

common::Date weekday_on_or_before(common::Date d) {
    while (common::weekday(d) == 1 || common::weekday(d) == 7) d = common::add_days(d, -1);
    return d;
}

namespace {

const char* const kPeople[] = {"陳大文", "林志明", "王美玲", "張家豪", "李國華",
                               "黃淑芬", "吳建宏", "劉雅婷", "蔡明哲", "楊秀英"};
const char* const kPositions[] = {"董事", "大股東", "經理人", "監察人", "董事長"};
const char* const kPlaces[] = {"台北市信義區松仁路", "新竹市科學園區力行路", "台中市西屯區市政路",
                               "高雄市前鎮區成功二路", "桃園市龜山區文化一路"};

std::string address(Rng& rng) {
    std::string a = kPlaces[rng.range(0, 4)];
    a += std::to_string(rng.range(1, 300));
    a += "號";
    return a;
}

void add_margin_rows(Events& e, const common::Date& ex, bool stock) {
    DivRow r;
    r.date = weekday_on_or_before(common::add_days(ex, -9));
    r.stop_ch = "1";
    e.div.push_back(r);
    r = DivRow{};
    r.date = weekday_on_or_before(common::add_days(ex, -4));
    r.last_ch = "1";
    e.div.push_back(r);
    if (stock) {
        r = DivRow{};
        r.date = weekday_on_or_before(common::add_days(ex, -6));
        r.stop_ts = "1";
        e.div.push_back(r);
    }
    r = DivRow{};
    r.date = weekday_on_or_after(common::add_days(ex, 1));
    r.recover_day = "1";
    e.div.push_back(r);
}

}  // namespace

Events make_events(const Series& s, const Market& m, std::uint64_t seed) {
    Events e;
    const Instrument& in = *s.inst;
    Rng rng(seed, "events/" + in.code);
    const common::Date last = m.days.back();

    for (const Dividend& d : s.dividends) {
        DivRow r;
        r.date = m.days[d.day];
        r.cash = d.cash;
        r.stock_earnings = d.stock;
        e.div.push_back(r);
        add_margin_rows(e, r.date, d.stock > 0);
    }
    // This year's dividend when its ex-rights day is still to come.
    const bool paid_this_year = !s.dividends.empty() && m.days[s.dividends.back().day].year == last.year;
    if (in.yield > 0 && !paid_this_year) {
        DivRow r;
        r.date = weekday_on_or_after(common::add_days({last.year, 7, 1}, rng.range(0, 45)));
        if (common::day_serial(r.date) <= common::day_serial(last)) {
            r.date = weekday_on_or_after(common::add_days(last, rng.range(10, 40)));
        }
        r.cash = std::round(static_cast<double>(s.bars.back().c) * in.yield / 100.0) / 100.0;
        e.div.push_back(r);
        add_margin_rows(e, r.date, false);
    }

    // A regular meeting every year in late May or June, and for some an
    // extraordinary one shortly after the last day.
    for (int y = m.days.front().year; y <= last.year + 1; ++y) {
        Meeting mt;
        mt.date = weekday_on_or_after(common::add_days({y, 5, 20}, rng.range(0, 30)));
        if (common::day_serial(mt.date) > common::day_serial(last) + 120) break;
        mt.addr = address(rng);
        mt.purpose = "承認營業報告書及財務報表、盈餘分配案";
        mt.kind = "股東常會";
        e.meetings.push_back(mt);
    }
    if (rng.chance(0.25)) {
        Meeting mt;
        mt.date = weekday_on_or_after(common::add_days(last, rng.range(15, 60)));
        mt.addr = address(rng);
        mt.purpose = "補選董事、修訂公司章程";
        mt.kind = "股東臨時會";
        e.meetings.push_back(mt);
    }

    const int transfers = rng.range(1, 4);
    for (int i = 0; i < transfers; ++i) {
        Transfer t;
        t.date = m.days[rng.range(0, m.day_count() - 1)];
        t.lots = std::round(s.outstanding * rng.uniform(0.0002, 0.002));
        if (t.lots < 1) t.lots = 1;
        t.who = kPeople[rng.range(0, 9)];
        t.position = kPositions[rng.range(0, 4)];
        e.transfers.push_back(t);
    }
    // Some filings are recent: the transfer list shows the last 20 trading days.
    if (rng.chance(0.15)) {
        Transfer t;
        t.date = m.days[std::max(0, m.day_count() - 1 - rng.range(0, 19))];
        t.lots = std::max(1.0, std::round(s.outstanding * rng.uniform(0.0002, 0.002)));
        t.who = kPeople[rng.range(0, 9)];
        t.position = kPositions[rng.range(0, 4)];
        e.transfers.push_back(t);
    }
    return e;
}

}  // namespace sample
