// A strategy program of twelve conditions over every stock of a 1,800-share
// sample market (tools/sample_data, two years of days), built once in a
// temporary folder (several minutes on a busy machine). The conditions mix
// prices, changes, volumes, simple and exponential averages, average crosses
// and spreads, week bars and chip items.
//
// BM_EvaluateMarket: one iteration builds every stock's bars (day, week and
// month slots and the chip stores) from rows already in memory and evaluates
// the twelve conditions; BM_ScanMarket does the same reading each stock's
// day rows and chips from the databases first, as a scan does. Figure:
// items_per_second = stocks per second (goal: the whole market in about a
// second).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/db/databases.h"
#include "data/db/folders.h"
#include "sample_data/builder.h"
#include "strategy/eval/evaluator.h"
#include "strategy/eval/stock_rows.h"
#include "support/temp_dir.h"

namespace {

using strategy::eval::Evaluator;
using strategy::eval::StockRows;

constexpr int kShares = 1800;
constexpr int kYears = 2;  // 500 days: the day and week windows whole, the month window in part
constexpr const char* kSlots = "00000000111";

struct Market {
    test_support::TempDir dir;
    std::vector<std::string> codes;
    std::vector<StockRows> rows;
};

void build(Market& out) {
    sample::Options o;
    o.stocks = kShares;
    o.years = kYears;
    o.quiet = true;
    sample::build_data_folder(out.dir.path(), o);
    db::folders().set_root("C:\\", out.dir.path());
    auto user = db::open_db(db::Database::user);
    auto r = user.query("select stk_no from stkname where stk_no between '1101' and '9999' order by stk_no");
    while (r.next()) out.codes.push_back(r.text(0));
    for (const std::string& code : out.codes) out.rows.push_back(strategy::eval::read_stock_rows(code, {}));
}

const Market& market() {
    static Market m;
    static const bool built = (build(m), true);
    (void)built;
    return m;
}

// Twelve conditions, one program line each.
strategy::Program program() {
    return strategy::Program({
        "0340L|009|0600L20",                  // close above its 20-day average
        "0610L  5 20",                        // 5- and 20-day averages crossed
        "0590L5|009|0590L20|002|0251.5",      // 5-day volume 1.5 times the 20-day
        "0360L|009|0252",                     // up more than 2 %
        "0370L|009|0251000|014|0340L|011|025200",
        "3270L  5 10 20 60|011|0253",          // averages within 3 %
        "0600L12 1|009|0600L26 1",            // exponential 12 above 26
        "0460A|009|0250",                     // foreign net buying
        "054外資5|009|0250",                  // foreign net buying over 5 days
        "0320M|009|0321M",                    // a higher weekly high
        "2460L 10 60|008|0251",               // 10-day above 60-day
        "0410|011|0411",                      // margin balance down
    });
}

int evaluate(Evaluator& ev) {
    int met = 0;
    for (int line = 1; line <= 12; ++line) met += ev.eval_expr(line, 1, ev.token_count(line)).value != 0;
    return met;
}

void BM_EvaluateMarket(benchmark::State& state) {
    const Market& m = market();
    Evaluator ev(program());
    for (auto _ : state) {
        int met = 0;
        for (std::size_t i = 0; i < m.codes.size(); ++i) {
            ev.load_stock(m.codes[i], "", m.rows[i], kSlots);
            met += evaluate(ev);
        }
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.codes.size()));
}
BENCHMARK(BM_EvaluateMarket)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanMarket(benchmark::State& state) {
    const Market& m = market();
    Evaluator ev(program());
    for (auto _ : state) {
        int met = 0;
        for (const std::string& code : m.codes) {
            ev.load_stock(code, "", strategy::eval::read_stock_rows(code, {}), kSlots);
            met += evaluate(ev);
        }
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.codes.size()));
}
BENCHMARK(BM_ScanMarket)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
