// The whole import from the exchanges' public data: the fixture market of
// both exchanges (tests/support/exchange_market.h) served on loopback in the
// exact public forms, imported through ImportRun into a fresh data folder,
// and checked cell by cell against figures worked out by hand from the
// pages; a run cut off at random instants by SIGKILL and started again
// against one run whole; blocks and transient failures in the middle; a
// changed header and a wrong echoed date refused; the margin figures of the
// last days corrected on the next run.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <variant>

#include "data/db/connection.h"
#include "data/exchange/fake_clock.h"
#include "data/exchange/import_run.h"
#include "data/exchange/sources.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "support/exchange_market.h"
#include "support/exchange_site.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using common::Date;
using data::exchange::ImportEnd;
using data::exchange::ImportResult;
using data::exchange::ImportRun;
using data::exchange::Pace;
using data::exchange::ReportId;
using data::exchange::RequestQueue;
using test_support::exchange::Block;
using test_support::exchange::ExchangeSite;
using test_support::exchange::FixtureMarket;
namespace fs = std::filesystem;

// The fixture's first day is 2023-01-03; the run starts on the holiday before.
const Date kFirst{2023, 1, 2};
const Date kToday{2023, 2, 22};
const char* const kDirVar = "TOVEK_E2E_DIR";

Pace test_pace() {
    Pace p;
    p.per_site = 5000ms;
    p.block_pause = 180000ms;
    p.first_retry = 2000ms;
    p.retries = 3;
    p.timeout = 10000ms;
    return p;
}

// The run every test makes: from kFirst to kToday, the lists read, no recompute.
ImportResult import(const fs::path& dir, RequestQueue& queue) {
    ImportRun run(dir, queue, kToday);
    run.options.first_date = kFirst;
    run.options.recompute = false;
    return run.run();
}

void write_sources(const ExchangeSite& site, const fs::path& dir) {
    data::exchange::write_sources(dir, site.sources());
}

std::string cell_text(const db::Rows& r, int i) { return r.is_null(i) ? "-" : r.text(i); }

