// user.fan (day series, stock master, groups and classes), minuate.fan,
// detail.fan, byprice.fan, mio.fan and temp.fan.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "data/db/names.h"
#include "data/db/schema.h"
#include "sample_data/contracts.h"
#include "sample_data/intraday.h"
#include "sample_data/rng.h"
#include "sample_data/writers.h"

namespace sample {

namespace {

using db::CodeTable;
using db::Database;
using db::Params;

TableWriter code_table(db::Connection& c, CodeTable kind, const std::string& name, std::vector<std::string> columns) {
    db::create_code_table(c, kind, name);
    return TableWriter(c, db::code_table_def(kind, name), std::move(columns));
}

// All series that have a day table: shares, indices, the future, foreign indices.
std::vector<const Series*> all_series(const Market& m) {
    std::vector<const Series*> v;
    for (const auto& s : m.shares) v.push_back(&s);
    for (const auto& s : m.indices) v.push_back(&s);
    v.push_back(&m.future);
    for (const auto& s : m.foreign) v.push_back(&s);
    return v;
}

void write_day_tables(db::Connection& c, const Sample& s) {
    const Market& m = s.market;
    std::map<std::string, std::size_t> share_of;
    for (std::size_t i = 0; i < m.shares.size(); ++i) share_of[m.shares[i].inst->code] = i;
    const Series& market_index = *m.find("000");
    for (const Series* x : all_series(m)) {
        const std::string& code = x->inst->code;
        const bool is_000 = code == "000";
        std::vector<std::string> cols = {
            "stk_date", "stk_o",    "stk_h",  "stk_l",     "stk_c",        "stk_diff",     "stk_qty",    "stk_amt",
            "stk_num",  "stk_mark", "stk_ud", "stk_brate", "f_diff",       "t_diff",       "s_diff",     "m_diff",
            "f_baln",   "t_baln",   "s_baln", "m_baln",    "ts_today_qty", "ch_today_qty", "ts_ch_baln", "f_total",
            "f_rate",   "b_buy",    "b_sale", "n_buy",     "n_sale",       "in_qty",       "out_qty"};
        if (is_000) {
            cols.push_back("h1_u");
            cols.push_back("h1_d");
            cols.push_back("sugest");
        }
        TableWriter w = code_table(c, CodeTable::day, code, cols);
        const auto share = share_of.find(code);
        const std::vector<DayMarks>* mk = share != share_of.end() ? &s.marks_of(share->second) : nullptr;
        Rng rng(s.options.seed, "day/" + code);
        double spec = 35;
        for (int t = 0; t < m.day_count(); ++t) {
            const Bar& b = x->bars[t];
            const Chips ch = x->chips.empty() ? Chips{} : x->chips[t];
            const double pe = mk ? (*mk)[t].pe : 0;
            double f_total = ch.f_total, f_rate = 0;
            if (x->inst->kind == Kind::future) f_total = x->open_interest[t];
            if (x->outstanding > 0) f_rate = round2(ch.f_total / x->outstanding * 100);
            Params p = {m.keys[t],   nt(b.o),     nt(b.h),      nt(b.l),     nt(b.c),
                        b.diff(),    b.qty,       b.amt,        b.num,       b.ex_right ? "X" : "",
                        b.ud,        pe,          ch.f_diff(),  ch.t_diff(), ch.s_diff(),
                        ch.lend,     ch.f_total,  ch.t_baln,    ch.s_baln,   ch.lend_baln,
                        ch.ts_today, ch.ch_today, ch.day_trade, f_total,     f_rate,
                        ch.b_buy,    ch.b_sale,   ch.n_buy,     ch.n_sale,   ch.in_qty,
                        ch.out_qty};
            if (is_000) {
                // Rising and falling listed shares of the day, and the speculation index.
                int up = 0, down = 0;
                for (const auto& sh : m.shares) {
                    if (sh.inst->market != 1) continue;
                    up += sh.bars[t].c > sh.bars[t].ref;
                    down += sh.bars[t].c < sh.bars[t].ref;
                }
                const double ret =
                    static_cast<double>(market_index.bars[t].c) / static_cast<double>(market_index.bars[t].ref) - 1;
                spec = std::clamp(spec * 0.9 + 3.5 + 150 * ret + rng.normal(0, 2), 0.0, 100.0);
                p.push_back(up);
                p.push_back(down);
                p.push_back(round2(spec));
            }
            w.add(p);
        }
    }
    for (const Contract& k : future_contracts(m, s.options.derivative_days)) {
        TableWriter w = code_table(c, CodeTable::day, k.code,
                                   {"stk_date", "stk_o", "stk_h", "stk_l", "stk_c", "stk_diff", "stk_qty", "stk_amt",
                                    "stk_num", "stk_ud", "f_total"});
        for (const ContractDay& d : k.days) {
            const Bar& b = d.bar;
            w.add({m.keys[d.day], nt(b.o), nt(b.h), nt(b.l), nt(b.c), b.diff(), b.qty, b.amt, b.num, b.ud,
                   d.open_interest});
        }
    }
}

void write_groups(db::Connection& c, const Sample& s) {
    const Market& m = s.market;
    std::set<std::string> present;
    for (const auto& sh : m.shares) present.insert(sh.inst->code);
    if (auto w = fixed_table(c, Database::user, "concept", {"cept_name", "stk_no"})) {
        for (const auto& g : concept_groups()) {
            for (const auto& code : g.members) {
                if (present.count(code)) w->add({g.name, code});
            }
        }
    }
    if (auto w = fixed_table(c, Database::user, "class_def", {"cls_no", "cls_name"})) {
        std::set<std::string> classes;
        for (const auto& sh : m.shares) classes.insert(sh.inst->code.substr(0, 2));
        w->add({"--", "全部上市櫃股票"});
        for (const auto& k : classes) w->add({k, class_name(k)});
        w->add({"PT", "大盤及類股指數"});
        w->add({"FE", "期貨"});
        w->add({"FS", "國際股市"});
    }
    if (auto w = fixed_table(c, Database::user, "cept_arg",
                             {"stk_date", "cept_name", "kind", "ttl", "up", "even", "down", "g_avg"})) {
        struct Group {
            std::string name, kind;
            std::vector<const Series*> members;
        };
        std::vector<Group> groups;
        for (const auto& g : concept_groups()) {
            Group x{g.name, g.kind, {}};
            for (const auto& code : g.members) {
                if (const Series* sh = m.find(code)) x.members.push_back(sh);
            }
            if (!x.members.empty()) groups.push_back(std::move(x));
        }
        for (const auto& ix : all_indices()) {
            Group x{ix.name, "S", {}};
            for (const auto& sh : m.shares) {
                if (sh.inst->sector == ix.code) x.members.push_back(&sh);
            }
            if (!x.members.empty()) groups.push_back(std::move(x));
        }
        for (int t = 0; t < m.day_count(); ++t) {
            for (const Group& g : groups) {
                int up = 0, even = 0, down = 0;
                double sum = 0;
                for (const Series* sh : g.members) {
                    const Bar& b = sh->bars[t];
                    up += b.c > b.ref;
                    down += b.c < b.ref;
                    even += b.c == b.ref;
                    sum += (static_cast<double>(b.c) / static_cast<double>(b.ref) - 1) * 100;
                }
                w->add({m.keys[t], g.name, g.kind, static_cast<int>(g.members.size()), up, even, down,
                        round2(sum / static_cast<double>(g.members.size()))});
            }
        }
    }
}

PriceRule rule_of(const Series& x) {
    switch (x.inst->kind) {
    case Kind::share: return PriceRule::share;
    case Kind::future: return PriceRule::future;
    default: return PriceRule::index;
    }
}

// Volume by price of one day: the day's volume spread over at most 20 price
// levels between its low and high, most of it near its average price.
std::vector<std::pair<Cents, double>> volume_by_price(const Bar& b, Rng& rng) {
    std::vector<Cents> levels;
    for (Cents p = b.l; p <= b.h; p = ceil_price(p + 1)) levels.push_back(p);
    const std::size_t stride = (levels.size() + 19) / 20;
    std::vector<Cents> used;
    for (std::size_t i = 0; i < levels.size(); i += stride) used.push_back(levels[i]);
    if (used.back() != b.h) used.push_back(b.h);
    const double mid = static_cast<double>(b.o + b.h + b.l + 2 * b.c) / 5;
    const double spread = std::max(1.0, static_cast<double>(b.h - b.l) / 3);
    std::vector<double> w;
    for (Cents p : used) {
        const double z = (static_cast<double>(p) - mid) / spread;
        w.push_back(std::exp(-z * z / 2) * rng.uniform(0.7, 1.3));
    }
    double sum = 0;
    for (double x : w) sum += x;
    std::vector<std::pair<Cents, double>> out;
    double given = 0;
    for (std::size_t i = 0; i < used.size(); ++i) {
        double q = std::floor(b.qty * w[i] / sum);
        if (i + 1 == used.size()) q = b.qty - given;
        given += q;
        if (q > 0) out.emplace_back(used[i], q);
    }
    return out;
}

}  // namespace

void write_user(const std::filesystem::path& folder, const Sample& s, const Log& log) {
    auto c = open_for_writing(folder, Database::user);
    in_transaction(c, [&] { write_stkname_of(c, s, Database::user, false); });
    in_transaction(c, [&] { write_groups(c, s); });
    log("user.fan: stock master, groups and classes");
    in_transaction(c, [&] { write_day_tables(c, s); });
    log("user.fan: day series");
}

void write_intraday(const std::filesystem::path& folder, const Sample& s, const Log& log) {
    const Market& m = s.market;
    auto cm = open_for_writing(folder, Database::minuate);
    auto cd = open_for_writing(folder, Database::detail);
    const int first_minute = s.first_of_last(s.options.minute_days);
    const int first_tick = s.first_of_last(s.options.tick_days);
    db::Transaction tm(cm), td(cd);
    std::vector<const Series*> with_minutes;
    for (const auto& x : m.shares) with_minutes.push_back(&x);
    for (const auto& x : m.indices) with_minutes.push_back(&x);
    with_minutes.push_back(&m.future);
    long slots = 0, trades = 0;
    for (const Series* x : with_minutes) {
        const std::string& code = x->inst->code;
        const bool tradable = x->inst->kind == Kind::share || x->inst->kind == Kind::future;
        TableWriter wm = code_table(cm, CodeTable::minute, code,
                                    {"stk_date", "stk_hhmm", "stk_o", "stk_h", "stk_l", "stk_c", "qty"});
        std::optional<TableWriter> wd;
        if (tradable) {
            wd = code_table(cd, CodeTable::tick, code,
                            {"stk_date", "stk_time", "ok_price", "qty", "bs", "con_buy", "con_sale"});
        }
        for (int t = std::min(first_minute, first_tick); t < m.day_count(); ++t) {
            Rng rng(s.options.seed, "intraday/" + code + "/" + m.keys[t]);
            const bool want_trades = tradable && t >= first_tick;
            const Intraday day = make_intraday(x->bars[t], rule_of(*x), want_trades, rng);
            if (t >= first_minute) {
                for (const SlotBar& b : day.slots) {
                    wm.add({m.keys[t], b.hhmm, nt(b.o), nt(b.h), nt(b.l), nt(b.c), b.qty});
                    ++slots;
                }
            }
            if (want_trades) {
                for (const Trade& tr : day.trades) {
                    wd->add({m.keys[t], tr.time, nt(tr.price), tr.qty, tr.bs, nt(tr.bid), nt(tr.ask)});
                    ++trades;
                }
            }
        }
    }
    // The contracts' trades; the near month's are those of "222".
    for (const Contract& k : future_contracts(m, s.options.derivative_days)) {
        TableWriter wd = code_table(cd, CodeTable::tick, k.code,
                                    {"stk_date", "stk_time", "ok_price", "qty", "bs", "con_buy", "con_sale"});
        for (const ContractDay& d : k.days) {
            if (d.day < first_tick) continue;
            Rng rng(s.options.seed, "intraday/" + (d.near ? m.future.inst->code : k.code) + "/" + m.keys[d.day]);
            for (const Trade& tr : make_intraday(d.bar, PriceRule::future, true, rng).trades) {
                wd.add({m.keys[d.day], tr.time, nt(tr.price), tr.qty, tr.bs, nt(tr.bid), nt(tr.ask)});
                ++trades;
            }
        }
    }
    tm.commit();
    td.commit();
    log("minuate.fan: " + std::to_string(slots) + " five-minute bars; detail.fan: " + std::to_string(trades) +
        " trades");
}

void write_byprice(const std::filesystem::path& folder, const Sample& s, const Log& log) {
    const Market& m = s.market;
    auto c = open_for_writing(folder, Database::byprice);
    const int from = s.first_of_last(s.options.byprice_days);
    std::map<std::string, std::vector<const Series*>> groups;
    for (const auto& x : m.shares) groups[db::prc_table_name(x.inst->code)].push_back(&x);
    in_transaction(c, [&] {
        for (const auto& [table, members] : groups) {
            TableWriter w = code_table(c, CodeTable::price_volume, table, {"stk_no", "stk_date", "price", "total_qty"});
            for (const Series* x : members) {
                Rng rng(s.options.seed, "byprice/" + x->inst->code);
                for (int t = from; t < m.day_count(); ++t) {
                    for (const auto& [p, q] : volume_by_price(x->bars[t], rng)) {
                        w.add({x->inst->code, m.keys[t], nt(p), q});
                    }
                }
            }
        }
    });
    log("byprice.fan: volume by price");
}

void write_mio(const std::filesystem::path& folder, const Sample& s, const Log& log) {
    const Market& m = s.market;
    auto c = open_for_writing(folder, Database::mio);
    in_transaction(c, [&] {
        if (auto w = fixed_table(c, Database::mio, "mname", {"m_no", "m_name"})) {
            for (const Broker& b : brokers()) w->add({b.no, b.name});
        }
        write_stkname_of(c, s, Database::mio, true);
    });
    const int n = m.day_count();
    const int days = std::min(n, std::max(0, s.options.broker_days));
    if (days == 0) {
        log("mio.fan: brokers");
        return;
    }
    const int from = std::max(0, n - days - 9);  // nine more days for the ten-day figures
    const auto& bk = brokers();
    const int nb = static_cast<int>(bk.size());
    // flows[share][day - from][broker] = (buy, sale)
    std::vector<std::vector<std::vector<std::pair<double, double>>>> flows(m.shares.size());
    for (std::size_t i = 0; i < m.shares.size(); ++i) {
        const Series& sh = m.shares[i];
        Rng rng(s.options.seed, "brokers/" + sh.inst->code);
        std::vector<double> bias(nb);
        for (auto& b : bias) b = rng.normal(0, 0.5);
        flows[i].assign(n - from, std::vector<std::pair<double, double>>(nb, {0, 0}));
        for (int t = from; t < n; ++t) {
            const Chips& ch = sh.chips[t];
            const double q = sh.bars[t].qty;
            auto& day = flows[i][t - from];
            // Brokers 25 to 28 (the foreign firms) carry the foreign investors' trades.
            for (int k = 24; k < 28 && k < nb; ++k) {
                const double share = rng.uniform(0.1, 0.4);
                day[k] = {std::round(ch.f_buy * share), std::round(ch.f_sale * share)};
            }
            for (int j = 0; j < 8; ++j) {
                int k = rng.range(0, nb - 5);  // a domestic broker: any but 25 to 28
                if (k >= 24) k += 4;
                bias[k] = 0.8 * bias[k] + rng.normal(0, 0.3);
                const double gross = q * rng.uniform(0.01, 0.06);
                const double dir = std::tanh(bias[k]);
                day[k].first += std::round(gross * (1 + dir) / 2);
                day[k].second += std::round(gross * (1 - dir) / 2);
            }
        }
    }
    in_transaction(c, [&] {
        for (int k = 0; k < nb; ++k) {
            TableWriter w = code_table(c, CodeTable::broker_day, db::broker_table_name(bk[k].no),
                                       {"stk_date", "stk_no", "m_buy", "m_sale", "m_diff"});
            for (int t = from; t < n; ++t) {
                for (std::size_t i = 0; i < m.shares.size(); ++i) {
                    const auto [b, sl] = flows[i][t - from][k];
                    if (b + sl > 0) w.add({m.keys[t], m.shares[i].inst->code, b, sl, b - sl});
                }
            }
        }
        for (std::size_t i = 0; i < m.shares.size(); ++i) {
            TableWriter w = code_table(c, CodeTable::stk_broker, m.shares[i].inst->code,
                                       {"stk_date", "m_no", "m_buy", "m_sale", "m_diff"});
            for (int t = from; t < n; ++t) {
                for (int k = 0; k < nb; ++k) {
                    const auto [b, sl] = flows[i][t - from][k];
                    if (b + sl > 0) w.add({m.keys[t], bk[k].no, b, sl, b - sl});
                }
            }
        }
    });
    in_transaction(c, [&] {
        auto md = fixed_table(c, Database::mio, "mdiff", {"stk_date", "stk_no", "m_no", "diff_1", "diff_3", "ma10"});
        auto top =
            fixed_table(c, Database::mio, "mio10buy",
                        {"stk_date", "stk_no", "m_no", "k_buy", "avg_buy", "ma10", "stk_c", "buy_rate", "gain_rate"});
        // ma10[share][day - (n - days)], read share by share.
        std::vector<std::vector<double>> ma10s(m.shares.size());
        for (std::size_t i = 0; i < m.shares.size(); ++i)
            for (int t = n - days; t < n; ++t) ma10s[i].push_back(s.marks_of(i)[t].vol_ma10);
        for (int t = n - days; t < n; ++t) {
            for (std::size_t i = 0; i < m.shares.size(); ++i) {
                const Series& sh = m.shares[i];
                const double ma10 = ma10s[i][t - (n - days)];
                std::vector<std::pair<double, int>> ten;
                std::vector<std::tuple<double, double, double, int>> aggressive;  // |diff_3|, diff_1, diff_3, broker
                for (int k = 0; k < nb; ++k) {
                    double d1 = 0, d3 = 0, net10 = 0, bought = 0;
                    for (int u = std::max(from, t - 9); u <= t; ++u) {
                        const auto [b, sl] = flows[i][u - from][k];
                        net10 += b - sl;
                        if (u >= t - 2) d3 += b - sl;
                        if (u == t) d1 = b - sl;
                        bought += b;
                    }
                    if (d1 != 0 && d3 != 0) aggressive.emplace_back(std::fabs(d3), d1, d3, k);
                    if (net10 > 0 && bought > 0) ten.emplace_back(net10, k);
                }
                // The main brokers of the share: those whose three-day net reaches 5 % of
                // the ten-day average volume, and at least the strongest one.
                std::stable_sort(aggressive.begin(), aggressive.end(),
                                 [](auto& a, auto& b) { return std::get<0>(a) > std::get<0>(b); });
                for (std::size_t r = 0; md && r < aggressive.size(); ++r) {
                    const auto [d3abs, d1, d3, k] = aggressive[r];
                    if (r > 0 && d3abs < 0.05 * ma10) break;
                    md->add({m.keys[t], sh.inst->code, bk[k].no, d1, d3, ma10});
                }
                std::stable_sort(ten.begin(), ten.end(), [](auto& a, auto& b) { return a.first > b.first; });
                for (std::size_t r = 0; r < ten.size() && r < 3 && top; ++r) {
                    const int k = ten[r].second;
                    double bought = 0, cost = 0;
                    for (int u = std::max(from, t - 9); u <= t; ++u) {
                        bought += flows[i][u - from][k].first;
                        cost += flows[i][u - from][k].first * nt(sh.bars[u].c);
                    }
                    const double avg = round2(cost / bought);
                    const double close = nt(sh.bars[t].c);
                    top->add({m.keys[t], sh.inst->code, bk[k].no, ten[r].first, avg, ma10, close,
                              ma10 > 0 ? round2(ten[r].first / (ma10 * 10) * 100) : 0.0,
                              round2((close - avg) / avg * 100)});
                }
            }
        }
    });
    log("mio.fan: brokers and broker flows");
}

void write_temp(const std::filesystem::path& folder, const Sample& s, const Log& log) {
    auto c = open_for_writing(folder, Database::temp);
    in_transaction(c, [&] {
        auto w = fixed_table(c, Database::temp, "ans",
                             {"prg", "par1", "par2", "par3", "par4", "par5", "par6", "par7", "par8", "par9", "ans"});
        if (!w || s.market.shares.empty()) return;
        const Series& sh = s.market.shares.front();
        const Bar& b = sh.bars.back();
        const Chips& ch = sh.chips.back();
        auto text = [](double v) { return std::to_string(static_cast<long long>(std::llround(v))); };
        // The answered request of the intraday viewer for the first share.
        w->add({"P01", sh.inst->code, s.market.keys.back(), std::to_string(nt(b.c)).substr(0, 7), text(ch.in_qty),
                text(ch.out_qty), text(b.qty), text(b.num), text(b.amt / 1000), text(ch.day_trade), "Y"});
    });
    log("temp.fan: request table");
}

}  // namespace sample
