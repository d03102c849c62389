// The sample data folder builder: exchange price rules, the invariants of the
// generated market, the settings files, determinism and the refusal to touch
// an existing data folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "sample_data/builder.h"
#include "sample_data/intraday_site.h"
#include "sample_data/options.h"
#include "sample_data/prices.h"
#include "sample_data/universe.h"
#include "sample_data/writers.h"
#include "settings_files/indicator_files.h"
#include "settings_files/tec_set.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using db::Database;

namespace {

sample::Options tiny_options() {
    sample::Options o;
    o.seed = 7;
    o.stocks = 6;
    o.days = 45;
    o.minute_days = 2;
    o.tick_days = 2;
    o.broker_days = 3;
    o.derivative_days = 2;
    o.byprice_days = 3;
    return o;
}

db::Connection open(const fs::path& data, Database d) {
    return db::Connection::open_file(data / std::string(db::file_name(d)));
}

// Every row of every table of every database, as text, in table-name order.
std::string dump_databases(const fs::path& data) {
    std::string out;
    for (Database d : db::all_databases) {
        auto c = open(data, d);
        std::vector<std::string> tables;
        auto names = c.query("select name from sqlite_master where type = 'table' order by name");
        while (names.next()) tables.push_back(names.text(0));
        names.close();
        for (const auto& t : tables) {
            out += "#" + t + "\n";
            auto rows = c.query("select * from " + db::quote_name(t));
            while (rows.next()) {
                for (int i = 0; i < rows.column_count(); ++i) out += rows.text(i) + "|";
                out += "\n";
            }
        }
    }
    return out;
}

std::map<std::string, std::string> file_bytes(const fs::path& data) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        if (e.is_regular_file() && e.path().extension() != ".fan") {
            out[fs::relative(e.path(), data).string()] = common::read_file_bytes(e.path().string());
        }
    }
    return out;
}

// One tiny folder shared by the tests that only read it.
class SampleFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test_support::TempDir;
        report_ = new sample::BuildReport(sample::build_data_folder(dir_->path(), tiny_options()));
    }
    static void TearDownTestSuite() {
        delete report_;
        delete dir_;
    }
    static fs::path data() { return report_->data_dir; }

    static test_support::TempDir* dir_;
    static sample::BuildReport* report_;
};

test_support::TempDir* SampleFolder::dir_ = nullptr;
sample::BuildReport* SampleFolder::report_ = nullptr;

}  // namespace

TEST(SamplePrices, TicksAndLimitsFollowThePriceBands) {
    struct Case {
        double ref;
        double up;
        double down;
    };
    const Case cases[] = {
        {9.99, 10.95, 9.00},                             // the upper limit lies in the 0.05 band
        {10.00, 11.00, 9.00},                            // the lower limit lies in the 0.01 band
        {46.00, 50.60, 41.40},                           // upper limit in the 0.1 band
        {48.00, 52.80, 43.20},   {91.00, 100.0, 81.90},  // 100.1 rounds down to 100.0 (0.5 band)
        {455.0, 500.0, 409.5},                           // 500.5 rounds down to 500 (tick 1)
        {950.0, 1045.0, 855.0},                          // tick 5 above 1000
        {1000.0, 1100.0, 900.0}, {3.33, 3.66, 3.00},     // 2.997 rounds up to 3.00
    };
    for (const Case& c : cases) {
        const auto ref = static_cast<sample::Cents>(std::llround(c.ref * 100));
        EXPECT_EQ(sample::limit_up(ref), std::llround(c.up * 100)) << c.ref;
        EXPECT_EQ(sample::limit_down(ref), std::llround(c.down * 100)) << c.ref;
    }
    EXPECT_TRUE(sample::is_valid_price(4995));   // 49.95
    EXPECT_FALSE(sample::is_valid_price(4997));  // 49.97 is off the 0.05 grid
    EXPECT_TRUE(sample::is_valid_price(5010));   // 50.1
    EXPECT_FALSE(sample::is_valid_price(5015));
    EXPECT_EQ(sample::nearest_price(4998.0), 5000);  // rounds up into the next band
    EXPECT_EQ(sample::ceil_price(99999), 100000);
}

TEST_F(SampleFolder, EveryTableOfTheSchemaIsPresentAndFilled) {
    EXPECT_TRUE(report_->missing.empty()) << "written but not in the schema: " << *report_->missing.begin();
    for (Database d : db::all_databases) {
        ASSERT_TRUE(fs::exists(data() / std::string(db::file_name(d))));
        auto c = open(data(), d);
        for (const auto& t : db::tables_of(d)) {
            EXPECT_TRUE(c.table_exists(t.name)) << db::file_name(d) << " " << t.name;
        }
    }
    // Every table that has a meaning for the windows has rows (the reports'
    // scratch table and the trade book's rebuild copies start empty).
    const std::map<Database, std::vector<std::string>> filled = {
        {Database::comb,
         {"alldata",    "stkname", "wise",         "pres",      "tec",       "wisescan",     "profile",
          "report1",    "report2", "report3",      "report4",   "div",       "mhold",        "stkmeet",
          "msale",      "daily2",  "daily3",       "day_class", "otc_class", "day_consign",  "otc_consign",
          "day_option", "day_fex", "hist_compare", "sugest",    "cut_line",  "bali",         "kstylus",
          "bol",        "signal",  "board",        "dload",     "url",       "trade_detail", "trade1"}},
        {Database::user, {"stkname", "concept", "class_def", "cept_arg"}},
        {Database::mio, {"mname", "mdiff", "mio10buy", "stkname"}},
        {Database::temp, {"ans"}},
    };
    for (const auto& [d, tables] : filled) {
        auto c = open(data(), d);
        for (const auto& t : tables) {
            EXPECT_GT(c.scalar("select count(*) from " + db::quote_name(t))->as_integer(), 0)
                << db::file_name(d) << " " << t;
        }
    }
    // The per-code tables of every share, the indices and the future.
    auto comb = open(data(), Database::comb);
    auto names = comb.query("select stk_no, market from stkname");
    int shares = 0;
    while (names.next()) {
        const std::string code = names.text(0);
        EXPECT_TRUE(open(data(), Database::user).table_exists(code)) << code;
        if (names.integer(1) > 0) {
            ++shares;
            EXPECT_TRUE(open(data(), Database::minuate).table_exists(code)) << code;
            EXPECT_TRUE(open(data(), Database::detail).table_exists(code)) << code;
            EXPECT_TRUE(open(data(), Database::mio).table_exists(code)) << code;
            EXPECT_TRUE(open(data(), Database::byprice).table_exists(db::prc_table_name(code))) << code;
        }
    }
    EXPECT_EQ(shares, 6);
    EXPECT_TRUE(open(data(), Database::user).table_exists("000"));
    EXPECT_TRUE(open(data(), Database::detail).table_exists("222"));
    // The calendar share and the latest day.
    EXPECT_EQ(comb.scalar("select max(stk_date) from alldata where stk_no = '2330'")->as_text(), "B40627");
}

