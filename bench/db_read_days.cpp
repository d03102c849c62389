// Reading all daily bars of every stock of a data folder, the way the
// screens and the recomputation read them: the stock list from the stock
// master, then for each stock its own day table in user.fan, one connection
// per stock (opened, read, closed). A synthetic folder of 60 stocks x 1,250
// trading days is built once in a temporary directory.
// The figure is items_per_second = day rows read per second.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/db/connection.h"
#include "connections.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "support/data_folder.h"

namespace {

constexpr int kStocks = 60;
constexpr int kDays = 1250;

struct Folder {
    test_support::DataFolder data;
    std::vector<std::string> codes;
};

Folder& folder() {
    static Folder* f = [] {
        auto* f = new Folder;
        const auto days = test_support::weekday_keys({2009, 1, 5}, kDays);
        auto user = db::open_db(db::Database::user);
        db::Transaction tx(user);
        for (int s = 0; s < kStocks; ++s) {
            const std::string code = std::to_string(1101 + s * 37);
            f->codes.push_back(code);
            user.exec("insert into stkname (stk_no, stk_name, market) values (?, ?, 1)", {code, "股票" + code});
            db::create_code_table(user, db::CodeTable::day, code);
            auto st = user.prepare("insert into " + db::quote_name(code) +
                                   " (stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty,"
                                   " f_diff, t_diff, ts_today_qty) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            double c = 50 + s;
            for (int i = 0; i < kDays; ++i) {
                const double diff = ((i * 7 + s) % 11 - 5) * 0.1;
                const double o = c;
                c += diff;
                st.run({days[static_cast<std::size_t>(i)], o, std::max(o, c) + 0.3, std::min(o, c) - 0.2, c, diff,
                        1000 + (i % 97) * 10, (i % 13) - 6, (i % 5) - 2, 20000 + i});
            }
        }
        tx.commit();
        return f;
    }();
    return *f;
}

std::vector<std::string> stock_list() {
    std::vector<std::string> out;
    auto c = db::open_db(db::Database::user);
    auto r = c.query("select stk_no from stkname where market > 0 order by stk_no");
    while (r.next()) out.push_back(r.text(0));
    return out;
}

// Per stock: open, read the series by column names resolved once, close.
void BM_ReadAllDays_PerStockConnection(benchmark::State& state) {
    folder();
    std::int64_t rows = 0;
    double sum = 0;
    for (auto _ : state) {
        bench_connections::iteration(state);
        for (const auto& code : stock_list()) {
            auto c = db::open_db(db::Database::user);
            auto r = c.query("select * from " + db::quote_name(code) + " order by stk_date");
            int date = -1, o = 0, h = 0, l = 0, cl = 0, q = 0, d = 0;
            while (r.next()) {
                if (date < 0) {
                    date = r.column("stk_date");
                    o = r.column("stk_o");
                    h = r.column("stk_h");
                    l = r.column("stk_l");
                    cl = r.column("stk_c");
                    q = r.column("stk_qty");
                    d = r.column("stk_diff");
                }
                sum += static_cast<double>(r.text(date).size()) + r.real(o) + r.real(h) + r.real(l) + r.real(cl) +
                       r.real(q) + r.real(d);
                ++rows;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_ReadAllDays_PerStockConnection)
    ->Name("BM_ReadAllDays_PerStockConnection/warm")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_ReadAllDays_PerStockConnection>)
    ->Name("BM_ReadAllDays_PerStockConnection/cold")
    ->Unit(benchmark::kMillisecond);

// The same, every cell looked up by its column name on every row.
void BM_ReadAllDays_ByNameEachRow(benchmark::State& state) {
    folder();
    std::int64_t rows = 0;
    double sum = 0;
    for (auto _ : state) {
        bench_connections::iteration(state);
        for (const auto& code : stock_list()) {
            auto c = db::open_db(db::Database::user);
            auto r = c.query("select * from " + db::quote_name(code) + " order by stk_date");
            while (r.next()) {
                sum += static_cast<double>(r.text("stk_date").size()) + r.real("stk_o") + r.real("stk_h") +
                       r.real("stk_l") + r.real("stk_c") + r.real("stk_qty") + r.real("stk_diff");
                ++rows;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_ReadAllDays_ByNameEachRow)->Name("BM_ReadAllDays_ByNameEachRow/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_ReadAllDays_ByNameEachRow>)
    ->Name("BM_ReadAllDays_ByNameEachRow/cold")
    ->Unit(benchmark::kMillisecond);

// For comparison: one connection for all stocks.
void BM_ReadAllDays_OneConnection(benchmark::State& state) {
    folder();
    std::int64_t rows = 0;
    double sum = 0;
    for (auto _ : state) {
        bench_connections::iteration(state);
        const auto codes = stock_list();
        auto c = db::open_db(db::Database::user);
        for (const auto& code : codes) {
            auto r = c.query("select stk_date, stk_o, stk_h, stk_l, stk_c, stk_qty, stk_diff from " +
                             db::quote_name(code) + " order by stk_date");
            while (r.next()) {
                sum += static_cast<double>(r.text(0).size()) + r.real(1) + r.real(2) + r.real(3) + r.real(4) +
                       r.real(5) + r.real(6);
                ++rows;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_ReadAllDays_OneConnection)->Name("BM_ReadAllDays_OneConnection/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(bench_connections::cold<BM_ReadAllDays_OneConnection>)
    ->Name("BM_ReadAllDays_OneConnection/cold")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
