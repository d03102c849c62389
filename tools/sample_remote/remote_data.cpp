#include "sample_remote/remote_data.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "sample_data/intraday.h"
#include "sample_data/rng.h"
#include "sample_data/writers.h"

namespace sample {

namespace {

// The live day's bar of a share, from its last sample close.
Bar live_day(const Bar& last, Rng& rng) {
    Bar b;
    b.ref = last.c;
    b.up = limit_up(b.ref);
    b.down = limit_down(b.ref);
    auto clamp = [&](double cents) { return std::clamp(nearest_price(cents), b.down, b.up); };
    const double ref = static_cast<double>(b.ref);
    b.o = clamp(ref * (1 + rng.normal(0, 0.006)));
    b.c = clamp(ref * (1 + std::clamp(rng.normal(0, 0.02), -0.1, 0.1)));
    b.h = clamp(static_cast<double>(std::max(b.o, b.c)) * (1 + std::fabs(rng.normal(0, 0.006))));
    b.l = clamp(static_cast<double>(std::min(b.o, b.c)) * (1 - std::fabs(rng.normal(0, 0.006))));
    b.h = std::max({b.h, b.o, b.c});
    b.l = std::min({b.l, b.o, b.c});
    b.qty = std::max(1.0, std::round(last.qty * rng.uniform(0.6, 1.4)));
    return b;
}

std::string slot_record(const SlotBar& s) {
    std::string out;
    for (const long long v :
         {static_cast<long long>(s.o), static_cast<long long>(s.h - s.o), static_cast<long long>(s.o - s.l),
          static_cast<long long>(s.c - s.l), static_cast<long long>(std::llround(s.qty)), 0LL, 0LL})
        out += std::to_string(v) + "/";
    return out;
}

// A day's counts of a sector: rising, unchanged, falling, closed at the limits.
remote::SectorRow sector_day(const std::string& key, const std::string& name, const std::vector<const Bar*>& bars,
                             float index_rate) {
    remote::SectorRow r;
    r.stk_date = key;
    r.stk_name = name;
    double sum = 0;
    for (const Bar* b : bars) {
        if (b->c > b->ref) ++r.up1;
        if (b->c == b->ref) ++r.evn;
        if (b->c < b->ref) ++r.dw1;
        if (b->up > 0 && b->c == b->up) ++r.up2;
        if (b->down > 0 && b->c == b->down) ++r.dw2;
        sum += static_cast<double>(b->c - b->ref) / static_cast<double>(b->ref) * 100;
    }
    const double rate = bars.empty() ? index_rate : sum / static_cast<double>(bars.size());
    r.stk_rate = static_cast<float>(std::round(rate * 100) / 100);
    return r;
}

remote::PickRow pick(const std::string& date, const std::string& code, int side, Cents price) {
    const Cents stop = nearest_price(static_cast<double>(price) * (side > 0 ? 0.95 : 1.05));
    return {
        date, code, static_cast<std::int16_t>(side), static_cast<float>(to_nt(price)), static_cast<float>(to_nt(stop)),
        "",   "N"};
}

// Runs the deletes and inserts of one table in one transaction.
remote::Status replace_rows(remote::Connection& c, const std::string& remove, const std::vector<db::Params>& keys,
                            const std::string& insert, const std::vector<db::Params>& rows) {
    return c.transaction([&](remote::Connection& t) -> remote::Status {
        for (const auto& k : keys)
            if (auto r = t.exec(remove, k); !r) return r.failure();
        for (const auto& row : rows)
            if (auto r = t.exec(insert, row); !r) return r.failure();
        return remote::done();
    });
}

}  // namespace

RemoteData make_remote_data(const RemoteOptions& o) {
    const Market m = sample_market(o.market);
    Rng rng(o.market.seed, "remote live day");
    RemoteData d;
    const int slots = std::clamp(o.slots, 1, 54);
    const std::string mmdd = common::ad_text(o.today).substr(4);

    // The live day of every share and its slots.
    std::vector<Bar> live;
    std::vector<Intraday> intraday;
    for (const Series& s : m.shares) {
        live.push_back(live_day(s.bars.back(), rng));
        intraday.push_back(make_intraday(live.back(), PriceRule::share, false, rng));
    }
    for (const auto market : {remote::Market::listed, remote::Market::otc}) {
        const int wanted = market == remote::Market::listed ? 1 : 2;
        for (int slot = 1; slot <= slots; ++slot) {
            std::string data;
            for (std::size_t i = 0; i < m.shares.size(); ++i)
                if (m.shares[i].inst->market == wanted) data += slot_record(intraday[i].slots[slot - 1]);
            d.slots.emplace_back(remote::slot_key(mmdd, market, slot), data);
        }
    }

    // The listed market's sector ranking of the sample's last day and of the live day.
    const std::string today_key = common::date_key(o.today);
    for (const Series& index : m.indices) {
        const Instrument& inst = *index.inst;
        const bool listed_sector = (inst.code >= "011" && inst.code <= "029") || inst.code == "099";
        if (!listed_sector) continue;
        std::vector<const Bar*> last, today;
        for (std::size_t i = 0; i < m.shares.size(); ++i) {
            if (m.shares[i].inst->sector != inst.code) continue;
            last.push_back(&m.shares[i].bars.back());
            today.push_back(&live[i]);
        }
        const Bar& ib = index.bars.back();
        const float index_rate =
            static_cast<float>(static_cast<double>(ib.c - ib.ref) / static_cast<double>(ib.ref) * 100);
        d.sectors.push_back(sector_day(m.keys.back(), inst.name, last, index_rate));
        d.sectors.push_back(sector_day(today_key, inst.name, today, static_cast<float>(rng.normal(0, 1))));
    }

    // Picks: the first shares on the live day, a few weekly ones on the last sample day.
    const std::string today_ad = common::ad_text(o.today);
    const std::string last_ad = common::ad_text(m.days.back());
    for (std::size_t i = 0; i < std::min<std::size_t>(6, m.shares.size()); ++i)
        d.daily_picks.push_back(pick(today_ad, m.shares[i].inst->code, i % 3 == 2 ? -1 : 1, live[i].c));
    for (std::size_t i = 0; i < std::min<std::size_t>(3, m.shares.size()); ++i)
        d.weekly_picks.push_back(pick(last_ad, m.shares[i].inst->code, i == 1 ? -1 : 1, m.shares[i].bars.back().c));
    return d;
}

remote::Status write_remote_data(const RemoteData& d, remote::Connection& quotes, remote::Connection& sectors,
                                 remote::Connection& picks) {
    for (remote::Connection* c : {&quotes, &sectors, &picks})
        if (auto r = remote::create_stand_in_tables(*c); !r) return r;

    std::vector<db::Params> slot_keys, slot_rows;
    for (const auto& [key, data] : d.slots) {
        slot_keys.push_back({key});
        slot_rows.push_back({key, data});
    }
    if (auto r = replace_rows(quotes, "delete from dbo.stock where date_no = ?", slot_keys,
                              "insert into dbo.stock ( date_no , data ) values ( ? , ? )", slot_rows);
        !r)
        return r;

    std::vector<db::Params> dates, sector_rows;
    for (const remote::SectorRow& s : d.sectors) {
        if (std::find(dates.begin(), dates.end(), db::Params{s.stk_date}) == dates.end()) dates.push_back({s.stk_date});
        sector_rows.push_back({s.stk_date, s.stk_name, static_cast<double>(s.stk_rate), int{s.up1}, int{s.evn},
                               int{s.dw1}, int{s.up2}, int{s.dw2}});
    }
    if (auto r =
            replace_rows(sectors, "delete from dbo.dayclass where stk_date = ?", dates,
                         "insert into dbo.dayclass ( stk_date , stk_name , stk_rate , up1 , evn , dw1 , up2 , dw2 )"
                         " values ( ? , ? , ? , ? , ? , ? , ? , ? )",
                         sector_rows);
        !r)
        return r;

    for (const auto& [table, list] :
         {std::pair{remote::PickTable::daily, &d.daily_picks}, std::pair{remote::PickTable::weekly, &d.weekly_picks}}) {
        for (const remote::PickRow& p : *list)
            if (auto r = remote::store_pick(picks, table, p); !r) return r.failure();
    }
    return remote::done();
}

}  // namespace sample