// Checks every daily bar of a folder: on the tick of its band, inside the
// day's limits, high and low around open and close, the limit state as the
// close and the extremes give it; counts them in n.
namespace {
// A share's tick in cents, by the band its price lies in (stated apart from
// the builder's own).
sample::Cents share_tick(sample::Cents p) {
    return p < 1000 ? 1 : p < 5000 ? 5 : p < 10000 ? 10 : p < 50000 ? 50 : p < 100000 ? 100 : 500;
}

void check_daily_bars(db::Connection& c, int& n) {
    n = 0;
    auto rows = c.query("select stk_no, stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_ud, stk_qty from alldata");
    while (rows.next()) {
        ++n;
        const std::string where = rows.text(0) + " " + rows.text(1);
        auto cents = [&](int i) { return static_cast<sample::Cents>(std::llround(rows.real(i) * 100)); };
        const sample::Cents o = cents(2), h = cents(3), l = cents(4), cl = cents(5);
        const sample::Cents ref = cl - static_cast<sample::Cents>(std::llround(rows.real(6) * 100));
        // Independent statement of the rule: 10 % either way, then onto the band's tick.
        const auto tick = share_tick;
        sample::Cents up = ref * 110 / 100;
        up -= up % tick(up);
        sample::Cents down = (ref * 90 + 99) / 100;
        while (down % tick(down) != 0) ++down;
        for (sample::Cents p : {o, h, l, cl}) {
            ASSERT_EQ(p % tick(p), 0) << where << " price " << p;
            ASSERT_LE(p, up) << where;
            ASSERT_GE(p, down) << where;
        }
        ASSERT_GE(h, std::max(o, cl)) << where;
        ASSERT_LE(l, std::min(o, cl)) << where;
        ASSERT_GT(rows.real(8), 0) << where;
        const std::string ud = rows.text(7);
        if (cl == up) EXPECT_EQ(ud, "4") << where;
        else if (cl == down) EXPECT_EQ(ud, "5") << where;
        else if (h == up) EXPECT_EQ(ud, "1") << where;
        else if (l == down) EXPECT_EQ(ud, "2") << where;
        else EXPECT_EQ(ud, "") << where;
    }
}
}  // namespace

TEST_F(SampleFolder, DailyBarsStayOnTicksAndInsideTheLimits) {
    auto c = open(data(), Database::comb);
    int n = 0, ex_rights = 0;
    check_daily_bars(c, n);
    EXPECT_EQ(n, 6 * 45);
    // The day series of a share is the same market as alldata.
    auto u = open(data(), Database::user);
    auto a = c.query("select stk_date, stk_c, stk_qty from alldata where stk_no = '2317' order by stk_date");
    auto d = u.query("select stk_date, stk_c, stk_qty, stk_mark from \"2317\" order by stk_date");
    while (a.next()) {
        ASSERT_TRUE(d.next());
        EXPECT_EQ(a.text(0), d.text(0));
        EXPECT_DOUBLE_EQ(a.real(1), d.real(1));
        EXPECT_DOUBLE_EQ(a.real(2), d.real(2));
        ex_rights += d.text(3) == "X";
    }
    EXPECT_FALSE(d.next());
    (void)ex_rights;
}

namespace {

// The prices of a folder's tables that lie off their tick: how many were
// read, how many are off, the first few of them.
struct OffTick {
    long read = 0, off = 0;
    std::string first;

