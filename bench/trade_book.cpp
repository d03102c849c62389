// The trade book after years of use: a book of 6,000 trades of 12 codes over
// 2,000 trading days, some six years (every kind, partial close-outs). Each figure is one user
// action on it: an entry on the newest date, an entry dated back (which
// matches the code's later trades again), the holdings read as the window
// opens and after each entry, the closed-trade report of the whole book, the
// rebuild, and the export of a report of 6,000 rows.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/db/connection.h"
#include "data/db/databases.h"
#include "platform/spreadsheet.h"
#include "portfolio/book_queries.h"
#include "portfolio/holdings.h"
#include "portfolio/rates.h"
#include "portfolio/rebuild.h"
#include "portfolio/trade_ledger.h"
#include "support/data_folder.h"

namespace {

using namespace portfolio;
namespace fs = std::filesystem;

constexpr int kTrades = 6000;
const char* const kCodes[] = {"2330", "2317", "2303", "1101", "2002", "2882",
                              "2412", "1301", "2603", "206",  "312",  "406"};

// The date key of the n-th trading day from ROC year 100 on (28 days a month).
std::string day_key(int n) {
    char key[16];
    std::snprintf(key, sizeof key, "%c%d%02d%02d", 'A' + n / 3360, n / 336 % 10, 1 + n / 28 % 12, 1 + n % 28);
    return key;
}

Trade trade(const std::string& date, const char* code, std::string_view kind, std::string_view bs, Qty qty,
            Price price) {
    return {
        date, 0, code, std::string(kind), std::string(bs), price, qty, 0, rates_for_trade(initial_rates(), kind, code)};
}

struct Book {
    test_support::DataFolder folder;
    fs::path pristine;
    int days = 0;
    Book() {
        for (const char* c : kCodes) folder.add_stock(c, c);
        for (const char* c : kCodes) folder.add_day_bars(c, {{"B51231", 1, 1, 1, 100, 1}});
        db::Connection c = folder.open(db::Database::comb);
        unsigned r = 12345;
        auto pick = [&](unsigned n) { return (r = r * 1103515245 + 12345) / 65536 % n; };
        for (int i = 0; i < kTrades; ++i) {
            days = i / 3;
            const char* code = kCodes[pick(12)];
            const bool futures = code[0] >= '2' && code[0] <= '4' && code[3] == '\0';
            static const std::string_view kinds[][2] = {{kGeneral, kBuy}, {kGeneral, kBuy}, {kGeneral, kSell},
                                                        {kMargin, kBuy},  {kMargin, kSell}, {kShort, kSell},
                                                        {kShort, kBuy}};
            const auto* k = kinds[pick(7)];
            const Trade t =
                futures ? trade(day_key(days), code, kFutures, pick(2) ? kBuy : kSell, 1000 * (1 + pick(3)),
                                (8000 + pick(2000)) * 10000LL)
                        : trade(day_key(days), code, k[0], k[1], 1000 * (1 + pick(4)), (50 + pick(500)) * 10000LL);
            enter_trade(c, t);
        }
        c.close();
        db::close_idle_connections();
        pristine = folder.root() / "pristine.fan";
        fs::copy_file(folder.file("comb.fan"), pristine);
        db::set_synchronous_writes(true);  // as the program runs
    }
    // The book as it was made.
    void restore() {
        db::close_idle_connections();
        for (const char* tail : {"-wal", "-shm"}) fs::remove(folder.file("comb.fan").string() + tail);
        fs::copy_file(pristine, folder.file("comb.fan"), fs::copy_options::overwrite_existing);
    }
};

Book& book() {
    static Book* b = new Book;
    return *b;
}

// One entry on the book as it was made.
void time_entry(benchmark::State& state, const Trade& t) {
    Book& b = book();
    for (auto _ : state) {
        state.PauseTiming();
        b.restore();
        state.ResumeTiming();
        db::Connection c = db::open_db(db::Database::comb);
        benchmark::DoNotOptimize(enter_trade(c, t));
    }
}

void BM_EntryOnTheNewestDate(benchmark::State& state) {
    time_entry(state, trade(day_key(book().days), "2330", kGeneral, kBuy, 1000, 1000000));
}
BENCHMARK(BM_EntryOnTheNewestDate)->Unit(benchmark::kMillisecond);

// A buy dated back by the argument's trading days: the later trades of its code are matched again.
void BM_EntryDatedBack(benchmark::State& state) {
    const int back = static_cast<int>(state.range(0));
    time_entry(state, trade(day_key(book().days - back), "2330", kGeneral, kBuy, 1000, 1000000));
}
BENCHMARK(BM_EntryDatedBack)->Arg(20)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_HoldingsRead(benchmark::State& state) {
    Book& b = book();
    b.restore();
    for (auto _ : state) {
        db::Connection comb = db::open_db(db::Database::comb), user = db::open_db(db::Database::user);
        benchmark::DoNotOptimize(read_holdings(comb, user));
    }
}
BENCHMARK(BM_HoldingsRead)->Unit(benchmark::kMillisecond);

void BM_ClosedReportOfTheWholeBook(benchmark::State& state) {
    Book& b = book();
    b.restore();
    for (auto _ : state) {
        db::Connection comb = db::open_db(db::Database::comb);
        benchmark::DoNotOptimize(read_closed_report(comb, {"990101", "Z91231", {}, true}));
    }
}
BENCHMARK(BM_ClosedReportOfTheWholeBook)->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& state) {
    Book& b = book();
    b.restore();
    for (auto _ : state) {
        db::Connection c = db::open_db(db::Database::comb);
        benchmark::DoNotOptimize(rebuild_trades(c));
    }
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void BM_ExportOfSixThousandRows(benchmark::State& state) {
    Book& b = book();
    platform::Sheet sheet;
    for (int r = 1; r <= kTrades; ++r)
        for (int c = 1; c <= 11; ++c) sheet.set_text(r, c, "107/06/25　#" + std::to_string(r * c));
    const fs::path file = b.folder.root() / "report.xlsx";
    for (auto _ : state) benchmark::DoNotOptimize(platform::write_xlsx(file, {sheet}));
}
BENCHMARK(BM_ExportOfSixThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