// Every row of every table of every database of the folder, as sorted lines
// "file table | cell | cell ...", the log's clock column left out.
std::vector<std::string> database_rows(const fs::path& dir) {
    std::vector<std::string> out;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".fan") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        db::Connection c = db::Connection::open_file(f);
        std::vector<std::string> tables;
        auto t = c.query("select name from sqlite_master where type = 'table' order by name");
        while (t.next()) tables.push_back(t.text(0));
        for (const std::string& name : tables) {
            auto r = c.query("select * from \"" + name + "\"");
            while (r.next()) {
                std::string line = f.filename().string() + " " + name;
                for (int i = 0; i < r.column_count(); ++i)
                    if (!(name == "dload" && r.column_name(i) == "p_time")) line += "|" + cell_text(r, i);
                out.push_back(std::move(line));
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The first difference of two row lists, for a failure message.
std::string first_difference(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    std::vector<std::string> missing, extra;
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
    std::string s = std::to_string(missing.size()) + " rows missing, " + std::to_string(extra.size()) + " rows extra";
    if (!missing.empty()) s += "\n  missing: " + missing.front();
    if (!extra.empty()) s += "\n  extra:   " + extra.front();
    return s;
}

std::string integrity(const fs::path& file) {
    db::Connection c = db::Connection::open_file(file);
    auto v = c.scalar("pragma integrity_check");
    return v ? v->as_text() : "";
}

bool logged(const ImportResult& r, std::string_view part) {
    return std::any_of(r.log.begin(), r.log.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// A row compared cell by cell with an expected row "a|b|c" ("-" NULL, ""
// an empty text); numbers compare as numbers, exactly: a stored figure is
// the double nearest the decimal written (145.08, never 145.080000000002).
void expect_row(const fs::path& file, const std::string& sql, const std::vector<std::string>& params,
                std::string_view first_column, const std::string& expected, const std::string& what) {
    db::Params p;
    for (const auto& v : params) p.push_back(v);
    db::Connection c = db::Connection::open_file(file);
    auto r = c.query(sql, p);
    ASSERT_TRUE(r.next()) << what << ": no row";
    std::vector<std::string> want;
    for (std::size_t at = 0;;) {
        const auto bar = expected.find('|', at);
        want.push_back(expected.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    const int from = r.column(first_column);
    ASSERT_EQ(int(want.size()), r.column_count() - from) << what << ": cells in the expected row";
    for (int i = from; i < r.column_count(); ++i) {
        const std::string& w = want[std::size_t(i - from)];
        const std::string got = cell_text(r, i);
        const std::string col = what + " " + r.column_name(i);
        char* end = nullptr;
        const double wn = std::strtod(w.c_str(), &end);
        const bool number = !w.empty() && w != "-" && *end == '\0';
        if (number && !r.is_null(i) && r.number(i)) {
            EXPECT_EQ(*r.number(i), wn) << col;
        } else {
            EXPECT_EQ(got, w) << col;
        }
    }
}

struct ImportE2E : ::testing::Test {
    test_support::DataFolder folder;
    FixtureMarket market;
    ExchangeSite site{market};
    exchange_test::FakeClock clock;
    RequestQueue queue{test_pace(), &clock};
    test_support::TempDir scratch;
    fs::path fresh;  // the folder as it was before any import

    void SetUp() override {
        site.set_today(kToday);
        write_sources(site, folder.data());
        fresh = scratch / "fresh";
        fs::copy(folder.data(), fresh, fs::copy_options::recursive);
    }
    // A copy of the fresh folder (its sources.inf pointing at this site).
    fs::path fresh_copy(const std::string& name) {
        const fs::path to = scratch / name;
        fs::copy(fresh, to, fs::copy_options::recursive);
        return to;
    }
    // The databases after one uninterrupted run without faults.
    const std::vector<std::string>& whole_run_rows() {
        if (whole_.empty()) {
            const fs::path dir = fresh_copy("whole");
            exchange_test::FakeClock c;
            RequestQueue q(test_pace(), &c);
            const ImportResult r = import(dir, q);
            EXPECT_EQ(r.end, ImportEnd::finished) << r.error;
            whole_ = database_rows(dir);
        }
        return whole_;
    }
    fs::path comb() const { return folder.data() / "comb.fan"; }
    fs::path user() const { return folder.data() / "user.fan"; }

private:
    std::vector<std::string> whole_;
};

// The figures below are worked out by hand from the fixture's pages (the
// rows quoted): volumes in lots = shares / 1000, money in NT$, foreign =
// 外陸資 + 外資自營商, dealers = 自行買賣 + 避險, margin sold = 賣出 + 現金償還,
// short 券增 = 賣出 and 券減 = 買進 + 現券償還, the usage rate 今日餘額 / 限額
// in percent to two places; "-" marks a column no page fills.
TEST_F(ImportE2E, TheFixtureMarketIsImportedCellByCell) {
    const ImportResult r = import(folder.data(), queue);
    ASSERT_EQ(r.end, ImportEnd::finished) << r.error;
    EXPECT_EQ(r.dates_written, 30);
    EXPECT_EQ(r.holidays, 22);  // every other calendar day from 01-02 to 02-22, the Lunar New Year among them
    EXPECT_EQ(r.pending, 0);

    const std::string all = "select * from alldata where stk_no = ? and stk_date = ?";
    struct Case {
        const char* what;
        const char* code;
        const char* key;
        const char* row;  // stk_o onwards
    };
    const Case alldata[] = {
        // MI_INDEX ["2330","台積電","28,903,481","10,053","13,335,343,546","463.50","464.00","459.00","459.00",
        // green -,"2.00",...]; T86 外陸資 3,662,434 / 3,940,392, 外資自營商 137,000 / 52,000, 投信 1,018,000 /
        // 22,000, 自行買賣 864,000 / 615,000, 避險 645,000 / 151,000; MI_QFIIS 18,590,430,045 71.69;
        // MI_MARGN 939 1,012 69 39,391 39,249 限額 6,482,595 | 274 203 0 4,218 4,147; TWTB4U 2,073,000;
        // BWIBBU 13.42.
        {"2330 on a normal day", "2330", "B20130",
         "463.5|464|459|459|-2|28903.481|13335343546||13.42|3799.434|3992.392|-192.958|1018|22|996|1509|766|743|"
         "18590430.045|71.69|-|-|-|-|0.61|939|1081|39249|39391|203|274|4147|4218|2073"},
        // Ex-dividend: TWT49U 除權息前收盤價 457.50, 參考價 454.75 (2.75 cash); close 465.50: change 10.75;
        // limits of 454.75 are 500 / 409.50, not reached.
        {"2330 on its ex-dividend day", "2330", "B20216",
         "456|467|455|465.5|10.75|20727|9552556125||13.61|5093|3250.766|1842.234|512.936|360.348|152.588|289|530|"
         "-241|18598484.042|71.72|-|-|-|-|0.61|14|675|39501|40162|93|128|4010|4045|5519"},
        // Limit up: previous close 152.00, limit 167.20 down to the tick 167.00 = close = high.
        {"2603 closing at the limit up", "2603", "B20109",
         "152|167|151.5|167|15|7512.957|1197377522|4|2.65|1314|931|383|272|73|199|235.283|170|65.283|462091.52|"
         "21.84|-|-|-|-|8.22|210|198|43493|43481|73|32|4346|4305|2056"},
        // No trade: "--" prices, 110 shares in 13 trades for NT$4,710; a flat bar at the previous close 41.00;
        // no T86 row, no TWTB4U row: a share without a price has no day-trade figure.
        {"9918 without a trade", "9918", "B20111",
         "41|41|41|41|0|0.11|4710||33.88|-|-|-|-|-|-|-|-|-|3644.684|2|-|-|-|-|0.23|0|0|106|106|0|0|4|4|-"},
        // A first day: "X" sign, no previous close (change 0), BWIBBU P/E "-", no margin row yet.
        {"2646 on its first day", "2646", "B20131",
         "27.25|27.3|27.2|27.3|0|11864.479|323455359||-|2040|1662|378|413|80|333|425.223|514.954|-89.731|21378|"
         "3.05|-|-|-|-|-|-|-|-|-|-|-|-|-|1580"},
        // TPEx: close before open ("462.50","+3.50","460.00","462.50","460.00"); dailyTrade 外資及陸資合計
        // 1,552,000 / 489,704, 投信 134,389 / 24,758, 自營商合計 224,314 / 61,585; margin/balance 前資 5,948,
        // 資買 37, 資賣 169, 現償 18, 資餘額 5,798, 資使用率 5.33, 前券 644, 券賣 2, 券買 21, 券償 1, 券餘額 624;
        // no foreign holding report for the OTC market.
        {"6488, an OTC share", "6488", "B20130",
         "460|462.5|460|462.5|3.5|4440.027|2047962454||15.95|1552|489.704|1062.296|134.389|24.758|109.631|224.314|"
         "61.585|162.729|-|-|-|-|-|-|5.33|37|187|5798|5948|2|22|624|644|973"},
    };
    for (const Case& c : alldata) expect_row(comb(), all, {c.code, c.key}, "stk_o", c.row, c.what);

    const Case day_tables[] = {
        {"2330 day table", "2330", "B20130",
         "463.5|464|459|459|-2|28903.481|13335343546|10053|||13.42|-192.958|996|743|-|18590430.045|-|-|-|39249|4147|"
         "2073|18590430.045|71.69|-|-|-|-|-|-"},
        {"2330 day table, ex-dividend", "2330", "B20216",
         "456|467|455|465.5|10.75|20727|9552556125|3693|X||13.61|1842.234|152.588|-241|-|18598484.042|-|-|-|39501|"
         "4010|5519|18598484.042|71.72|-|-|-|-|-|-"},
        {"2603 day table, limit up", "2603", "B20109",
         "152|167|151.5|167|15|7512.957|1197377522|2027||4|2.65|383|199|65.283|-|462091.52|-|-|-|43493|4346|2056|"
         "462091.52|21.84|-|-|-|-|-|-"},
        {"9918 day table, no trade", "9918", "B20111",
         "41|41|41|41|0|0.11|4710|13|||33.88|-|-|-|-|3644.684|-|-|-|106|4|-|3644.684|2|-|-|-|-|-|-"},
        {"2646 day table, first day", "2646", "B20131",
         "27.25|27.3|27.2|27.3|0|11864.479|323455359|4399|||-|378|333|-89.731|-|21378|-|-|-|-|-|1580|21378|3.05|-|-|"
         "-|-|-|-"},
        {"6488 day table", "6488", "B20130",
         "460|462.5|460|462.5|3.5|4440.027|2047962454|641|||15.95|1062.296|109.631|162.729|-|-|-|-|-|5798|624|973|-|-|"
         "-|-|-|-|-|-"},
    };
    for (const Case& c : day_tables)
        expect_row(user(), "select * from \"" + std::string(c.code) + "\" where stk_date = ?", {c.key}, "stk_o", c.row,
                   c.what);

    // "000": MI_INDEX table 0 發行量加權股價指數 14,400.62, green -, 40.58; MI_5MINS_INDEX 09:01:00 14,393.14
    // (the 09:00:00 row is the previous close), high 14,441.20, low 14,339.11; table 6 證券合計(1+6+14+15)
    // NT$27,524,224,810, 183,814,701 shares, 47,981 trades.
    expect_row(user(), "select * from \"000\" where stk_date = ?", {"B20130"}, "stk_o",
               "14393.14|14441.2|14339.11|14400.62|-40.58|183814.701|27524224810|47981|-|-|-|-|-|-|-|-|-|-|-|-|-|-|"
               "-|-|-|-|-|-|-|-|-|-|-",
               "000");
    // "001": sectinx ["櫃買指數","180.99","-1.07","181.35","182.06","180.44"]; highlight 本日總成交值 7,523
    // (NT$ million), 本日總成交股數 41,584 (thousand shares = lots).
    expect_row(user(), "select stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, stk_amt from \"001\" where stk_date = ?",
               {"B20130"}, "stk_o", "181.35|182.06|180.44|180.99|-1.07|41584|7523000000", "001");
    // "023" 電子: table 0 電子工業類指數 734.64, green -, 1.91; MI_5MINS_INDEX 電子類指數 09:01:00 739.17,
    // high 740.08, low 733.92.
    expect_row(user(), "select stk_o, stk_h, stk_l, stk_c, stk_diff from \"023\" where stk_date = ?", {"B20130"},
               "stk_o", "739.17|740.08|733.92|734.64|-1.91", "023");
    // day_class at 13:30: the closing values.
    expect_row(comb(), "select cls_ms, cls_11, cls_23 from day_class where stk_date = ? and stk_hhmm = '1330'",
               {"B20130"}, "cls_ms", "14400.62|143.18|734.64", "day_class");
    // daily2: table 6 證券合計; table 7 股票 column 上漲 5(0), 下跌 5(0), 持平 0, 未成交 0; MI_MARGN
    // 信用交易統計 融資金額(仟元) 627,077 903,581 78,165 40,956,644 40,601,975 (NT$ thousands as published),
    // 融券 1,310 1,273 6 31,295 31,252; BFI82U 外資 4,633,941,167 + 63,347,750 / 4,864,338,994 + 25,515,750,
    // 投信 774,715,483 / 299,704,373, 自營商 636,070,433 + 470,940,126 / 576,203,372 + 395,649,066.
    expect_row(comb(), "select * from daily2 where stk_date = ?", {"B20130"}, "ms_amt",
               "27524224810|47981|183814.701|-|-|-|-|5|0|5|0|0|0|40601975|40956644|31252|31295|627077|981746|1273|1316|"
               "4697288917|4889854744|774715483|299704373|1107010559|971852438",
               "daily2");
    expect_row(comb(), "select div_1 from div where stk_no = '2330' and div_date = ?", {"B20216"}, "div_1", "2.75",
               "div");

    // stkname: the shares and ETFs of four characters with their market, the indices with market 0; the
    // five- and six-character codes are left out.
    db::Connection c = db::Connection::open_file(comb());
    auto names = c.query("select stk_no, stk_name, market from stkname where market > 0 order by stk_no");
    std::string shares;
    while (names.next()) shares += names.text(0) + " " + names.text(1) + " " + names.text(2) + "\n";
    EXPECT_EQ(shares,
              "0050 元大台灣50 1\n1101 台泥 1\n1102 亞泥 1\n1216 統一 1\n2317 鴻海 1\n2330 台積電 1\n2454 聯發科 1\n"
              "2603 長榮 1\n2646 星宇航空 1\n2881 富邦金 1\n2882 國泰金 1\n3105 穩懋 2\n3293 鈊象 2\n5347 世界 2\n"
              "5483 中美晶 2\n6131 悠克 2\n6488 環球晶 2\n8069 元太 2\n8299 群聯 2\n9918 欣天然 1\n");
    EXPECT_EQ(c.scalar("select market from stkname where stk_no = '000'")->as_text(), "0");
    EXPECT_EQ(c.scalar("select market from stkname where stk_no = '001'")->as_text(), "0");
    // The calendar is the answers': the Saturday the fixture's exchanges opened is a day, 01-07 is not.
    EXPECT_EQ(c.scalar("select count(*) from alldata where stk_no = '2330'")->as_text(), "30");
    EXPECT_EQ(c.scalar("select count(*) from alldata where stk_date = 'B20218'")->as_text(), "19");
    EXPECT_EQ(c.scalar("select count(*) from alldata where stk_date = 'B20107'")->as_text(), "0");
    // The delisting: its last day is 02-09.
    EXPECT_EQ(c.scalar("select max(stk_date) from alldata where stk_no = '6131'")->as_text(), "B20209");
    EXPECT_EQ(integrity(comb()), "ok");
    EXPECT_EQ(integrity(user()), "ok");
}

// The codes of five and six characters (00631L, 00878, 006201) are left out
// and counted in the run's log, once a date however many reports list them.
TEST_F(ImportE2E, CodesLeftOutAreCountedInTheLog) {
    const ImportResult r = import(folder.data(), queue);
    ASSERT_EQ(r.end, ImportEnd::finished) << r.error;
    EXPECT_EQ(r.left_out, 3 * 30);
    EXPECT_TRUE(logged(r, "112/01/30 寫入 19 檔股票、13 筆指數，略過 3 個五碼以上代號"));
}

// The child of the cut-off runs: imports the folder of $TOVEK_E2E_DIR (whose
// sources.inf points at the parent's site) without pacing.
TEST(ImportE2EChild, DISABLED_RunsTheImport) {
    const char* dir = std::getenv(kDirVar);
    ASSERT_NE(dir, nullptr);
    Pace p;
    p.per_site = 0ms;
    p.block_pause = 10ms;
    p.first_retry = 10ms;
    p.retries = 3;
    p.timeout = 10000ms;
    RequestQueue q(p);
    const ImportResult r = import(dir, q);
    EXPECT_EQ(r.end, ImportEnd::finished) << r.error;
}

TEST_F(ImportE2E, ARunCutOffAtRandomInstantsAndStartedAgainEndsAsOneWholeRun) {
    const auto& whole = whole_run_rows();
    const fs::path dir = fresh_copy("cut");
    unsigned seed = std::random_device{}();
    if (const char* s = std::getenv("TOVEK_E2E_SEED")) seed = unsigned(std::strtoul(s, nullptr, 10));
    int instants = 5;
    if (const char* s = std::getenv("TOVEK_E2E_CUTS")) instants = std::max(1, std::atoi(s));
    SCOPED_TRACE("TOVEK_E2E_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::vector<std::string> env = {std::string(kDirVar) + "=" + dir.string()};
    const std::string child_test = "ImportE2EChild.DISABLED_RunsTheImport";
    int cut = 0;
    for (int i = 0; i < instants; ++i) {
        test_support::RunningChild child(child_test, env, scratch / ("child" + std::to_string(i) + ".txt"));
        // Half the cuts land on a request (while the child waits for its
        // answer), half at a time (often while it writes).
        if (i % 2 == 0) {
            const int at = site.served() + 1 + int(rng() % 40);
            const int pid = child.pid();
            site.on_request([at, pid](int n) {
                if (n == at) ::kill(pid, SIGKILL);
            });
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 1500));
            ::kill(child.pid(), SIGKILL);
        }
        const auto end = child.wait();
        site.on_request({});
        if (!end.exited) {
            EXPECT_EQ(end.code, -SIGKILL) << end.output;
            ++cut;
        }
        EXPECT_EQ(integrity(dir / "comb.fan"), "ok") << "after cut " << i;
        EXPECT_EQ(integrity(dir / "user.fan"), "ok") << "after cut " << i;
    }
    EXPECT_GT(cut, 0);
    std::printf("%d of %d runs cut off (TOVEK_E2E_SEED=%u)\n", cut, instants, seed);
    const auto last = test_support::run_test_in_child(child_test, env, scratch / "child_last.txt");
    ASSERT_TRUE(last.exited && last.code == 0) << last.output;
    const auto rows = database_rows(dir);
    EXPECT_TRUE(rows == whole) << first_difference(whole, rows);
}

TEST_F(ImportE2E, BlocksAndTransientFailuresInTheMiddleAreWaitedOut) {
    const auto& whole = whole_run_rows();
    const int start = site.served();
    site.on_request([this, start](int n) {
        switch (n - start) {
        case 40: site.block_next(2, Block::security_page); break;
        case 120: site.block_next(1, Block::redirect_307); break;
        case 200: site.block_next(1, Block::reset); break;
        case 280: site.fail_next(2, 503); break;
        case 360: site.cut_next(2); break;
        default: break;
        }
    });
    const ImportResult r = import(folder.data(), queue);
    site.on_request({});
    ASSERT_EQ(r.end, ImportEnd::finished) << r.error;
    EXPECT_GE(r.blocks, 2);
    EXPECT_EQ(r.pending, 0);
    int faults = 0;
    for (const auto& s : site.log()) faults += !s.fault.empty();
    EXPECT_EQ(faults, 8);
    const auto rows = database_rows(folder.data());
    EXPECT_TRUE(rows == whole) << first_difference(whole, rows);
}

TEST_F(ImportE2E, AChangedHeaderAndAWrongDateAreRefusedAndOnlyTheirReportsStayPending) {
    const auto& whole = whole_run_rows();
    site.rename_field(ReportId::twse_institutional, "投信買進股數", "投信買股數");
    site.echo_wrong_date(ReportId::tpex_margin);
    const ImportResult r = import(folder.data(), queue);
    ASSERT_EQ(r.end, ImportEnd::finished) << r.error;
    EXPECT_EQ(r.pending, 60);  // two reports on 30 trading days
    EXPECT_TRUE(logged(
        r, "112/01/30 上市三大法人買賣超日報 資料有誤，未採用：上市三大法人買賣超日報：缺少欄位「投信買進股數」"));
    EXPECT_TRUE(
        logged(r,
               "112/01/30 上櫃融資融券餘額 資料有誤，未採用：上櫃融資融券餘額：回應的日期 2023/01/29 不是查詢的日期 "
               "2023/01/30"));
    db::Connection c = db::Connection::open_file(comb());
    auto state = [&](ReportId id) {
        return c
            .scalar(
                "select group_concat(distinct p_ok) from dload where p_seq = ? and p_date in "
                "(select stk_date from alldata where stk_no = '2330')",
                {data::exchange::report(id).seq})
            ->as_text();
    };
    EXPECT_EQ(state(ReportId::twse_institutional), "N");
    EXPECT_EQ(state(ReportId::tpex_margin), "N");
    EXPECT_EQ(state(ReportId::twse_quotes), "Y");
    EXPECT_EQ(state(ReportId::tpex_institutional), "Y");
    // Nothing of the refused reports was written; the rest is.
    EXPECT_EQ(c.scalar("select count(*) from alldata where t_buy is not null and stk_no < '3'")->as_text(), "0");
    EXPECT_EQ(c.scalar("select count(*) from alldata where ts_buy is not null and stk_no = '6488'")->as_text(), "0");
    EXPECT_EQ(c.scalar("select count(*) from alldata where stk_c is not null")->as_text(), "578");

    // Put right, the next run asks only what is pending and ends as one whole run.
    site.clear_faults();
    const int before = site.served();
    const ImportResult again = import(folder.data(), queue);
    ASSERT_EQ(again.end, ImportEnd::finished) << again.error;
    EXPECT_EQ(again.pending, 0);
    const auto log = site.log();
    for (std::size_t i = std::size_t(before); i < log.size(); ++i) {
        if (!log[i].report) continue;
        const ReportId id = *log[i].report;
        // The refused reports, and the corrections asked again on every run.
        EXPECT_TRUE(id == ReportId::twse_institutional || id == ReportId::tpex_margin || id == ReportId::twse_margin ||
                    id == ReportId::twse_day_trade || id == ReportId::tpex_day_trade)
            << log[i].target;
    }
    const auto rows = database_rows(folder.data());
    EXPECT_TRUE(rows == whole) << first_difference(whole, rows);
}

TEST_F(ImportE2E, TheMarginOfTheLastThreeDaysIsCorrectedOnTheNextRun) {
    ASSERT_EQ(import(folder.data(), queue).end, ImportEnd::finished);
    auto margin = [&](const char* key) {
        db::Connection c = db::Connection::open_file(comb());
        return c
            .scalar("select printf('%d %d', ts_buy, ts_today_qty) from alldata where stk_no = '2330' and stk_date = ?",
                    {std::string(key)})
            ->as_text();
    };
    const std::string d17 = margin("B20217"), d20 = margin("B20220"), d21 = margin("B20221"), d22 = margin("B20222");
    // The exchange adds 7 lots of margin purchases to each of the last three days.
    market.correct_margin(3, 7);
    site.forget_answers();
    const ImportResult r = import(folder.data(), queue);
    ASSERT_EQ(r.end, ImportEnd::finished) << r.error;
    auto shifted = [](const std::string& before, int buy, int balance) {
        const auto sp = before.find(' ');
        return std::to_string(std::stoi(before.substr(0, sp)) + buy) + " " +
               std::to_string(std::stoi(before.substr(sp + 1)) + balance);
    };
    EXPECT_EQ(margin("B20217"), d17);
    EXPECT_EQ(margin("B20220"), shifted(d20, 7, 7));
    EXPECT_EQ(margin("B20221"), shifted(d21, 7, 14));
    EXPECT_EQ(margin("B20222"), shifted(d22, 7, 21));
}

}  // namespace