    void check(const std::string& where, double price, double tick) {
        ++read;
        const double ticks = price / tick;
        if (std::fabs(ticks - std::round(ticks)) < 1e-6) return;
        if (++off <= 5) {
            std::ostringstream o;
            o << std::setprecision(10) << where << " " << price << " (tick " << tick << ")\n";
            first += o.str();
        }
    }
};

// The columns of every row of a table, each against the tick that `tick`
// gives for the row and the price.
template <class Tick>
void check_prices(db::Connection& c, const std::string& table, const std::vector<std::string>& columns, Tick tick,
                  OffTick& out) {
    auto rows = c.query("select * from " + db::quote_name(table));
    while (rows.next()) {
        for (const std::string& col : columns) {
            const double p = rows.real(col);
            out.check(table + "." + col, p, tick(rows, p));
        }
    }
}

// The tables of a database named by a code (the per-code tables), with the
// code they are named by.
std::vector<std::string> code_tables(db::Connection& c) {
    std::vector<std::string> out;
    auto names = c.query("select name from sqlite_master where type = 'table' order by name");
    while (names.next()) {
        const std::string t = names.text(0);
        if (!t.empty() && std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            out.push_back(t);
    }
    return out;
}

}  // namespace

// Every price the sample stores lies on the tick its market trades in:
// shares on the band of their price, the index future and its contracts on
// whole points, the indices in cents, the futures of day_fex on their
// product's step, index options on the band of their premium and share
// options in cents.
TEST_F(SampleFolder, EveryStoredPriceLiesOnItsTick) {
    const auto share = [](db::Rows&, double p) { return static_cast<double>(share_tick(std::llround(p * 100))) / 100; };
    std::set<std::string> shares;
    {
        auto names = open(data(), Database::comb).query("select stk_no from stkname where market > 0");
        while (names.next()) shares.insert(names.text(0));
    }
    ASSERT_EQ(shares.size(), 6u);
    // A per-code table's tick: "222" and the contracts "2MM" trade in points.
    const auto of_code = [&](const std::string& code) {
        return [&shares, code](db::Rows&, double p) {
            if (shares.count(code)) return static_cast<double>(share_tick(std::llround(p * 100))) / 100;
            return code.size() == 3 && code[0] == '2' ? 1.0 : 0.01;
        };
    };
    const std::vector<std::string> bar = {"stk_o", "stk_h", "stk_l", "stk_c"};
    std::map<std::string, OffTick> found;  // by what was read
    for (Database d : {Database::user, Database::minuate, Database::detail}) {
        auto c = open(data(), d);
        const auto columns = d == Database::detail ? std::vector<std::string>{"ok_price", "con_buy", "con_sale"} : bar;
        for (const std::string& code : code_tables(c))
            check_prices(c, code, columns, of_code(code), found[std::string(db::file_name(d)) + " per code"]);
    }
    {
        auto c = open(data(), Database::byprice);
        auto names = c.query("select name from sqlite_master where type = 'table'");
        while (names.next()) check_prices(c, names.text(0), {"price"}, share, found["byprice.fan"]);
    }
    auto comb = open(data(), Database::comb);
    check_prices(comb, "alldata", bar, share, found["alldata"]);
    check_prices(comb, "pres", {"price"}, share, found["pres"]);
    check_prices(comb, "trade_detail", {"price"}, share, found["trade_detail"]);
    check_prices(comb, "trade1", {"cls_price"}, share, found["trade1"]);
    {
        auto mio = open(data(), Database::mio);
        check_prices(mio, "mio10buy", {"stk_c"}, share, found["mio10buy"]);
    }
    for (const char* table : {"day_class", "otc_class"}) {
        std::vector<std::string> indices;
        for (const auto& col : db::find_table(Database::comb, table)->columns)
            if (col.name.rfind("cls_", 0) == 0) indices.push_back(col.name);
        check_prices(
            comb, table, indices, [](db::Rows&, double) { return 0.01; }, found[table]);
    }
    const std::map<std::string, double> fex_steps = {{"TX", 1},   {"MTX", 1},    {"TE", 0.05},
                                                     {"TF", 0.2}, {"T5F", 0.05}, {"GB", 0.005}};
    check_prices(
        comb, "day_fex", {"fex_o", "fex_h", "fex_l", "fex_c", "cls_price"},
        [&](db::Rows& r, double) { return fex_steps.at(r.text("fex_kind")); }, found["day_fex"]);
    check_prices(
        comb, "day_option", {"opt_o", "opt_h", "opt_l", "opt_c", "cls_price"},
        [](db::Rows& r, double p) {
            return r.text("opt_kind") != "TXO" ? 0.01 : p < 10 ? 0.1 : p < 50 ? 0.5 : 1;
        },
        found["day_option"]);
    check_prices(
        comb, "day_option", {"arv_price"}, [](db::Rows& r, double) { return r.text("opt_kind") == "TXO" ? 100 : 0.01; },
        found["day_option strikes"]);
    for (const auto& [what, f] : found) {
        EXPECT_GT(f.read, 0) << what;
        EXPECT_EQ(f.off, 0) << what << ": " << f.off << " of " << f.read << " prices off their tick, first\n"
                            << f.first;
    }
}

TEST_F(SampleFolder, DivergenceMarksAreWrittenInTheLettersTheSummaryReads) {
    auto c = open(data(), Database::comb);
    // Five-letter qp_mark and bias, one letter in every other mark column,
    // the strength letter between "A" and "W" with digits 0 to 2 only.
    EXPECT_EQ(c.scalar("select count(*) from bali where length(qp_mark) <> 5 or length(bias) <> 5 or "
                       "length(pt_mark || av_mark || baln || bol || ma || buy || ip_inout || h2_mark) <> 8")
                  ->as_integer(),
              0);
    auto letters = c.query("select distinct substr(qp_mark, 5, 1) from bali");
    std::set<std::string> seen;
    while (letters.next()) {
        const std::string l = letters.text(0);
        ASSERT_EQ(l.size(), 1u);
        const int n = l[0] - 'A';
        EXPECT_TRUE(n >= 0 && n / 10 <= 2 && n % 10 <= 2) << l;
        seen.insert(l);
    }
    EXPECT_GT(seen.size(), 1u) << "some divergences on some day";
    EXPECT_GT(c.scalar("select count(*) from bali where ip_inout in ('T', 'B', 'R', 'G')")->as_integer(), 0);
}

// The index future's contracts read the same in the futures table (day_fex,
// "TX", and its mini "MTX") and in their day tables ("2MM"); the near month
// is "222".
TEST_F(SampleFolder, TheFuturesTableAndTheContractTablesGiveTheSameContractDays) {
    auto comb = open(data(), Database::comb);
    auto user = open(data(), Database::user);
    const auto row_text = [](db::Rows& r, std::initializer_list<const char*> columns) {
        std::string out;
        for (const char* c : columns) out += r.text(c) + "|";
        return out;
    };
    std::map<std::string, std::string> near_by_day;  // day -> the nearest month's row
    int rows = 0;
    auto fex = comb.query("select * from day_fex where fex_kind = 'TX' order by stk_date, fex_ym");
    while (fex.next()) {
        ++rows;
        const std::string day = fex.text("stk_date"), ym = fex.text("fex_ym");
        const std::string code = "2" + ym.substr(4, 2);
        ASSERT_TRUE(user.table_exists(code)) << code;
        auto k = user.query("select * from " + db::quote_name(code) + " where stk_date = ?", {day});
        ASSERT_TRUE(k.next()) << code << " " << day;
        EXPECT_EQ(row_text(fex, {"fex_o", "fex_h", "fex_l", "fex_c", "fex_diff", "fex_qty"}),
                  row_text(k, {"stk_o", "stk_h", "stk_l", "stk_c", "stk_diff", "stk_qty"}))
            << code << " " << day;
        near_by_day.try_emplace(day, row_text(k, {"stk_o", "stk_h", "stk_l", "stk_c", "stk_diff", "stk_qty"}));
    }
    EXPECT_EQ(rows, 2 * tiny_options().derivative_days);  // the near and the next month each day
    // The mini future trades at the same prices.
    auto mini = comb.query(
        "select t.stk_date, t.fex_ym, t.fex_c as tx, m.fex_c as mtx from day_fex t left join day_fex m on "
        "m.stk_date = t.stk_date and m.fex_ym = t.fex_ym and m.fex_kind = 'MTX' where t.fex_kind = 'TX'");
    while (mini.next()) EXPECT_EQ(mini.text("mtx"), mini.text("tx")) << mini.text("stk_date") << mini.text("fex_ym");
    for (const auto& [day, near] : near_by_day) {
        auto f = user.query("select * from \"222\" where stk_date = ?", {day});
        ASSERT_TRUE(f.next()) << day;
        EXPECT_EQ(row_text(f, {"stk_o", "stk_h", "stk_l", "stk_c", "stk_diff", "stk_qty"}), near) << day;
    }
}

TEST_F(SampleFolder, MinuteBarsAndTradesAddUpToTheirDay) {
    auto comb = open(data(), Database::comb);
    auto mins = open(data(), Database::minuate);
    auto ticks = open(data(), Database::detail);
    const std::vector<std::string> days = [&] {
        std::vector<std::string> v;
        auto r = comb.query("select distinct stk_date from alldata order by stk_date desc limit 2");
        while (r.next()) v.push_back(r.text(0));
        return v;
    }();
    ASSERT_EQ(days.size(), 2u);
    for (const std::string code : {"2330", "2317", "1101", "2882", "5347", "2603"}) {
        for (const auto& day : days) {
            const std::string where = code + " " + day;
            auto bar =
                comb.query("select stk_o, stk_h, stk_l, stk_c, stk_qty from alldata where stk_no = ? and stk_date = ?",
                           {code, day});
            ASSERT_TRUE(bar.next()) << where;
            const double o = bar.real(0), h = bar.real(1), l = bar.real(2), cl = bar.real(3), qty = bar.real(4);

            auto s = mins.query("select stk_hhmm, stk_o, stk_h, stk_l, stk_c, qty from " + db::quote_name(code) +
                                    " where stk_date = ? order by stk_hhmm",
                                {day});
            int slots = 0;
            double hi = -1, lo = 1e18, sum = 0, first_open = 0, last_close = 0;
            std::string first_hhmm, last_hhmm;
            while (s.next()) {
                if (slots++ == 0) {
                    first_open = s.real(1);
                    first_hhmm = s.text(0);
                }
                last_close = s.real(4);
                last_hhmm = s.text(0);
                hi = std::max(hi, s.real(2));
                lo = std::min(lo, s.real(3));
                sum += s.real(5);
                ASSERT_GE(s.real(2), std::max(s.real(1), s.real(4))) << where << " " << s.text(0);
                ASSERT_LE(s.real(3), std::min(s.real(1), s.real(4))) << where << " " << s.text(0);
            }
            EXPECT_EQ(slots, 54) << where;
            EXPECT_EQ(first_hhmm, "0900");
            EXPECT_EQ(last_hhmm, "1325");
            EXPECT_DOUBLE_EQ(first_open, o) << where;
            EXPECT_DOUBLE_EQ(last_close, cl) << where;
            EXPECT_DOUBLE_EQ(hi, h) << where;
            EXPECT_DOUBLE_EQ(lo, l) << where;
            EXPECT_DOUBLE_EQ(sum, qty) << where;

            auto t = ticks.query("select stk_time, ok_price, qty, bs, con_buy, con_sale from " + db::quote_name(code) +
                                     " where stk_date = ? order by stk_time",
                                 {day});
            double tsum = 0, first = -1, last = -1;
            std::string last_time;
            while (t.next()) {
                if (first < 0) first = t.real(1);
                last = t.real(1);
                last_time = t.text(0);
                tsum += t.real(2);
                ASSERT_GE(t.real(1), l) << where;
                ASSERT_LE(t.real(1), h) << where;
                ASSERT_LE(t.real(4), t.real(1)) << where;  // bid at or below the trade
                ASSERT_GE(t.real(5), t.real(1)) << where;  // ask at or above
            }
            EXPECT_DOUBLE_EQ(tsum, qty) << where;
            EXPECT_DOUBLE_EQ(first, o) << where;
            EXPECT_DOUBLE_EQ(last, cl) << where;
            EXPECT_EQ(last_time, "133000") << where;
        }
    }
}

TEST_F(SampleFolder, SettingsFilesReadBackAsTheStartUpAndTheChartReadThem) {
    auto records = [&](const char* name) {
        common::RecordReader r = common::RecordReader::from_file((data() / name).string());
        std::vector<std::string> v;
        while (!r.at_end()) v.push_back(r.read_text());
        return v;
    };
    EXPECT_EQ(records("autodl.inf"), (std::vector<std::string>{"0", "30"}));
    EXPECT_EQ(records("anno.inf"), (std::vector<std::string>{"ON"}));
    const auto desk = records("repdesk.inf");
    ASSERT_EQ(desk.size(), 4u);
    EXPECT_EQ(desk[0], "1");
    EXPECT_EQ(records("pan_info.txt"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(records("main.inf"), (std::vector<std::string>{"1", "0.8", "0.7", "0.6", "0.5"}));
    EXPECT_EQ(records("intable.fng").size(), 49u);
    EXPECT_EQ(records("now.ifo").size(), 243u);
    EXPECT_EQ(records("default.ifo"), records("now.ifo"));
    EXPECT_EQ(records("ma.inf").size(), 29u);
    EXPECT_EQ(records("gold.inf").front(), "1");
    EXPECT_FALSE(common::read_text_file((data() / "anno.txt").string()).empty());
    // Every indicator the sub-panes list is in the catalogue.
    auto c = open(data(), Database::comb);
    for (const auto& name : records("tec_1.inf")) {
        EXPECT_TRUE(c.scalar("select tec_no from tec where tec_name = ?", {name}).has_value()) << name;
    }
    for (const char* lamp : {"icon/lamp00.bmp", "icon/lamp71.bmp", "wallpaper/desk01.bmp"}) {
        EXPECT_EQ(common::read_file_bytes((data() / lamp).string()).substr(0, 2), "BM") << lamp;
    }
    EXPECT_TRUE(fs::is_directory(data() / "cut"));
    EXPECT_TRUE(fs::is_directory(data() / "prg"));
    // The monitor's digit table: 80 different printable characters, no blank.
    const std::string digits = common::read_file_bytes((data() / "feed_digits.inf").string());
    const std::string line = digits.substr(0, digits.find("\r\n"));
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(std::set<char>(line.begin(), line.end()).size(), 80u);
    for (const char ch : line) EXPECT_TRUE(ch > ' ' && ch < 0x7F) << int(ch);
}

// The chart reads every indicator settings file at each drawing and the
// settings dialog's 回復初始設定 loads the factory set Default.tec0: each is
// there with the values the dialog reads back.
TEST_F(SampleFolder, EveryIndicatorSettingsFileAndTheFactorySetAreWritten) {
    for (const settings_files::SettingsFile& f : settings_files::settings_files()) {
        settings_files::Problems problems;
        settings_files::SettingsValues v = settings_files::built_in_values();
        ASSERT_TRUE(fs::exists(data() / f.name)) << f.name;
        settings_files::load_settings_file(f, data() / f.name, v, problems);
        EXPECT_TRUE(problems.empty()) << f.name << ": " << (problems.empty() ? "" : problems.front());
    }
    common::RecordReader ao = common::RecordReader::from_file((data() / "ao.inf").string());
    EXPECT_EQ(ao.read_text(), "5");
    EXPECT_EQ(ao.read_text(), "34");

    settings_files::SettingsValues folder = settings_files::built_in_values();
    settings_files::Problems problems;
    for (const std::string& name : settings_files::settings_load_order())
        if (const settings_files::SettingsFile* f = settings_files::find_settings_file(name))
            settings_files::load_settings_file(*f, data() / name, folder, problems);
    folder.tec_list = settings_files::read_tec_list(data() / "tec_1.inf", problems);
    // Loaded over the folder's own values, the set changes none of them.
    const settings_files::SettingsValues factory = settings_files::read_tec_set(data() / "Default.tec0", folder);
    EXPECT_EQ(factory.controls, folder.controls);
    EXPECT_EQ(factory.tec_list, folder.tec_list);
    EXPECT_FALSE(factory.tec_list.empty());
}

// The newest days carry one index and order-book row a minute from 09:00 to
// 13:30; the traded value runs up to the day's total in millions of NT$.
TEST_F(SampleFolder, IntradayMarketRowsComeOneAMinute) {
    auto c = open(data(), Database::comb);
    const std::string last = c.scalar("select max(stk_date) from daily2")->as_text();
    const std::string first = c.scalar("select min(stk_date) from daily2")->as_text();
    for (const char* table : {"day_class", "otc_class", "day_consign", "otc_consign"}) {
        auto r =
            c.query(std::string("select stk_hhmm from ") + table + " where stk_date = ? order by stk_hhmm", {last});
        int minute = 0;
        while (r.next()) {
            char hhmm[24];
            std::snprintf(hhmm, sizeof hhmm, "%02d%02d", 9 + minute / 60, minute % 60);
            ASSERT_EQ(r.text(0), hhmm) << table;
            ++minute;
        }
        EXPECT_EQ(minute, 271) << table;
        // An older day keeps its closing row only.
        EXPECT_EQ(c.scalar(std::string("select group_concat(stk_hhmm) from ") + table + " where stk_date = ?", {first})
                      ->as_text(),
                  "1330")
            << table;
    }
    for (const auto& [consign, daily] : {std::pair{"day_consign", "daily2"}, std::pair{"otc_consign", "daily3"}}) {
        auto r = c.query(std::string("select ok_amt, con_buy_num, con_sale_num from ") + consign +
                             " where stk_date = ? order by stk_hhmm",
                         {last});
        double before = 0, amt = 0;
        while (r.next()) {
            amt = r.real(0);
            EXPECT_GE(amt, before) << consign;
            EXPECT_GT(r.real(1), 0) << consign;
            EXPECT_GT(r.real(2), 0) << consign;
            before = amt;
        }
        const double total =
            c.scalar(std::string("select ms_amt from ") + daily + " where stk_date = ?", {last})->as_real();
        EXPECT_EQ(amt, std::round(total / 1e6)) << consign;
    }
}

// The limit lists and the marks lists have rows: limit closes of each kind on
// the newest day, the system-list marks, the foreign-investor absolute marks, a band of
// system 4, the KD marks by the recomputation's rule and a recent filing.
TEST_F(SampleFolder, LimitClosesAndTheListedMarksArePresent) {
    auto c = open(data(), Database::comb);
    const std::string last = c.scalar("select max(stk_date) from alldata")->as_text();
    // Each kind on a listed share, the market the opened-limit list opens on.
    for (const char* ud : {"4", "5", "1", "2"})
        EXPECT_EQ(c.scalar("select count(*) from alldata a join stkname n on n.stk_no = a.stk_no "
                           "where a.stk_date = ? and a.stk_ud = ? and n.market = 1",
                           {last, ud})
                      ->as_integer(),
                  1)
            << ud;
    EXPECT_GT(c.scalar("select count(*) from bali where t4_mark = 'Y'")->as_integer(), 0);
    EXPECT_GT(c.scalar("select count(*) from wisescan where abs_f = 'B'")->as_integer(), 0);
    EXPECT_GT(c.scalar("select count(*) from wisescan where abs_f = 'S'")->as_integer(), 0);
    auto bands = c.query("select t4_mark2 from bali where t4_mark2 <> '00000000000000'");
    int band_count = 0;
    while (bands.next()) {
        const std::string band = bands.text(0);
        ASSERT_EQ(band.size(), 14u) << band;
        EXPECT_GE(std::stod(band.substr(0, 7)), std::stod(band.substr(7))) << band;
        ++band_count;
    }
    EXPECT_GT(band_count, 0);

    auto kd = c.query(
        "select w.stk_no, w.stk_date, w.k, w.d, w.kd_mark, "
        "(select p.k from wisescan p where p.stk_no = w.stk_no and p.stk_date < w.stk_date "
        "order by p.stk_date desc limit 1), "
        "(select p.d from wisescan p where p.stk_no = w.stk_no and p.stk_date < w.stk_date "
        "order by p.stk_date desc limit 1) from wisescan w where w.kd_mark <> ''");
    std::set<std::string> marks;
    while (kd.next()) {
        const double k = kd.real(2), d = kd.real(3), k1 = kd.real(5), d1 = kd.real(6);
        const std::string mark = kd.text(4), where = kd.text(0) + " " + kd.text(1) + " " + mark;
        marks.insert(mark);
        const bool closing = std::fabs(k - d) <= 5 && std::fabs(k - d) < std::fabs(k1 - d1);
        if (mark == "T") {
            EXPECT_TRUE(k >= 78 && k < d && closing) << where;
        } else if (mark == "B") {
            EXPECT_TRUE(k <= 25 && k > d && closing) << where;
        } else {
            EXPECT_TRUE(mark == "H" ? k >= 78 : mark == "L" && k <= 25) << where;
        }
    }
    EXPECT_TRUE(marks.count("H") && marks.count("L")) << marks.size();

    // The transfer list of the newest 20 trading days has a filing.
    const std::string window = c.scalar(
                                    "select min(stk_date) from (select distinct stk_date from alldata "
                                    "order by stk_date desc limit 20)")
                                   ->as_text();
    EXPECT_GT(c.scalar("select count(*) from msale where sale_date >= ?", {window})->as_integer(), 0);
}

// The balance sheets add up in both layouts: the items to their totals, the
// equity to capital, surplus, retained earnings and other items, and the net
// value per share to the equity over the shares (capital at NT$10 par).
TEST_F(SampleFolder, BalanceSheetsAddUp) {
    auto c = open(data(), Database::comb);
    auto r = c.query("select * from report2");
    int rows = 0;
    while (r.next()) {
        auto f = [&](int k) { return r.real(r.column("fld_" + std::to_string(k))); };
        const bool fin = r.text("bank") == "Y";
        const int assets = fin ? 18 : 13, first_liability = fin ? 8 : 6, capital = fin ? 14 : 9;
        const std::string where = r.text("stk_no") + " " + r.text("rep_ys");
        double sum = 0;
        for (int k = 1; k < first_liability; ++k) {
            EXPECT_GT(f(k), 0) << where << " " << k;
            EXPECT_LE(f(k), f(assets)) << where << " " << k;
            sum += f(k);
        }
        EXPECT_DOUBLE_EQ(sum, f(assets)) << where;
        sum = 0;
        for (int k = first_liability; k < capital; ++k) sum += f(k);
        EXPECT_DOUBLE_EQ(sum, f(assets + 1)) << where;
        EXPECT_DOUBLE_EQ(f(capital) + f(capital + 1) + f(capital + 2) + f(capital + 3), f(assets + 2)) << where;
        EXPECT_DOUBLE_EQ(f(assets), f(assets + 1) + f(assets + 2)) << where;
        EXPECT_GT(f(assets + 3), 0) << where;
        EXPECT_NEAR(f(assets + 3), f(assets + 2) / (f(capital) / 10), 0.006) << where;
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

// A scan on a new folder has a universe without a quote server: the first
// stock list holds the sample's shares, dated the day the folder was built.
TEST_F(SampleFolder, TheScanUniverseListsAreWrittenAndDatedToday) {
    const auto first = common::read_stock_list((data() / "stk1000.inf").string());
    ASSERT_EQ(first.size(), 6u);
    auto user = open(data(), Database::user);
    for (const std::string& code : first) EXPECT_TRUE(user.table_exists(code)) << code;
    EXPECT_TRUE(common::read_stock_list((data() / "stk2000.inf").string()).empty());
    auto c = open(data(), Database::comb);
    EXPECT_EQ(c.scalar("select url from url where site_no = 'stk1000'")->as_text(), sample::build_day_text());
}

namespace {

// Contrast of two colours (red + 256 green + 65536 blue) as screens show
// them: 1 for the same colour, 21 for black on white.
double contrast(long a, long b) {
    const auto luminance = [](long c) {
        double l = 0;
        const double weight[] = {0.2126, 0.7152, 0.0722};
        for (int k = 0; k < 3; ++k) {
            const double v = ((c >> (8 * k)) & 0xFF) / 255.0;
            l += weight[k] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace

TEST_F(SampleFolder, EveryChartLabelReadsOnItsDeskColour) {
    common::RecordReader r = common::RecordReader::from_file((data() / "intable.fng").string());
    std::vector<std::string> item{""};  // items from 1
    while (!r.at_end()) item.push_back(r.read_text());
    const auto colour = [&](int k) { return std::stol(item.at(static_cast<std::size_t>(k))); };
    constexpr long kTurnLabels = 224 + 256 * 224 + 65536 * 224;  // 短線 / 中線 / 長線
    constexpr long kFundamentals = 96 + 256 * 96 + 65536 * 96;   // 個股股本 ... 外資持股
    // ma.inf: "y", then on, period and colour of each line; MA5 first.
    common::RecordReader m = common::RecordReader::from_file((data() / "ma.inf").string());
    std::vector<std::string> ma{""};
    while (!m.at_end()) ma.push_back(m.read_text());
    ASSERT_EQ(ma.at(3), "5");
    const long ma5 = std::stol(ma.at(4));
    // Every line shown prints its legend on the right panel and runs on the main pane.
    int shown = 0;
    for (std::size_t k = 2; k + 2 < ma.size() && k <= 20; k += 3) {
        if (ma.at(k) != "1") continue;
        ++shown;
        const long line = std::stol(ma.at(k + 2));
        EXPECT_GE(contrast(line, colour(34)), 3.0) << "MA" << ma.at(k + 1) << " legend";
        EXPECT_GE(contrast(line, colour(18)), 3.0) << "MA" << ma.at(k + 1) << " line";
    }
    EXPECT_EQ(shown, 4);
    struct Pair {
        const char* what;
        long text, back;
    } pairs[] = {
        {"turning-point labels", kTurnLabels, colour(7)},
        {"indicator titles", colour(10), colour(7)},
        {"reference values", colour(8), colour(7)},
        {"price axis values", colour(4), colour(3)},
        {"high mark", colour(13), colour(18)},
        {"low mark", colour(14), colour(18)},
        {"hint lines", colour(48), colour(34)},
        {"fundamentals", kFundamentals, colour(34)},
        {"MA5 legend", ma5, colour(34)},
        {"MA5 line", ma5, colour(18)},
    };
    for (const Pair& p : pairs) EXPECT_GE(contrast(p.text, p.back), 3.0) << p.what;
}

TEST(SampleBuild, TheSameSeedGivesTheSameFolderAndAnotherSeedAnother) {
    test_support::TempDir a, b, c;
    sample::Options o = tiny_options();
    o.stocks = 3;
    o.days = 25;
    const auto ra = sample::build_data_folder(a.path(), o);
    const auto rb = sample::build_data_folder(b.path(), o);
    EXPECT_EQ(dump_databases(ra.data_dir), dump_databases(rb.data_dir));
    EXPECT_EQ(file_bytes(ra.data_dir), file_bytes(rb.data_dir));
    o.seed = 8;
    const auto rc = sample::build_data_folder(c.path(), o);
    EXPECT_NE(dump_databases(ra.data_dir), dump_databases(rc.data_dir));
}

TEST(SampleBuild, AnExistingDataFolderIsNeverTouched) {
    test_support::TempDir dir;
    dir.write("tovek/comb.fan", "mine");
    sample::Options o = tiny_options();
    o.stocks = 1;
    o.days = 5;
    EXPECT_THROW(sample::build_data_folder(dir.path(), o), sample::BuildError);
    EXPECT_EQ(dir.read("tovek/comb.fan"), "mine");
    // Nothing else was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "tovek"), fs::directory_iterator()), 1);

    // An empty folder is taken.
    test_support::TempDir empty;
    fs::create_directory(empty.path() / "tovek");
    EXPECT_NO_THROW(sample::build_data_folder(empty.path(), o));
    EXPECT_TRUE(fs::exists(empty.path() / "tovek" / "temp.fan"));
}

TEST(SampleBuild, TheIntradayProgramsComeFromTheInstalledCopyWhenItHoldsBothInGoodOrder) {
    test_support::ScopedPlatform platform;
    test_support::TempDir installed;
    const fs::path built = "/build/src";
    EXPECT_EQ(sample::intraday_programs_source(built), built) << "no installed copy";

    platform.set_installed_programs(installed.path());
    const fs::path dtl_3 = installed.write("dtl_3", "#!/bin/sh\n");
    fs::permissions(dtl_3, fs::perms::owner_all);
    EXPECT_EQ(sample::intraday_programs_source(built), built) << "only dtl_3";
    const fs::path dtl_4 = installed.write("dtl_4", "#!/bin/sh\n");
    fs::permissions(dtl_4, fs::perms::owner_all | fs::perms::others_write);
    EXPECT_EQ(sample::intraday_programs_source(built), built) << "dtl_4 writable by anyone";
    fs::permissions(dtl_4, fs::perms::owner_all);
    EXPECT_EQ(sample::intraday_programs_source(built), installed.path());
}

TEST(SampleBuild, IfMissingBuildsOnDriveCOnlyWhenNoDriveHasAFolder) {
    test_support::ScopedPlatform platform;
    test_support::TempDir c_drive, e_drive;
    platform.set_drive('C', c_drive.path());
    platform.set_drive('E', e_drive.path());
    sample::Options o = tiny_options();
    o.stocks = 1;
    o.days = 5;

    e_drive.write("tovek/temp.fan", "");
    auto found = sample::build_if_missing(o);
    EXPECT_EQ(found.existing_root, "E:\\");
    EXPECT_FALSE(found.built.has_value());
    EXPECT_FALSE(fs::exists(c_drive.path() / "tovek"));

    fs::remove_all(e_drive.path() / "tovek");
    auto built = sample::build_if_missing(o);
    ASSERT_TRUE(built.built.has_value());
    EXPECT_EQ(built.built->data_dir, c_drive.path() / "tovek");
    EXPECT_EQ(sample::find_data_drive(), "C:\\");

    // A folder on C: without the marker file is not overwritten either.
    test_support::TempDir other;
    platform.set_drive('C', other.path());
    other.write("tovek/notes.txt", "keep");
    EXPECT_THROW(sample::build_if_missing(o), sample::BuildError);
    EXPECT_EQ(other.read("tovek/notes.txt"), "keep");
}

TEST(SampleOptions, CommandLineIsCheckedBeforeAnythingIsBuilt) {
    const auto ok =
        sample::parse_command_line({"--out", "/tmp/x", "--seed", "42", "--stocks", "10", "--end", "20240105"});
    EXPECT_EQ(ok.mode, sample::Mode::out_dir);
    EXPECT_EQ(ok.out_dir, "/tmp/x");
    EXPECT_EQ(ok.options.seed, 42u);
    EXPECT_EQ(ok.options.stocks, 10);
    EXPECT_EQ(ok.options.end, (common::Date{2024, 1, 5}));
    EXPECT_EQ(sample::parse_command_line({"--if-missing"}).mode, sample::Mode::if_missing);
    const auto largest = sample::parse_command_line({"--if-missing", "--shares", "2000", "--years", "10"});
    EXPECT_EQ(largest.options.stocks, 2000);
    EXPECT_EQ(largest.options.years, 10);
    const std::vector<std::vector<std::string>> bad = {
        {},                                 // no target
        {"--out"},                          // no directory
        {"--out", "/x", "--if-missing"},    // both targets
        {"--if-missing", "--stocks", "0"},  // out of range
        {"--if-missing", "--shares", "2001"},
        {"--if-missing", "--years", "11"},
        {"--if-missing", "--seed", "12ab"},  // not a number
        {"--if-missing", "--end", "20241301"},
        {"--if-missing", "--colour"},
    };
    for (const auto& args : bad) {
        EXPECT_THROW(sample::parse_command_line(args), std::invalid_argument) << (args.empty() ? "" : args.back());
    }
}

TEST(SampleUniverse, AWholeMarketOfSharesWithDistinctCodesAndNoMoreThanThat) {
    const auto shares = sample::sample_shares(sample::kMaxShares);
    ASSERT_EQ(shares.size(), static_cast<std::size_t>(sample::kMaxShares));
    EXPECT_EQ(shares.front()->code, "2330");
    std::set<std::string> codes;
    for (const auto* s : shares) {
        codes.insert(s->code);
        EXPECT_EQ(s->code.size(), 4u) << s->code;
        EXPECT_TRUE(s->market == 1 || s->market == 2) << s->code;
    }
    EXPECT_EQ(codes.size(), shares.size());
    EXPECT_EQ(sample::sample_shares(3).size(), 3u);
    EXPECT_THROW(sample::sample_shares(sample::kMaxShares + 1), std::invalid_argument);
    EXPECT_THROW(sample::sample_shares(0), std::invalid_argument);
}

// On a whole market, every day list over the screening marks shows a share on
// the sample's last day: each case is the list's own condition.
TEST(SampleMarket, EveryDayListHasAShareOnTheLastDay) {
    test_support::TempDir dir;
    sample::Options o = tiny_options();
    o.stocks = 0;  // the 85 named shares, both markets
    o.days = 70;
    const fs::path data = sample::build_data_folder(dir.path(), o).data_dir;
    auto c = open(data, Database::comb);
    int bars = 0;
    check_daily_bars(c, bars);
    EXPECT_EQ(bars, 85 * 70);

    struct Case {
        const char* list;
        const char* condition;  // over wisescan w, alldata a and stkname s of the last day
    };
    const Case cases[] = {
        {"盤整突破", "w.brk_flat = 'U'"},
        {"開盤強勢", "w.opn = 'U'"},
        {"開盤弱勢", "w.opn = 'D'"},
        {"最後一盤大單買", "a.stk_qty > 2000 and 1.0 * w.last_one / a.stk_qty >= 0.07"},
        {"最後一盤大單賣", "a.stk_qty > 2000 and 1.0 * w.last_one / a.stk_qty <= -0.07"},
        {"KD高檔交叉", "w.kd_mark = 'T'"},
        {"KD低檔交叉", "w.kd_mark = 'B'"},
        {"融券暴增", "w.ch_big = 'U' and a.ch_today_qty > 2000"},
        {"融券暴減", "w.ch_big = 'D' and a.ch_today_qty > 2000"},
        {"融資高/融券高 上市", "w.ts = 'H' and w.ch = 'H' and a.ch_today_qty > 1000 and s.market = 1"},
        {"融資高/融券高 上櫃", "w.ts = 'H' and w.ch = 'H' and a.ch_today_qty > 1000 and s.market = 2"},
        {"融資低/融券低 上市", "w.ts = 'L' and w.ch = 'L' and a.ch_today_qty > 1000 and s.market = 1"},
        {"融資低/融券低 上櫃", "w.ts = 'L' and w.ch = 'L' and a.ch_today_qty > 1000 and s.market = 2"},
        {"融資高/融券低 上市", "w.ts = 'H' and w.ch = 'L' and a.ch_today_qty > 1000 and s.market = 1"},
        {"融資高/融券低 上櫃", "w.ts = 'H' and w.ch = 'L' and a.ch_today_qty > 1000 and s.market = 2"},
        {"融資低/融券高 上市", "w.ts = 'L' and w.ch = 'H' and a.ch_today_qty > 1000 and s.market = 1"},
        {"融資低/融券高 上櫃", "w.ts = 'L' and w.ch = 'H' and a.ch_today_qty > 1000 and s.market = 2"},
        {"融資暴增", "w.ts_big = 'U' and a.ts_today_qty > 2000"},
        {"融資暴減", "w.ts_big = 'D' and a.ts_today_qty > 2000"},
        {"均線黃金交叉", "w.ma_cross_mark = 'G' and a.stk_c is not null"},
        {"均線死亡交叉", "w.ma_cross_mark = 'D' and a.stk_c is not null"},
        {"週轉率偏高 上市", "w.cycle_rate >= 3 and s.market = 1"},
        {"爆大量 上櫃", "w.big_qty_mark = 'Y' and s.market = 2"},
        {"RSI低檔", "w.rsi <= 10"},
        {"BIAS低檔", "w.bias_mark = '-'"},
        {"下降缺口", "w.jd_spc >= 3 and a.stk_qty >= 200"},
    };
    const std::string last = c.scalar("select max(stk_date) from alldata")->as_text();
    for (const Case& k : cases) {
        EXPECT_GT(c.scalar(std::string("select count(*) from wisescan w "
                                       "join alldata a on a.stk_no = w.stk_no and a.stk_date = w.stk_date "
                                       "join stkname s on s.stk_no = w.stk_no where w.stk_date = ? and ") +
                               k.condition,
                           {last})
                      ->as_integer(),
                  0)
            << k.list;
    }

    // The futures detail window lists the contracts with a day row on the
    // newest day of "222"; each has its trades of that day and a name.
    auto user = open(data, Database::user);
    auto detail = open(data, Database::detail);
    const std::string newest = user.scalar("select max(stk_date) from \"222\"")->as_text();
    int contracts = 0;
    for (char kind : {'2', '3', '4', '5', '8'})
        for (int month = 1; month <= 12; ++month) {
            const std::string code = kind + std::string(month < 10 ? "0" : "") + std::to_string(month);
            if (!user.table_exists(code) ||
                user.scalar("select count(*) from \"" + code + "\" where stk_date = ?", {newest})->as_integer() == 0)
                continue;
            ++contracts;
            EXPECT_GT(detail.scalar("select count(*) from \"" + code + "\" where stk_date = ?", {newest})->as_integer(),
                      0)
                << code;
            EXPECT_TRUE(db::stock_name(c, code).has_value()) << code;
        }
    EXPECT_EQ(contracts, 2);  // the near and the next month
}
