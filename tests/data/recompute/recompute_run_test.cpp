#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/dates.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/recompute/recompute_guard.h"
#include "data/recompute/recompute_run.h"
#include "data/recompute/rc_market.h"
#include "indicators/recompute_marks.h"
#include "indicators/recompute_options.h"
#include "sample_data/builder.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"

namespace {

using data::RecomputeEnd;
using data::RecomputeRun;
using ind::RcItemId;

// Every column the recomputation may write.
const std::vector<std::string> kWritable{"kd_mark",
                                         "k",
                                         "d",
                                         "k0",
                                         "d0",
                                         "kdw_mark",
                                         "k15",
                                         "k30",
                                         "k60",
                                         "macd_mark",
                                         "df",
                                         "df0",
                                         "md",
                                         "md0",
                                         "dsm",
                                         "dsm0",
                                         "rsi",
                                         "wr",
                                         "ma_cross_mark",
                                         "ts",
                                         "ch",
                                         "ts_big",
                                         "ch_big",
                                         "f_total_mark",
                                         "tsch_mark",
                                         "tsch_rate",
                                         "bias_mark",
                                         "bias",
                                         "big_qty_mark",
                                         "small_qty_mark",
                                         "withqty_mark",
                                         "baln_mark",
                                         "hus"};

ind::RcOptions only(std::initializer_list<RcItemId> ids) {
    ind::RcOptions o;
    for (RcItemId id : ids) o[id].checked = true;
    return o;
}

ind::RcOptions every_item() {
    ind::RcOptions o;
    for (auto& i : o.items) i.checked = true;
    return o;
}

class RecomputeRunTest : public ::testing::Test {
protected:
    test_support::DataFolder folder;
    std::vector<std::string> keys = rc_test::date_keys(rc_test::trading_dates(400));
    std::map<std::string, std::vector<rc_test::DayRow>> days;
    std::map<std::string, std::vector<rc_test::MinRow>> minutes;

    // A stock with day rows on the given dates, alldata rows on the last
    // `listed` of the market's dates and five-minute rows on its last
    // `minute_days` dates.
    void add_stock(const std::string& code, uint32_t seed, const std::vector<std::string>& dates, int listed = 2,
                   int minute_days = 0) {
        days[code] = rc_test::make_days(seed, dates);
        {
            auto user = folder.open(db::Database::user);
            db::Transaction tx(user);
            rc_test::write_days(user, code, days[code]);
            tx.commit();
        }
        if (minute_days > 0) add_minutes(code, seed, {dates.end() - minute_days, dates.end()});
        list(code, listed);
    }
    // Five-minute rows of a stock on the given dates.
    void add_minutes(const std::string& code, uint32_t seed, const std::vector<std::string>& dates) {
        minutes[code] = rc_test::make_minutes(seed, dates);
        auto m = folder.open(db::Database::minuate);
        db::Transaction tx(m);
        rc_test::write_minutes(m, code, minutes[code]);
        tx.commit();
    }
    void list(const std::string& code, int listed = 2) {
        auto comb = folder.open(db::Database::comb);
        rc_test::write_alldata(comb, code, {keys.end() - listed, keys.end()});
    }
    // Monday to Saturday up to the market's newest day.
    std::vector<std::string> saturdays_too() const {
        std::vector<std::string> out;
        for (common::Date d{2017, 1, 3}; common::date_key(d) <= keys.back(); d = common::add_days(d, 1)) {
            if (common::weekday(d) != 1) out.push_back(common::date_key(d));
        }
        return out;
    }
    // The day rows of the market's dates, from the n-th newest on.
    std::vector<std::string> newest(int n) const { return {keys.end() - n, keys.end()}; }

    ind::RcRow expected(const std::string& code, const std::string& date, const ind::RcOptions& o) {
        const auto params = ind::rc_parse_options(o);
        EXPECT_TRUE(params.ok());
        return rc_test::expected_row(days[code], minutes[code], date, params.params);
    }

    std::optional<db::Fields> stored(const std::string& code, const std::string& date) {
        auto comb = folder.open(db::Database::comb);
        auto r = comb.query("select * from wisescan where stk_no = ? and stk_date = ?", {code, date});
        if (!r.next()) return std::nullopt;
        db::Fields f;
        for (int i = 0; i < r.column_count(); ++i) f.emplace_back(r.column_name(i), r.get(i));
        return f;
    }
    static db::Value cell(const db::Fields& row, const std::string& column) {
        for (const auto& [name, v] : row) {
            if (name == column) return v;
        }
        ADD_FAILURE() << "no column " << column;
        return {};
    }

    // The stored row holds the written columns with the calculated values
    // and, when `fresh`, nothing in the other writable columns.
    void expect_row(const std::string& code, const std::string& date, const ind::RcRow& want, bool fresh = true) {
        SCOPED_TRACE(code + " " + date);
        const auto row = stored(code, date);
        ASSERT_TRUE(row.has_value());
        std::vector<std::string> written;
        for (const ind::RcCell& c : want.cells()) {
            const std::string col(c.column);
            written.push_back(col);
            const db::Value v = cell(*row, col);
            if (const auto* s = std::get_if<std::string>(&c.value)) {
                EXPECT_EQ(v.as_text(), *s) << col;
            } else if (const auto* f = std::get_if<float>(&c.value)) {
                EXPECT_EQ(static_cast<float>(v.as_real()), *f) << col;
            } else {
                EXPECT_EQ(v.as_integer(), std::get<int32_t>(c.value)) << col;
            }
        }
        if (!fresh) return;
        for (const std::string& col : kWritable) {
            if (std::find(written.begin(), written.end(), col) == written.end()) {
                EXPECT_TRUE(cell(*row, col).is_null()) << col;
            }
        }
    }
};

TEST_F(RecomputeRunTest, WritesWhatTheCalculationsGiveForEveryStockAndDay) {
    add_stock("2330", 1, keys, 2, 30);      // more five-minute rows than the minute KD reads
    add_stock("1101", 2, keys, 2, 10);      // a partial minute series
    add_stock("1216", 3, newest(120));      // a short history, no minute table
    add_stock("2002", 4, newest(160));      // a little more than the day series holds
    add_stock("2412", 5, saturdays_too());  // six trading days a week: more rows per weekly bar
    // Five-minute rows on the newest 3 days and on 20 days before a gap of
    // 15: the newest days that would hold the rows read lack most of them.
    add_stock("2303", 6, keys);
    std::vector<std::string> gap(keys.end() - 38, keys.end() - 18);
    gap.insert(gap.end(), keys.end() - 3, keys.end());
    add_minutes("2303", 6, gap);

    struct Case {
        const char* what;
        ind::RcOptions options;
    };
    ind::RcOptions long_periods = every_item();
    long_periods[RcItemId::wkd].boxes[0] = "60";  // reads the newest 250 weeks: the whole table
    long_periods[RcItemId::dkd].boxes[0] = "30";
    long_periods[RcItemId::macd].boxes = {"12", "20", "40"};
    long_periods[RcItemId::k30].boxes[0] = "12";  // more five-minute rows than the default periods read
    // RSI and the hostage volume read more than the high, low and close of
    // older days than the other daily items do.
    ind::RcOptions long_rsi = every_item(), long_hus = every_item();
    long_rsi[RcItemId::rsi].boxes[0] = "141";
    long_hus[RcItemId::hus].boxes[0] = "140";
    const Case cases[] = {{"defaults", every_item()},
                          {"long periods", long_periods},
                          {"long RSI", long_rsi},
                          {"long hostage volume", long_hus}};
    // Over two days (a share's rows read once for both) and over the newest
    // day alone.
    for (const Case& c : cases) {
        for (const std::string& first : {keys[398], keys[399]}) {
            SCOPED_TRACE(std::string(c.what) + " from " + first);
            folder.exec(db::Database::comb, "delete from wisescan");
            const int total = first == keys[399] ? 6 : 12;
            RecomputeRun run;
            std::vector<int> progress;
            run.on_progress = [&](int done, int all) {
                progress.push_back(done);
                EXPECT_EQ(all, total);
            };
            const auto r = run.run(first, keys[399], c.options);
            EXPECT_EQ(r.end, RecomputeEnd::finished) << r.error;
            EXPECT_EQ(r.total, total);
            EXPECT_EQ(r.done, total);
            EXPECT_EQ(r.stored, total);
            EXPECT_EQ(r.skipped, 0);
            std::vector<int> each(static_cast<std::size_t>(total));
            std::iota(each.begin(), each.end(), 1);
            EXPECT_EQ(progress, each);
            for (const char* code : {"1101", "1216", "2002", "2303", "2330", "2412"}) {
                for (const std::string& d : {keys[398], keys[399]}) {
                    if (d >= first) expect_row(code, d, expected(code, d, c.options));
                }
            }
        }
    }
    // The minute items gave values where there are minute rows, and none without.
    const auto with = stored("2330", keys[399]);
    EXPECT_FALSE(cell(*with, "k60").is_null());
    EXPECT_TRUE(cell(*stored("1216", keys[399]), "k15").is_null());
}

// The connections opened at start-up are the ones the run's workers and its
// own thread use: a run after the warming opens none, and stores the same.
TEST_F(RecomputeRunTest, ARunAfterTheStartUpWarmingUsesTheWarmedConnections) {
    add_stock("2330", 1, keys, 2, 30);
    add_stock("1101", 2, keys, 2, 10);
    add_stock("1216", 3, newest(120));
    for (int threads : {0, 2}) {
        SCOPED_TRACE(threads);
        folder.exec(db::Database::comb, "delete from wisescan");
        db::close_idle_connections();
        db::warm_kept_connections();
        db::wait_for_warm_connections();
        const std::int64_t opened = db::connections_opened();
        RecomputeRun run;
        run.threads = threads;
        const auto r = run.run(keys[399], keys[399], every_item());
        EXPECT_EQ(r.end, RecomputeEnd::finished) << r.error;
        EXPECT_EQ(r.stored, 3);
        EXPECT_EQ(db::connections_opened(), opened);
        for (const char* code : {"1101", "1216", "2330"})
            expect_row(code, keys[399], expected(code, keys[399], every_item()));
    }
    db::close_idle_connections();
}

// minuate.fan is away (an outside program replacing it) when the workers
// first read it, and back before the run's own thread does: every share
// still gets its minute values, none is stored without them.
TEST_F(RecomputeRunTest, AMinuteFileAwayWhenTheWorkersOpenItLeavesTheirSharesToTheRunsThread) {
    add_stock("2330", 1, keys, 3, 30);
    add_stock("1101", 2, keys, 3, 30);
    add_stock("2002", 4, keys, 3, 30);
    db::close_idle_connections();
    const std::filesystem::path minuate = db::folders().native_data_file(db::file_name(db::Database::minuate));
    const std::filesystem::path away = minuate.string() + ".away";
    int reads = 0;
    RecomputeRun run;
    run.threads = 2;
    run.read_options = [&] {
        // At the start, before the workers open their connections; before
        // the first share, while they read theirs.
        if (++reads == 1) std::filesystem::rename(minuate, away);
        if (reads == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::filesystem::rename(away, minuate);
        }
        return every_item();
    };
    const auto r = run.run(keys[397], keys[399]);
    EXPECT_EQ(r.end, RecomputeEnd::finished) << r.error;
    EXPECT_EQ(r.stored, 9);
    for (const char* code : {"1101", "2002", "2330"}) {
        for (const std::string& d : newest(3)) expect_row(code, d, expected(code, d, every_item()));
    }
    EXPECT_FALSE(cell(*stored("1101", keys[399]), "k15").is_null());
    db::close_idle_connections();
}

// The run reads a table's newest rows forward from the oldest one it needs;
// rows that an import added out of date order (the table's row order is not
// the date order) are read in date order all the same.
TEST_F(RecomputeRunTest, RowsStoredOutOfDateOrderAreReadInDateOrder) {
    add_stock("2330", 1, keys, 2, 30);
    // Every second row first, then the others newest first.
    auto scrambled = [](auto rows) {
        auto out = rows;
        out.clear();
        for (std::size_t i = 0; i < rows.size(); i += 2) out.push_back(rows[i]);
        for (std::size_t i = rows.size(); i-- > 0;) {
            if (i % 2 == 1) out.push_back(rows[i]);
        }
        return out;
    };
    days["1101"] = rc_test::make_days(2, keys);
    minutes["1101"] = rc_test::make_minutes(2, newest(30));
    {
        auto user = folder.open(db::Database::user);
        db::Transaction tx(user);
        rc_test::write_days(user, "1101", scrambled(days["1101"]));
        tx.commit();
        auto m = folder.open(db::Database::minuate);
        db::Transaction tm(m);
        rc_test::write_minutes(m, "1101", scrambled(minutes["1101"]));
        tm.commit();
    }
    list("1101");
    ind::RcOptions long_periods = every_item();
    long_periods[RcItemId::wkd].boxes[0] = "60";
    long_periods[RcItemId::k30].boxes[0] = "12";
    for (const ind::RcOptions& o : {every_item(), long_periods}) {
        // One day, and both days (a share's rows read once for the two).
        for (const std::string& first : {keys[399], keys[398]}) {
            SCOPED_TRACE(first);
            folder.exec(db::Database::comb, "delete from wisescan");
            RecomputeRun run;
            const auto r = run.run(first, keys[399], o);
            ASSERT_EQ(r.end, RecomputeEnd::finished) << r.error;
            for (const std::string& d : {first, keys[399]}) expect_row("1101", d, expected("1101", d, o));
        }
    }
}

TEST_F(RecomputeRunTest, UncheckedColumnsAndFailedMarksKeepTheirStoredValues) {
    add_stock("2330", 1, keys, 1);
    add_stock("1101", 2, keys, 1);
    const std::string d = keys.back();
    folder.insert(db::Database::comb, "wisescan",
                  {{"stk_no", "1101"},
                   {"stk_date", d},
                   {"k", 81.5},
                   {"kd_mark", "Z"},
                   {"min_mark", "T"},
                   {"big_qty_mark", "Q"},
                   {"rsi", 1.0},
                   {"ma10", 1234.0}});

    ind::RcOptions o = only({RcItemId::rsi, RcItemId::big_qty});
    o[RcItemId::big_qty].boxes[0] = "1000";  // the volume never reaches 1000 times its average
    RecomputeRun run;
    const auto r = run.run(d, d, o);
    ASSERT_EQ(r.end, RecomputeEnd::finished) << r.error;

    const auto row = stored("1101", d);
    ASSERT_TRUE(row);
    EXPECT_EQ(static_cast<float>(cell(*row, "rsi").as_real()), *expected("1101", d, o).rsi);
    EXPECT_EQ(cell(*row, "k").as_real(), 81.5);
    EXPECT_EQ(cell(*row, "kd_mark").as_text(), "Z");
    EXPECT_EQ(cell(*row, "min_mark").as_text(), "T");
    EXPECT_EQ(cell(*row, "big_qty_mark").as_text(), "Q");
    EXPECT_EQ(cell(*row, "ma10").as_real(), 1234.0);
    // The row the run added holds the key and the rsi only.
    expect_row("2330", d, expected("2330", d, o));
}

TEST_F(RecomputeRunTest, AStockWithoutTheDayInItsTableIsComputedFromItsPreviousDay) {
    add_stock("2330", 1, keys, 1);
    std::vector<std::string> gap(keys.begin(), keys.end() - 1);  // the newest day is missing
    add_stock("1101", 2, gap, 0);
    list("1101", 1);
    const std::string d = keys.back();

    RecomputeRun run;
    const auto r = run.run(d, d, every_item());
    ASSERT_EQ(r.end, RecomputeEnd::finished) << r.error;
    EXPECT_EQ(r.skipped, 0);
    const ind::RcRow want = expected("1101", d, every_item());
    EXPECT_TRUE(want.k.has_value());
    expect_row("1101", d, want);
    // ... which is the row of the day before, stored under the missing day.
    const ind::RcRow before = expected("1101", keys[keys.size() - 2], every_item());
    EXPECT_EQ(want.k, before.k);
    EXPECT_EQ(want.rsi, before.rsi);
}

TEST_F(RecomputeRunTest, UnfitCodesAndMissingTablesAreSkippedAndCounted) {
    add_stock("2330", 1, keys);
    add_stock("1101", 2, keys);
    add_stock("1301", 3, {keys.back()}, 0);  // its only day is after the range
    list("1301", 2);
    for (const char* code : {"11011", "12'4", "1234"}) {  // five characters, unfit for a table name, no table
        folder.insert(db::Database::comb, "alldata", {{"stk_no", code}, {"stk_date", keys[398]}});
    }
    for (const char* code : {"0050", "ABCD"}) {  // outside the code range: not reached, not counted
        folder.insert(db::Database::comb, "alldata", {{"stk_no", code}, {"stk_date", keys[398]}});
    }
    const std::string d = keys[398];

    RecomputeRun run;
    const auto r = run.run(d, d, only({RcItemId::rsi}));
    ASSERT_EQ(r.end, RecomputeEnd::finished) << r.error;
    EXPECT_EQ(r.total, 6);
    EXPECT_EQ(r.done, 6);
    EXPECT_EQ(r.stored, 2);
    EXPECT_EQ(r.skipped, 4);
    EXPECT_EQ(r.skipped_codes, (std::vector<std::string>{"11011", "12'4", "1234", "1301"}));
    EXPECT_TRUE(stored("1101", d));
    EXPECT_TRUE(stored("2330", d));
    EXPECT_EQ(folder.open(db::Database::comb).scalar("select count(*) from wisescan")->as_integer(), 2);
}

TEST_F(RecomputeRunTest, StopLeavesTheFinishedStocksStoredAndTheRestUntouched) {
    for (auto [code, seed] : {std::pair{"1101", 2u}, {"1216", 3u}, {"2002", 4u}, {"2330", 1u}}) {
        add_stock(code, seed, keys, 1);
    }
    const std::string d = keys.back();
    folder.insert(db::Database::comb, "wisescan", {{"stk_no", "2330"}, {"stk_date", d}, {"rsi", 5.0}});

    RecomputeRun run;
    bool seen_running = false;
    run.on_progress = [&](int done, int) {
        seen_running = data::recompute_running() && RecomputeRun::active() == &run;
        if (done == 2) run.stop();
    };
    const auto r = run.run(d, d, only({RcItemId::rsi}));
    EXPECT_TRUE(seen_running);
    EXPECT_FALSE(data::recompute_running());
    EXPECT_EQ(r.end, RecomputeEnd::stopped);
    EXPECT_EQ(r.done, 2);
    EXPECT_EQ(r.stored, 2);
    expect_row("1101", d, expected("1101", d, only({RcItemId::rsi})));
    expect_row("1216", d, expected("1216", d, only({RcItemId::rsi})));
    EXPECT_FALSE(stored("2002", d));
    EXPECT_EQ(cell(*stored("2330", d), "rsi").as_real(), 5.0);
}

// Another program moves another comb.fan over the folder's while the run
// writes it (cp other comb.fan.x && mv comb.fan.x comb.fan), copies it over
// in place, cuts it or removes it: the run says so, naming the file, or
// fails on the file changed under it, instead of "finished"; it leaves
// nothing in the log that the file now there would be read with, so that
// file checks sound, and so does the good file copied back after a short
// run over it.
TEST_F(RecomputeRunTest, ACombFileReplacedOrRemovedDuringTheRunIsReportedAndLeftSound) {
    for (auto [code, seed] : {std::pair{"1101", 2u}, {"1216", 3u}, {"2002", 4u}, {"2330", 1u}}) {
        add_stock(code, seed, keys, 3);
    }
    const std::filesystem::path comb = folder.file("comb.fan");
    const std::filesystem::path wal = comb.string() + "-wal";
    const std::filesystem::path good = folder.data() / "good.fan", other = folder.data() / "other.fan";
    ASSERT_TRUE(db::close_connections_to(comb));  // the log written back: the file alone is whole
    std::filesystem::copy_file(comb, good);
    std::filesystem::copy_file(comb, other);
    {
        // Another comb.fan, of other pages: a table less before wisescan,
        // one more after it.
        auto c = db::Connection::open_file(other);
        c.exec("drop table alldata");
        c.exec("create table filler (id integer primary key, t text)");
        db::Transaction tx(c);
        auto st = c.prepare("insert into filler (t) values (?)");
        for (int i = 0; i < 3000; ++i) st.run({std::string(300, static_cast<char>('a' + i % 26))});
        tx.commit();
        c.exec("vacuum");
    }
    const auto quick_check = [&] {
        auto c = db::Connection::open_file(comb);
        return c.scalar("pragma integrity_check")->as_text();
    };
    const auto log_empty = [&] { return !std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0; };

    enum class Change { moved_over, removed, copied_in_place, cut };
    struct Case {
        const char* what;
        Change change;
        const char* said;  // nullptr: replaced, or failed on reading the file changed under the run
    };
    for (const Case& k :
         {Case{"moved over", Change::moved_over, "comb.fan 在重算中被其他程式換成另一個檔案，重算已中止!!"},
          Case{"removed", Change::removed, "comb.fan 在重算中被其他程式刪除，重算已中止!!"},
          Case{"copied over in place", Change::copied_in_place, nullptr}, Case{"cut", Change::cut, nullptr}}) {
        SCOPED_TRACE(k.what);
        RecomputeRun run;
        run.on_progress = [&](int done, int) {
            if (done != 5) return;
            switch (k.change) {
            case Change::removed: std::filesystem::remove(comb); break;
            case Change::moved_over: {
                const std::filesystem::path moving = comb.string() + ".x";
                std::filesystem::copy_file(other, moving);
                std::filesystem::rename(moving, comb);
                break;
            }
            case Change::copied_in_place:
                std::filesystem::copy_file(other, comb, std::filesystem::copy_options::overwrite_existing);
                break;
            case Change::cut: std::filesystem::resize_file(comb, 8192); break;
            }
        };
        const auto r = run.run(keys[397], keys[399], only({RcItemId::rsi}));
        if (k.said != nullptr) {
            EXPECT_EQ(r.end, RecomputeEnd::replaced) << r.error;
            EXPECT_EQ(r.error.rfind(k.said, 0), 0u) << r.error;
        } else {
            EXPECT_TRUE(r.end == RecomputeEnd::replaced || r.end == RecomputeEnd::failed) << r.error;
        }
        EXPECT_TRUE(log_empty());
        if (k.change == Change::moved_over || k.change == Change::copied_in_place) {
            EXPECT_EQ(quick_check(), "ok");
            auto c = db::Connection::open_file(comb);
            EXPECT_EQ(c.scalar("select count(*) from wisescan")->as_integer(), 0);
            EXPECT_EQ(c.scalar("select count(*) from filler")->as_integer(), 3000);
        }

        // The good file copied back (over the one moved in, or into the
        // empty place), and a short run over it.
        std::filesystem::copy_file(good, comb, std::filesystem::copy_options::overwrite_existing);
        RecomputeRun again;
        const auto after = again.run(keys[399], keys[399], only({RcItemId::rsi}));
        EXPECT_EQ(after.end, RecomputeEnd::finished) << after.error;
        EXPECT_EQ(after.stored, 4);
        EXPECT_TRUE(log_empty());
        EXPECT_EQ(quick_check(), "ok");
        expect_row("2330", keys[399], expected("2330", keys[399], only({RcItemId::rsi})));
        EXPECT_FALSE(stored("2330", keys[398]));
        ASSERT_TRUE(db::close_connections_to(comb));
        std::filesystem::copy_file(good, comb, std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(RecomputeRunTest, OptionsAreReadAgainForEveryStock) {
    for (auto [code, seed] : {std::pair{"1101", 2u}, {"1216", 3u}, {"2330", 1u}}) add_stock(code, seed, keys, 1);
    const std::string d = keys.back();
    ind::RcOptions refused = only({RcItemId::rsi});
    refused[RcItemId::rsi].boxes[0] = "ab";  // being typed: the last good reading stays
    const std::vector<ind::RcOptions> readings{only({RcItemId::rsi}), only({RcItemId::rsi}), refused,
                                               only({RcItemId::wr})};
    std::size_t n = 0;
    RecomputeRun run;
    run.read_options = [&] { return readings.at(std::min(n++, readings.size() - 1)); };
    const auto r = run.run(d, d);
    ASSERT_EQ(r.end, RecomputeEnd::finished) << r.error;
    expect_row("1101", d, expected("1101", d, only({RcItemId::rsi})));
    expect_row("1216", d, expected("1216", d, only({RcItemId::rsi})));
    expect_row("2330", d, expected("2330", d, only({RcItemId::wr})));
}

TEST_F(RecomputeRunTest, EndsEarlyWithoutDataBadOptionsOrADatabase) {
    add_stock("2330", 1, keys, 1);
    RecomputeRun run;
    EXPECT_EQ(run.run(keys[10], keys[20], only({RcItemId::rsi})).end, RecomputeEnd::no_data);
    EXPECT_EQ(run.run(keys[399], keys[398], only({RcItemId::rsi})).end, RecomputeEnd::no_data);  // not reordered

    ind::RcOptions bad = only({RcItemId::rsi});
    bad[RcItemId::rsi].boxes[0] = "0";
    const auto r = run.run(keys[399], keys[399], bad);
    EXPECT_EQ(r.end, RecomputeEnd::bad_options);
    EXPECT_NE(r.error.find("RSI"), std::string::npos);

    std::filesystem::remove(folder.file("comb.fan"));
    const auto failed = run.run(keys[399], keys[399], only({RcItemId::rsi}));
    EXPECT_EQ(failed.end, RecomputeEnd::failed);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_FALSE(data::recompute_running());
}

// A share's day rows for one day: the newest ones whole, the older ones with
// their date, high, low and close, none past the day, oldest first, from
// tables shorter and longer than asked for, stored in date order or out of
// it, and read with the run's trading days beside them or without: the share
// traded on all of them, missed some, traded on others too, or the calendar
// does not reach back as far as the rows.
TEST(RecomputeDays, TheNewestRowsComeWholeAndTheOlderOnesWithDateHighLowAndClose) {
    test_support::DataFolder folder;
    const std::vector<std::string> keys = rc_test::date_keys(rc_test::trading_dates(400));
    const std::vector<rc_test::DayRow> all = rc_test::make_days(7, keys);
    const int up_to = 389;  // the ten newer rows are not read
    enum class Calendar { none, same, share_missed_days, share_traded_more, short_calendar };
    struct Case {
        int stored;  // rows up to the day, before any day is left out
        int limit;
        int whole;
        bool newest_first;  // the table's row order
        Calendar calendar = Calendar::none;
    };
    const Case cases[] = {{120, 265, 151, false},
                          {151, 265, 151, false},
                          {152, 265, 151, false},
                          {160, 265, 151, false},
                          {390, 100, 151, false},
                          {390, 151, 151, false},
                          {390, 265, 151, false},
                          {390, 1000, 151, false},
                          {390, 265, 151, true},
                          {100, 151, 101, false},
                          {101, 151, 101, false},
                          {102, 151, 101, false},
                          {390, 151, 101, false},
                          {390, 265, 101, true},
                          {390, 265, 1, false},
                          {390, 265, 101, false, Calendar::same},
                          {390, 265, 101, true, Calendar::same},
                          {120, 265, 101, false, Calendar::same},
                          {390, 265, 101, false, Calendar::share_missed_days},
                          {390, 265, 101, false, Calendar::share_traded_more},
                          {390, 265, 101, false, Calendar::short_calendar},
                          {390, 151, 151, false, Calendar::share_missed_days}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " rows, limit " << c.limit << ", " << c.whole << " whole"
                                        << (c.newest_first ? ", newest first" : "") << ", calendar "
                                        << static_cast<int>(c.calendar));
        std::vector<rc_test::DayRow> rows;
        for (int i = up_to + 1 - c.stored; i < static_cast<int>(all.size()); ++i) {
            // The share misses one trading day in seven: the newest day, some
            // of the whole rows and some of the older ones.
            if (c.calendar == Calendar::share_missed_days && i % 7 == 3) continue;
            rows.push_back(all[static_cast<std::size_t>(i)]);
        }
        std::vector<std::string> calendar;
        for (int i = 0; i <= up_to; ++i) {
            if (c.calendar == Calendar::share_traded_more && i % 5 == 2) continue;
            if (c.calendar == Calendar::short_calendar && i < up_to - 200) continue;
            calendar.push_back(keys[static_cast<std::size_t>(i)]);
        }
        // The rows the share holds up to the day, oldest first.
        std::vector<rc_test::DayRow> held;
        for (const rc_test::DayRow& r : rows) {
            if (r.date <= keys[up_to]) held.push_back(r);
        }
        if (c.newest_first) std::reverse(rows.begin(), rows.end());
        auto user = folder.open(db::Database::user);
        user.exec("drop table if exists \"1101\"");
        rc_test::write_days(user, "1101", rows);
        ind::Bars day;
        ind::Chips chips;
        const int n = data::read_recompute_days(user, "1101", keys[up_to], c.limit, c.whole, day, chips,
                                                c.calendar == Calendar::none ? nullptr : &calendar);
        const int want = std::min(static_cast<int>(held.size()), c.limit);
        ASSERT_EQ(n, want);
        ASSERT_EQ(day.size(), want);
        ASSERT_EQ(static_cast<int>(chips.f_total.size()), want);
        for (int i = 0; i < want; ++i) {
            const rc_test::DayRow& r = held[held.size() - static_cast<std::size_t>(want - i)];
            const auto k = static_cast<std::size_t>(i);
            SCOPED_TRACE(r.date);
            EXPECT_EQ(day.date[k], common::date_number_from_key(r.date).value_or(0));
            EXPECT_EQ(day.high[k], static_cast<float>(r.h));
            EXPECT_EQ(day.low[k], static_cast<float>(r.l));
            EXPECT_EQ(day.close[k], static_cast<float>(r.c));
            const bool whole = want - i <= c.whole;
            auto is = [whole](double v) { return whole ? static_cast<float>(v) : 0.0f; };
            EXPECT_EQ(day.open[k], is(r.o));
            EXPECT_EQ(day.change[k], is(r.diff));
            EXPECT_EQ(day.volume[k], is(r.qty));
            EXPECT_EQ(chips.f_diff[k], is(r.f_diff));
            EXPECT_EQ(chips.ts_today_qty[k], is(r.ts));
            EXPECT_EQ(chips.f_total[k], is(r.f_total));
        }
    }
}

// Every column of every wisescan row, in key order.
std::vector<std::string> wisescan_dump() {
    std::vector<std::string> out;
    auto c = db::open_db(db::Database::comb);
    auto r = c.query("select * from wisescan order by stk_no, stk_date");
    while (r.next()) {
        std::string row;
        for (int i = 0; i < r.column_count(); ++i) row += r.column_name(i) + "=" + r.text(i) + "|";
        out.push_back(std::move(row));
    }
    return out;
}

// Zeroes the last leaf page of a table's rows in `file` (a table of more
// rows than one page holds: its root is an interior page), so that reading
// a row on it fails as a damaged database does. No connection may be open.
void damage_newest_rows(const std::filesystem::path& file, const std::string& table) {
    int64_t page_size = 0, root = 0;
    {
        auto c = db::Connection::open_file(file);
        c.exec("pragma wal_checkpoint(truncate)");
        page_size = c.scalar("pragma page_size")->as_integer();
        root = c.scalar("select rootpage from sqlite_master where name = ?", {table})->as_integer();
    }
    ASSERT_TRUE(db::close_connections_to(file));
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> page(static_cast<std::size_t>(page_size));
    f.seekg((root - 1) * page_size);
    f.read(page.data(), page_size);
    ASSERT_EQ(page[0], 0x05) << "the root of an interior table page";
    // The right-most child, after the page's type, free block, cell count,
    // content start and fragment bytes.
    int64_t leaf = 0;
    for (int i = 8; i < 12; ++i) leaf = leaf << 8 | static_cast<unsigned char>(page[i]);
    std::fill(page.begin(), page.end(), 0);
    f.seekp((leaf - 1) * page_size);
    f.write(page.data(), page_size);
    ASSERT_TRUE(f.good());
}

TEST_F(RecomputeRunTest, AShareWhoseNewestRowsCannotBeReadStoresWhatEachDayOnItsOwnStores) {
    add_stock("2330", 1, keys, 20);
    add_stock("1101", 2, keys, 20);
    const std::filesystem::path user = db::folders().native_data_file(db::file_name(db::Database::user));
    db::close_idle_connections();
    damage_newest_rows(user, "1101");
    const std::vector<std::string> range = newest(20);

    auto run_days = [&](const std::string& first, const std::string& last) {
        RecomputeRun run;
        run.threads = 1;
        const auto r = run.run(first, last, every_item());
        EXPECT_EQ(r.end, RecomputeEnd::finished) << r.error;
        return r.skipped;
    };
    int skipped = 0;
    for (const std::string& d : range) skipped += run_days(d, d);
    const auto apart = wisescan_dump();
    // The damaged page holds some of the range's newest rows of 1101, not all.
    ASSERT_GT(skipped, 0);
    ASSERT_LT(skipped, 20);
    folder.exec(db::Database::comb, "delete from wisescan");

    // Over the range, 1101's rows are read once for a block of days: the
    // read fails at the damaged rows; the days before them are stored as on
    // their own, the days from them on are skipped, none is cut from the
    // rows read before the failure.
    EXPECT_EQ(run_days(range.front(), range.back()), skipped);
    const auto range_rows = wisescan_dump();
    ASSERT_EQ(range_rows.size(), apart.size());
    for (std::size_t i = 0; i < apart.size(); ++i) EXPECT_EQ(range_rows[i], apart[i]);
}

TEST(RecomputeRunThreads, ThreadedAndSlidingRunsStoreWhatEachDayOnItsOwnStores) {
    test_support::TempDir dir;
    sample::Options o;
    o.stocks = 12;
    o.years = 2;
    o.quiet = true;
    sample::build_data_folder(dir.path(), o);
    const db::DataFolders saved = db::folders();
    db::folders().set_root("C:\\", dir.path());
    const std::filesystem::path comb = db::folders().native_data_file("comb.fan");
    const std::filesystem::path start = dir.path() / "comb.start";

    std::vector<std::string> days;
    {
        auto user = db::open_db(db::Database::user);
        auto r = user.query("select stk_date from \"2330\" order by stk_date desc limit 25");
        while (r.next()) days.insert(days.begin(), r.text(0));
    }
    ASSERT_EQ(days.size(), 25u);  // more than one block of days
    ASSERT_TRUE(db::close_connections_to(comb));
    std::filesystem::copy_file(comb, start);

    // Every item, and a parameter changed by the dialog part way through:
    // after the 40th share of the range.
    auto run_with = [&](int threads, bool day_by_day) {
        EXPECT_TRUE(db::close_connections_to(comb));
        db::close_idle_connections();  // each run opens its threads' connections itself
        std::filesystem::copy_file(start, comb, std::filesystem::copy_options::overwrite_existing);
        int shares = 0, stored = 0;
        auto run_days = [&](const std::string& first, const std::string& last) {
            RecomputeRun run;
            run.threads = threads;
            run.on_progress = [&](int, int) { ++shares; };
            run.read_options = [&] {
                ind::RcOptions opt = every_item();
                if (shares >= 40) opt[RcItemId::rsi].boxes[0] = "9";
                return opt;
            };
            const auto r = run.run(first, last);
            EXPECT_EQ(r.end, RecomputeEnd::finished) << r.error;
            stored += r.stored;
        };
        if (day_by_day) {
            for (const std::string& d : days) run_days(d, d);
        } else {
            run_days(days.front(), days.back());
        }
        EXPECT_GT(stored, 200);
        return std::make_pair(stored, wisescan_dump());
    };
    // Each day read on its own on one thread; then the range sliding over its
    // days, on one thread and on four, and each day on its own on four (the
    // run's thread computes shares beside the workers).
    const auto apart = run_with(1, true);
    for (auto [threads, day_by_day] : {std::pair{1, false}, {4, false}, {4, true}}) {
        SCOPED_TRACE(testing::Message() << threads << (day_by_day ? " threads, day by day" : " threads, range"));
        const auto run = run_with(threads, day_by_day);
        EXPECT_EQ(run.first, apart.first);
        ASSERT_EQ(run.second.size(), apart.second.size());
        for (std::size_t i = 0; i < apart.second.size(); ++i) EXPECT_EQ(run.second[i], apart.second[i]);
    }

    db::close_idle_connections();
    db::folders() = saved;
}

}  // namespace
