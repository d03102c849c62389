#include "radar/screening_run.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "common/records.h"
#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "radar_test_util.h"
#include "sample_market.h"
#include "support/data_folder.h"

namespace {

using namespace radar_test;

struct Host : radar::RunHost {
    std::vector<std::string> rows, logs, errors;
    int exec_off = 0;
    radar::ScreeningRun* stop_on_first = nullptr;
    void list_clear() override { rows.clear(); }
    void list_add(const std::string& row) override { rows.push_back(row); }
    void log(const std::string& line) override { logs.push_back(line); }
    void error_box(const std::string& text) override { errors.push_back(text); }
    void do_events() override {
        if (stop_on_first) stop_on_first->C_stop_Click();
    }
};

// A market of three stocks over the weekdays from 2 Jan 2024: 2330 (the
// calendar) and 1101 rise by 1 a day from 10, 1102 has 60 days only.
struct Market {
    test_support::DataFolder folder;
    std::vector<std::string> keys = test_support::weekday_keys({2024, 1, 2}, 300);
    radar::RunFolders dirs{folder.data(), folder.root() / "work"};
    Market() {
        folder.add_stock("2330", "台積電");
        folder.add_stock("1101", "台泥");
        folder.add_stock("1102", "亞泥");
        for (const char* code : {"2330", "1101"}) {
            std::vector<test_support::day_bar> bars;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const double c = 10 + static_cast<double>(i);
                bars.push_back({keys[i], c, c + 1, c - 1, c, 1000, 0, {{"f_diff", 5.5}, {"stk_ud", i % 2 ? "4" : ""}}});
            }
            folder.add_day_bars(code, bars);
        }
        std::vector<test_support::day_bar> few;
        for (std::size_t i = keys.size() - 60; i < keys.size(); ++i) few.push_back({keys[i], 50, 51, 49, 50, 7});
        folder.add_day_bars("1102", few);
    }
    std::string shown(std::size_t i) const { return common::date_key_to_picked(keys[i]).value(); }
    radar::RunInputs inputs(std::size_t first, std::size_t last, std::vector<std::vector<std::string>> program) const {
        radar::RunInputs in;
        in.C_date = shown(first);
        in.C_date2 = shown(last);
        for (const auto& l : program) in.line_toks.push_back(join(l));
        return in;
    }
    std::vector<std::string> answers() const {
        return common::read_stock_list((folder.data() / "rda_ans.dat").string());
    }
};

TEST(ScreeningRun, HitsListByDayThenStockAndGoToTheResultFile) {
    Market m;
    radar::ScreeningRun run;
    Host host;
    // Show when the close is above 300 (1101 and 2330 from the 291st day on)
    // or when the day before was a limit-up close.
    const auto out =
        run.C_exec_Click(m.inputs(290, 299, {{If, "0340A", Gt, num("300"), Then}, {Show}, {EndIf}}), host, m.dirs);
    EXPECT_EQ(out.end, radar::RunEnd::finished);
    EXPECT_EQ(out.days, 10);
    EXPECT_EQ(out.evaluations, 30);
    ASSERT_EQ(host.rows.size(), 19u);
    EXPECT_EQ(host.rows[0], "[" + m.shown(291) + "] 1101 台泥");
    EXPECT_EQ(host.rows[1], "[" + m.shown(291) + "] 2330 台積電");
    EXPECT_EQ(host.rows.back(), radar::kEndRow);
    EXPECT_EQ(m.answers(), std::vector<std::string>(host.rows.begin(), host.rows.end() - 1));
    EXPECT_EQ(run.state().hit_count, 18);
    EXPECT_EQ(run.state().run_flag, 0);
}

TEST(ScreeningRun, AStockNameWithATabOrAQuoteReachesTheResultFileAsPlainText) {
    Market m;
    m.folder.add_stock("2330", "台\"積\t電");
    radar::ScreeningRun run;
    Host host;
    run.C_exec_Click(m.inputs(299, 299, {{If, "0340A", Gt, num("300"), Then}, {Show}, {EndIf}}), host, m.dirs);
    ASSERT_EQ(host.rows.size(), 3u);
    EXPECT_EQ(host.rows[1], "[" + m.shown(299) + "] 2330 台\"積\t電");
    const std::vector<std::string> saved = m.answers();
    EXPECT_EQ(saved,
              (std::vector<std::string>{"[" + m.shown(299) + "] 1101 台泥", "[" + m.shown(299) + "] 2330 台'積 電"}));
    for (const std::string& r : saved) EXPECT_TRUE(common::is_plain_record_text(r)) << r;
}

TEST(ScreeningRun, AStockNameCodePage950LacksGetsAStandInAndTheRunGoesOn) {
    Market m;
    m.folder.add_stock("1101", "台泥😀");
    m.folder.add_stock("2330", "\xf0\xa0\x80\x80積電");
    radar::ScreeningRun run;
    Host host;
    const auto out =
        run.C_exec_Click(m.inputs(299, 299, {{If, "0340A", Gt, num("300"), Then}, {Show}, {EndIf}}), host, m.dirs);
    EXPECT_EQ(out.end, radar::RunEnd::finished);
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_EQ(out.skipped_stocks, 0);
    const std::vector<std::string> hits{"[" + m.shown(299) + "] 1101 台泥?", "[" + m.shown(299) + "] 2330 ?積電"};
    ASSERT_EQ(host.rows.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(host.rows.begin(), host.rows.end() - 1), hits);
    EXPECT_EQ(m.answers(), hits);
    for (const char* line : {"1101 股票名稱中有無法存檔的字元（U+1F600），以「台泥?」代替",
                             "2330 股票名稱中有無法存檔的字元（U+20000），以「?積電」代替"})
        EXPECT_NE(std::find(host.logs.begin(), host.logs.end(), line), host.logs.end()) << line;
}

TEST(ScreeningRun, SeriesHoldOnlyTheStocksOwnBars) {
    Market m;
    radar::ScreeningRun run;
    Host host;
    // 1102 has 60 days: its close 100 days back reads 0, never another stock's bar.
    run.state().scalar_vals[0] = 100;
    run.C_exec_Click(m.inputs(299, 299, {{If, "034aA", Eq, num("0"), Then}, {Show}, {EndIf}}), host, m.dirs);
    EXPECT_EQ(host.rows, (std::vector<std::string>{"[" + m.shown(299) + "] 1102 亞泥", radar::kEndRow}));
}

// The indicator routines of each evaluation read that stock's bars: 1102's
// flat closes give an RSI below 90 between two stocks rising every day.
TEST(ScreeningRun, IndicatorTermsReadTheEvaluatedStocksBars) {
    Market m;
    radar::ScreeningRun run;
    Host host;
    run.C_exec_Click(
        m.inputs(299, 299, {{A, Eq, "0800A  6"}, {B, Eq, "0800A  6"}, {If, A, Lt, num("90"), Then}, {Show}, {EndIf}}),
        host, m.dirs);
    EXPECT_EQ(host.rows, (std::vector<std::string>{"[" + m.shown(299) + "] 1102 亞泥", radar::kEndRow}));
}

TEST(ScreeningRun, WeeklyAndDailyItems) {
    Market m;
    radar::ScreeningRun run;
    Host host;
    // The newest day (a Friday or earlier) closes at 309; its week opened on Monday.
    radar::RunInputs in = m.inputs(
        299, 299,
        {{A, Eq, "0340B"}, {B, Eq, "0310B"}, {"102", Eq, "0550A"}, {"103", Eq, "054外資180"}, {"104", Eq, "0451A"}});
    in.T_stk0 = in.T_stk1 = "2330";
    run.C_exec_Click(in, host, m.dirs);
    const auto& v = run.state().scalar_vals;
    EXPECT_EQ(v[0], 309);
    const auto day = common::date_from_key(m.keys[299]).value();
    EXPECT_EQ(v[1], 309 - (common::weekday(day) - 2));
    EXPECT_EQ(v[2], 1) << "day 299 closed at the limit";
    EXPECT_EQ(v[3], 180 * 6) << "each addition of 5.5 rounds the running sum to the even neighbour";
    EXPECT_EQ(v[4], 0) << "no profile row: no turnover";
}

// The scan fetches ahead only the day columns its program reads: the run
// notes them (close 4, f_diff 7), afresh for each run.
TEST(ScreeningRun, TheRunNotesTheDayColumnsItsProgramReads) {
    Market m;
    radar::ScreeningRun run;
    Host host;
    run.C_exec_Click(m.inputs(290, 299, {{A, Eq, "0340A"}, {B, Eq, "054外資20"}}), host, m.dirs);
    EXPECT_EQ(run.state().day_columns_read, (1u << 4) | (1u << 7));
    run.C_exec_Click(m.inputs(290, 299, {{A, Eq, "0340A"}}), host, m.dirs);
    EXPECT_EQ(run.state().day_columns_read, 1u << 4);
}

TEST(ScreeningRun, RefusalsChangeNothingButTheTrace) {
    Market m;
    radar::ScreeningRun run;
    Host host;
    host.rows = {"kept"};
    m.folder.write_file("rda_ans.dat", "\"old\"\r\n");
    const struct {
        std::vector<std::vector<std::string>> program;
        const char* message;
    } cases[] = {
        {{}, "無程式資料，無法執行!!"},
        {{{}, {}}, "無程式資料，無法執行!!"},
        {{{EndIf}}, "有EndIf，沒有If!!"},
        {{{A, Eq, "1560A"}}, "使用「成交集中指數」函數時，日期需為!!"},
    };
    for (const auto& c : cases) {
        host.errors.clear();
        const auto out = run.C_exec_Click(m.inputs(299, 299, c.program), host, m.dirs);
        EXPECT_EQ(out.end, radar::RunEnd::refused);
        EXPECT_EQ(host.errors, std::vector<std::string>{c.message});
    }
    EXPECT_EQ(host.rows, std::vector<std::string>{"kept"});
    EXPECT_EQ(m.answers(), std::vector<std::string>{"old"});
    const auto trace = common::read_lines((m.dirs.work / "chk.inf").string());
    EXPECT_EQ(trace.front(), "\"" + std::string(52, '-') + "\"");
}

TEST(ScreeningRun, TheTraceKeepsTheNewestRuns) {
    Market m;
    radar::ScreeningRun run;
    Host host;
    for (int i = 0; i < radar::kChkRunsKept + 3; ++i)
        run.C_exec_Click(m.inputs(299, 299, {{"100", Eq, num("1")}}), host, m.dirs);
    int blocks = 0;
    for (const auto& l : common::read_lines((m.dirs.work / "chk.inf").string()))
        blocks += l == "\"" + std::string(52, '-') + "\"";
    EXPECT_EQ(blocks, radar::kChkRunsKept);
}

TEST(ScreeningRun, EachDataFolderKeepsItsOwnRunFiles) {
    const auto blocks = [](const std::filesystem::path& work) {
        int n = 0;
        for (const auto& l : common::read_lines((work / "chk.inf").string()))
            n += l == "\"" + std::string(52, '-') + "\"";
        return n;
    };
    Market a;
    const radar::RunFolders in_a = radar::RunFolders::standard();
    EXPECT_EQ(in_a.data, a.folder.data());
    EXPECT_EQ(in_a.work, a.folder.data() / radar::kRunWorkFolder);
    radar::ScreeningRun run;
    Host host;
    ASSERT_EQ(run.C_exec_Click(a.inputs(299, 299, {{Show}}), host, in_a).end, radar::RunEnd::finished);
    const std::string mul2 = common::read_text_file((in_a.work / "mul2.dat").string());
    EXPECT_NE(mul2.find("1101 台泥"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(in_a.work / radar::kRunLogFile));
    {
        // Another data folder (another user's, or the same user's second
        // copy on another drive) runs beside it.
        Market b;
        const radar::RunFolders in_b = radar::RunFolders::standard();
        EXPECT_EQ(in_b.work, b.folder.data() / radar::kRunWorkFolder);
        radar::RunInputs only_2330 = b.inputs(299, 299, {{Show}});
        only_2330.T_stk0 = "2000";
        run.C_exec_Click(only_2330, host, in_b);
        run.C_exec_Click(only_2330, host, in_b);
        EXPECT_EQ(blocks(in_b.work), 2);
        EXPECT_EQ(common::read_text_file((in_b.work / "mul2.dat").string()).find("1101"), std::string::npos);
    }
    EXPECT_EQ(blocks(in_a.work), 1);
    EXPECT_EQ(common::read_text_file((in_a.work / "mul2.dat").string()), mul2);
}

TEST(ScreeningRun, AnEmptyRangeEndsWithTheEndRowAlone) {
    Market m;
    radar::ScreeningRun run;
    Host host;
    host.rows = {"old"};
    const auto out = run.C_exec_Click(m.inputs(299, 290, {{Show}}), host, m.dirs);
    EXPECT_EQ(out.days, 0);
    EXPECT_EQ(host.rows, std::vector<std::string>{radar::kEndRow});
    EXPECT_TRUE(m.answers().empty());
}

TEST(ScreeningRun, ListFileCodesAreCheckedBeforeTheyNameATable) {
    Market m;
    m.folder.add_stock("9999", "無表");
    const std::string list = (m.folder.root() / "mine.sel").string();
    common::write_stock_list(
        list, {"1101 台泥", "1101\"; drop table \"2330 x", "12345 長", "9999 無表", "8888 未列", "2330 台積電"});
    radar::ScreeningRun run;
    Host host;
    radar::RunInputs in = m.inputs(299, 299, {{Show}});
    in.T_include = "C:\\mine.sel";
    const auto out = run.C_exec_Click(in, host, m.dirs);
    EXPECT_EQ(host.rows, (std::vector<std::string>{"[" + m.shown(299) + "] 1101 台泥",
                                                   "[" + m.shown(299) + "] 2330 台積電", radar::kEndRow}));
    EXPECT_EQ(out.skipped_stocks, 4);
    EXPECT_EQ(out.log_lines, 4);
    EXPECT_EQ(host.logs.size(), 4u);
    EXPECT_EQ(common::read_lines((m.dirs.work / radar::kRunLogFile).string()), host.logs);
    EXPECT_EQ(common::read_stock_list((m.dirs.work / "mul2.dat").string()).size(), 6u);
}

TEST(ScreeningRun, StopOnTheFirstDayEndsEveryLaterStock) {
    Market m;
    radar::ScreeningRun run;
    Host host;
    host.stop_on_first = &run;
    const auto out = run.C_exec_Click(m.inputs(280, 289, {{Show}}), host, m.dirs);
    EXPECT_EQ(out.end, radar::RunEnd::stopped);
    EXPECT_EQ(out.evaluations, 1);
    EXPECT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows.back(), radar::kEndRow);
    EXPECT_EQ(run.state().run_flag, 0);
}

TEST(ScreeningRun, AReplayRunsEachStockOnItsSavedDay) {
    Market m;
    const std::string saved = (m.folder.root() / "saved.txt").string();
    common::write_stock_list(saved, {"txt", "||[" + m.shown(250) + "] 1101 台泥", "note",
                                     "||[" + m.shown(200) + "] 2330 台積電", radar::kEndRow});
    radar::ScreeningRun run;
    Host host;
    radar::RunInputs in = m.inputs(0, 0, {{Show}});
    in.T_include = "C:\\tovek\\..\\saved.txt";
    run.C_exec_Click(in, host, m.dirs);
    EXPECT_EQ(host.rows, (std::vector<std::string>{"[" + m.shown(200) + "] 2330 台積電",
                                                   "[" + m.shown(250) + "] 1101 台泥", radar::kEndRow}));
}

TEST(ScreeningRun, AListFileInDriveFormScansOnlyItsStocks) {
    Market m;
    common::write_stock_list((m.folder.data() / "res1.txt").string(), {"1102 亞泥"});
    radar::ScreeningRun run;
    Host host;
    radar::RunInputs in = m.inputs(299, 299, {{Show}});
    in.T_include = "C:\\tovek\\res1.txt";
    const auto out = run.C_exec_Click(in, host, m.dirs);
    EXPECT_EQ(out.end, radar::RunEnd::finished);
    EXPECT_EQ(out.evaluations, 1);
    EXPECT_EQ(host.rows, (std::vector<std::string>{"[" + m.shown(299) + "] 1102 亞泥", radar::kEndRow}));
}

TEST(ScreeningRun, AListFileThatCannotBeReadStopsTheRunInsteadOfScanningTheMarket) {
    Market m;
    m.folder.write_file("bad.sel", std::string("\"1101 \x81\x20\"\r\n"));
    m.folder.write_file("rda_ans.dat", "\"old\"\r\n");
    for (const std::string list : {"C:\\tovek\\none.sel", "Q:\\x.sel", "tovek\\res1.txt", "C:\\tovek\\bad.sel"}) {
        radar::ScreeningRun run;
        Host host;
        host.rows = {"kept"};
        radar::RunInputs in = m.inputs(299, 299, {{Show}});
        in.T_include = list;
        const auto out = run.C_exec_Click(in, host, m.dirs);
        EXPECT_EQ(out.end, radar::RunEnd::refused) << list;
        EXPECT_EQ(out.evaluations, 0) << list;
        ASSERT_EQ(host.errors.size(), 1u) << list;
        EXPECT_EQ(host.errors[0].find("自選股檔案"), 0u) << host.errors[0];
        EXPECT_NE(host.errors[0].find(list), std::string::npos) << host.errors[0];
        EXPECT_EQ(host.rows, std::vector<std::string>{"kept"}) << list;
        EXPECT_EQ(m.answers(), std::vector<std::string>{"old"}) << list;
        EXPECT_EQ(run.state().run_flag, 0);
    }
}

TEST(ScreeningRun, TheResultFileHoldsEveryHitFoundBeforeARunDies) {
    Market m;
    // Every stock is a hit; at each pause the file already holds the hits the
    // list shows, so a run killed there keeps them. On one thread it holds
    // them alone; on several, the hits of a few stocks evaluated together
    // are written before the first of them is shown, and a finished run's
    // file holds the hits shown.
    struct Watcher : Host {
        const Market* market = nullptr;
        std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> seen;  // shown, file
        void do_events() override {
            if (!rows.empty()) seen.emplace_back(rows, market->answers());
        }
    };
    const auto starts = [](const std::vector<std::string>& v, const std::vector<std::string>& part) {
        return part.size() <= v.size() && std::equal(part.begin(), part.end(), v.begin());
    };
    for (const int threads : {1, 3}) {
        Watcher host;
        host.market = &m;
        m.folder.write_file("rda_ans.dat", "\"old\"\r\n");
        radar::ScreeningRun run;
        run.set_threads(threads);
        run.C_exec_Click(m.inputs(297, 299, {{Show}}), host, m.dirs);
        const std::vector<std::string> all = m.answers();
        EXPECT_EQ(all.size(), 9u) << threads;
        EXPECT_GE(host.seen.size(), 8u) << threads;
        for (const auto& [shown, file] : host.seen) {
            if (threads == 1) {
                EXPECT_EQ(file, shown);
            }
            EXPECT_TRUE(starts(file, shown) && starts(all, file))
                << threads << ": " << shown.size() << " shown, " << file.size() << " in the file";
        }
    }
}

// A result file that stops taking hits (here: past the largest file the
// process may write) ends the run with the write's message, on several
// threads as on one, and gives the window back.
TEST(ScreeningRun, AResultFileThatCannotBeWrittenEndsTheRunWithItsMessage) {
    Market m;
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
    for (const int threads : {1, 3}) {
        radar::ScreeningRun run;
        run.set_threads(threads);
        Host host;
        rlimit small = was;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto out = run.C_exec_Click(m.inputs(0, 299, {{Show}}), host, m.dirs);
        setrlimit(RLIMIT_FSIZE, &was);
        EXPECT_EQ(out.end, radar::RunEnd::failed) << threads;
        ASSERT_EQ(host.errors.size(), 1u) << threads;
        EXPECT_NE(host.errors[0].find("rda_ans.dat"), std::string::npos) << host.errors[0];
        EXPECT_EQ(run.state().run_flag, 0);
        EXPECT_LE(std::filesystem::file_size(m.folder.data() / "rda_ans.dat"), 4096u);
    }
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, old_signal);
}

}  // namespace

namespace bounded {

// The hit rows of a run with the reads bounded by the program (and the
// running institutional sums) and with full reads (summed day by day), and
// the bounded run's log.
struct BothRuns {
    std::vector<std::string> bounded, full, logs;
};
BothRuns both_runs(const radar::RunInputs& in, const radar::RunFolders& dirs) {
    BothRuns out;
    for (const bool full : {false, true}) {
        radar::ScreeningRun run;
        run.set_full_reads(full);
        Host host;
        const auto end = run.C_exec_Click(in, host, dirs).end;
        EXPECT_EQ(end, radar::RunEnd::finished) << (host.errors.empty() ? "" : host.errors[0]);
        (full ? out.full : out.bounded) = host.rows;
        if (!full) out.logs = host.logs;
    }
    return out;
}

std::vector<std::string> line_of(std::initializer_list<const char*> toks) { return {toks.begin(), toks.end()}; }

// Programs whose values depend on the depth and columns of the reads: the
// benchmark's twelve daily terms, long look-backs (20 and 200 days of
// institutional sums, a bar offset held in a variable), weekly and monthly
// bars beside daily ones, indicators computed over every loaded bar (KD,
// MACD, RSI, DMI, the average volume, beside daily items and a weekly KD).
std::vector<std::vector<std::vector<std::string>>> programs() {
    return {
        {line_of({"100", "008", "0340A"}), line_of({"101", "008", "0341A"}), line_of({"102", "008", "0370A"}),
         line_of({"103", "008", "0360A"}), line_of({"104", "008", "0350A"}), line_of({"105", "008", "0320A"}),
         line_of({"106", "008", "0330A"}), line_of({"107", "008", "0310A"}), line_of({"108", "008", "054外資20"}),
         line_of({"109", "008", "0450A"}),
         line_of({"017",  "100", "009", "101",  "014", "102",   "009",  "0251000", "014", "103", "009",
                  "0251", "014", "105", "001",  "106", "009",   "0250", "014",     "108", "009", "0250",
                  "014",  "109", "009", "0250", "014", "0550A", "008",  "0250",    "021"}),
         line_of({"024"}), line_of({"020"})},
        {line_of({"100", "008", "02537"}), line_of({"101", "008", "054外資200"}), line_of({"102", "008", "054投信 60"}),
         line_of({"017", "034aA", "011", "0340A", "014", "101", "009", "102", "015", "0369A", "009", "0349A", "021"}),
         line_of({"024"}), line_of({"020"})},
        {line_of(
             {"017", "0340B", "009", "0341B", "014", "0341C", "011", "0340A", "015", "0370B", "009", "0371B", "021"}),
         line_of({"024"}), line_of({"020"})},
        {line_of({"017", "0690A  9", "009", "02550", "014", "0361A", "009", "0250", "021"}), line_of({"024"}),
         line_of({"020"})},
        {line_of({"017", "0690A  9", "009", "02550", "014", "0720A  6 12 26", "009", "0250", "014", "0800A 14", "011",
                  "02570", "014", "0860A 14", "009", "02520", "021"}),
         line_of({"024"}), line_of({"020"})},
        {line_of({"017", "0690B  9", "009", "0691A  9", "014", "0591A  3", "009", "0370A", "014", "0340A", "009",
                  "0341A", "021"}),
         line_of({"024"}), line_of({"020"})},
    };
}

// The newest n trading days of the calendar table, newest first, in screen form.
std::vector<std::string> newest_days(int n) {
    std::vector<std::string> days;
    auto user = db::open_db(db::Database::user);
    auto r = user.query("select stk_date from \"2330\" order by stk_date desc limit ?", {n});
    while (r.next()) days.push_back(common::date_key_to_picked(r.text(0)).value());
    return days;
}

radar::RunInputs inputs_of(const std::vector<std::vector<std::string>>& program, std::string first, std::string last) {
    radar::RunInputs in;
    in.C_date = std::move(first);
    in.C_date2 = std::move(last);
    for (const auto& l : program) in.line_toks.push_back(join(l));
    return in;
}

}  // namespace bounded

// Each stock's rows are read only as deep and as wide as the program's terms
// can reach: over the sample market (its newest 30 days and its newest day)
// every program finds the hits of full reads.
TEST(ScreeningRun, BoundedReadsFindTheHitsOfFullReadsOverTheSampleMarket) {
    const radar_test::SampleMarketFolder market(40);
    const std::vector<std::string> keys = bounded::newest_days(30);
    ASSERT_EQ(keys.size(), 30u);
    const radar::RunFolders dirs{db::folders().native_data, market.path() / "work"};
    std::size_t hits = 0;
    for (const auto& program : bounded::programs()) {
        for (const std::string& first : {keys.back(), keys.front()}) {
            const auto runs = bounded::both_runs(bounded::inputs_of(program, first, keys.front()), dirs);
            EXPECT_EQ(runs.bounded, runs.full) << program[0][2];
            hits += runs.bounded.size();
        }
    }
    EXPECT_GT(hits, 100u) << "the programs find hits to compare";
}

// The run reads every member's table through its threads' kept connections;
// run after run, those would keep what they read in their caches (a few
// megabytes each, the same again for each thread that joins in): after a
// run the idle connections hold no pages they read.
TEST(ScreeningRun, TheConnectionsOfARunKeepNoPagesAfterIt) {
    const radar_test::SampleMarketFolder market(40);
    const std::vector<std::string> keys = bounded::newest_days(30);
    const radar::RunFolders dirs{db::folders().native_data, market.path() / "work"};
    radar::ScreeningRun run;
    radar::RunHost host;
    const auto in = bounded::inputs_of(bounded::programs().front(), keys.back(), keys.front());
    for (const int threads : {1, 4}) {
        run.set_threads(threads);
        const radar::RunOutcome out = run.C_exec_Click(in, host, dirs);
        EXPECT_EQ(out.end, radar::RunEnd::finished);
        EXPECT_GT(out.evaluations, 30);
        // What stays is the caches' own upkeep, which a release leaves.
        const std::int64_t left = db::idle_cache_bytes();
        db::release_idle_caches();
        EXPECT_EQ(left, db::idle_cache_bytes()) << threads << " threads";
    }
}

// A stock not traded on the first day (its newest row before it is older
// than the run) and one with 60 days only: the bounded reads still reach as
// far back from the day evaluated as the terms read.
TEST(ScreeningRun, BoundedReadsReachBackFromAStocksOwnOlderRow) {
    Market m;
    m.folder.add_stock("1103", "嘉泥");
    std::vector<test_support::day_bar> gap;
    for (std::size_t i = 0; i < m.keys.size(); ++i) {
        if (i > 200 && i < 260) continue;
        const double c = 20 + static_cast<double>(i % 13);
        gap.push_back(
            {m.keys[i], c, c + 1, c - 1, c, 500 + static_cast<double>(i), 0, {{"f_diff", double(i % 7) - 3}}});
    }
    m.folder.add_day_bars("1103", gap);
    for (const auto& program : bounded::programs()) {
        for (const std::size_t first : {230u, 299u}) {
            const auto runs = bounded::both_runs(m.inputs(first, 299, program), m.dirs);
            EXPECT_EQ(runs.bounded, runs.full) << program[0][2] << " from day " << first;
        }
    }
    // Close 20 bars back of the first day: 1103's row of day 200 is 20 rows
    // after its row of day 180.
    const auto runs = bounded::both_runs(
        m.inputs(230, 230, {{If, "054外資21", Eq, num("0"), And, "0349A", Gt, num("0"), Then}, {Show}, {EndIf}}),
        m.dirs);
    EXPECT_EQ(runs.bounded, runs.full);
}

// A day row holding inf (or values whose difference is NaN) is read as
// missing data: the run goes on, the log names the stock, and the stock's
// other values are unchanged.
TEST(ScreeningRun, NonFiniteValuesAreMissingDataAndTheLogNamesTheStock) {
    Market m;
    m.folder.exec(db::Database::user,
                  "update \"1101\" set f_diff = 9e999, stk_qty = -9e999, b_buy = 9e999, b_sale = 9e999 "
                  "where stk_date = ?",
                  {m.keys[298]});
    m.folder.exec(db::Database::user, "update \"1101\" set stk_c = 1e300 where stk_date = ?", {m.keys[297]});
    radar::ScreeningRun run;
    Host host;
    radar::RunInputs in = m.inputs(299, 299,
                                   {{A, Eq, "054外資5"},
                                    {B, Eq, "0371A"},
                                    {"102", Eq, "0342A"},
                                    {"103", Eq, "0591A  3"},
                                    {If, "102", Eq, num("0"), Then},
                                    {Show},
                                    {EndIf}});
    in.T_stk0 = in.T_stk1 = "1101";
    const auto out = run.C_exec_Click(in, host, m.dirs);
    EXPECT_EQ(out.end, radar::RunEnd::finished);
    EXPECT_EQ(out.skipped_stocks, 0);
    ASSERT_EQ(host.logs.size(), 1u);
    EXPECT_EQ(host.logs[0].rfind("1101 ", 0), 0u) << host.logs[0];
    // The damaged values of the columns the program reads: f_diff, the
    // volume and the close (b_buy and b_sale are not read).
    EXPECT_NE(host.logs[0].find("3"), std::string::npos) << "three values: " << host.logs[0];
    const auto& v = run.state().scalar_vals;
    EXPECT_EQ(v[0], 4 * 6) << "the four other days' 5.5 each, rounded to even";
    EXPECT_EQ(v[1], 0) << "the volume of day 298 is missing";
    EXPECT_EQ(v[2], 0) << "the close of day 297 is missing";
    EXPECT_EQ(v[3], 667) << "the average volume of days 296-298 with the missing one as 0";
    EXPECT_EQ(host.rows.size(), 2u);
}

namespace threads {

// What a run leaves: its outcome, rows, log, files and the state's values.
struct Left {
    radar::RunOutcome out;
    std::vector<std::string> rows, logs, answers, log_file;
    std::array<float, radar::kVariables> variables{};
    int hits = 0;
};

Left run_on(int threads, const radar::RunInputs& in, const radar::RunFolders& dirs) {
    radar::ScreeningRun run;
    run.set_threads(threads);
    Host host;
    Left l;
    // A second run starts from the variables the first left.
    for (int pass = 0; pass < 2; ++pass) l.out = run.C_exec_Click(in, host, dirs);
    l.rows = host.rows;
    l.logs = host.logs;
    l.answers = common::read_stock_list((dirs.data / "rda_ans.dat").string());
    l.log_file = common::read_lines((dirs.work / radar::kRunLogFile).string());
    l.variables = run.state().scalar_vals;
    l.hits = run.state().hit_count;
    return l;
}

}  // namespace threads

// Over the sample market (one stock with damaged values), the stocks
// evaluated on several threads give the rows, result file, log, counts and
// variables of the run on one thread: programs of daily, weekly and monthly
// items and of indicators, one that prints, one that reads a variable before
// setting it without a change, and one whose variable carries a count from
// stock to stock (the threads give way to the run's own thread at the first
// evaluation that read another's value).
TEST(ScreeningRun, ThreadsLeaveWhatOneThreadLeavesOverTheSampleMarket) {
    const radar_test::SampleMarketFolder market(40);
    std::vector<std::string> keys;
    {
        auto user = db::open_db(db::Database::user);
        auto r = user.query("select stk_date from \"2330\" order by stk_date desc limit 60");
        while (r.next()) keys.push_back(r.text(0));
        user.exec("update \"2330\" set stk_c = 9e999, f_diff = 9e999 where stk_date = ?", {keys[10]});
    }
    for (std::string& k : keys) k = common::date_key_to_picked(k).value();
    const radar::RunFolders dirs{db::folders().native_data, market.path() / "work"};
    auto programs = bounded::programs();
    programs.push_back({{If, "0340B", Gt, "0341C", Then}, {Show}, {EndIf}});
    programs.push_back({{If, "0690A  9", Gt, num("50"), And, "0720A  6 12 26", Gt, num("0"), And, "0800A 14", Lt,
                         num("70"), And, "0860A 14", Gt, num("20"), Then},
                        {Show},
                        {EndIf}});
    programs.push_back({{A, Eq, "0340A"}, {If, A, Gt, num("50"), Then}, {"030100價"}, {Show}, {EndIf}});
    programs.push_back({{If, B, Eq, num("0"), And, "0340A", Gt, "0341A", Then}, {Show}, {EndIf}});
    programs.push_back({{If, "0340A", Gt, "0341A", Then},
                        {A, Eq, A, Plus, num("1")},
                        {EndIf},
                        {If, A, Gt, num("600"), Then},
                        {Show},
                        {EndIf}});
    programs.push_back({{If, "0340A", Gt, num("400"), Then},
                        {B, Eq, B, Plus, num("1")},
                        {EndIf},
                        {If, "0340A", Gt, "0341A", Then},
                        {Show},
                        {EndIf}});
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const radar::RunInputs in = bounded::inputs_of(programs[p], keys.back(), keys.front());
        const threads::Left one = threads::run_on(1, in, dirs), four = threads::run_on(4, in, dirs);
        EXPECT_EQ(one.out.end, radar::RunEnd::finished) << p;
        EXPECT_EQ(four.out.end, one.out.end) << p;
        EXPECT_EQ(four.out.evaluations, one.out.evaluations) << p;
        EXPECT_EQ(four.out.skipped_stocks, one.out.skipped_stocks) << p;
        EXPECT_EQ(four.out.log_lines, one.out.log_lines) << p;
        EXPECT_EQ(four.rows, one.rows) << p;
        EXPECT_EQ(four.logs, one.logs) << p;
        EXPECT_EQ(four.answers, one.answers) << p;
        EXPECT_EQ(four.log_file, one.log_file) << p;
        EXPECT_EQ(four.variables, one.variables) << p;
        EXPECT_EQ(four.hits, one.hits) << p;
        EXPECT_GT(one.hits, 0) << p;
        EXPECT_FALSE(one.logs.empty()) << p << ": the damaged stock is logged";
    }
}

// A run stopped at any pause leaves the rows, result file, counts and
// variables of the run on one thread stopped at the same pause, wherever the
// stop falls among the stocks a thread evaluated in a row.
TEST(ScreeningRun, ThreadsStoppedAtAPauseLeaveWhatOneThreadLeaves) {
    const radar_test::SampleMarketFolder market(40);
    const std::vector<std::string> keys = bounded::newest_days(5);
    const radar::RunFolders dirs{db::folders().native_data, market.path() / "work"};
    // A and B take the evaluated stock's close and volume; a rise shows it.
    const radar::RunInputs in =
        bounded::inputs_of({{A, Eq, "0340A"}, {B, Eq, "0370A"}, {If, "0340A", Gt, "0341A", Then}, {Show}, {EndIf}},
                           keys.back(), keys.front());
    struct Stopping : Host {
        radar::ScreeningRun* run = nullptr;
        int pauses_left = 0;
        void do_events() override {
            if (--pauses_left == 0) run->C_stop_Click();
        }
    };
    for (const int pause : {3, 8, 9, 40, 57, 130}) {
        threads::Left left[2];
        for (const int count : {1, 4}) {
            radar::ScreeningRun run;
            run.set_threads(count);
            Stopping host;
            host.run = &run;
            host.pauses_left = pause;
            threads::Left& l = left[count == 1 ? 0 : 1];
            l.out = run.C_exec_Click(in, host, dirs);
            l.rows = host.rows;
            l.answers = common::read_stock_list((dirs.data / "rda_ans.dat").string());
            l.variables = run.state().scalar_vals;
            l.hits = run.state().hit_count;
        }
        EXPECT_EQ(left[0].out.end, radar::RunEnd::stopped) << pause;
        EXPECT_EQ(left[1].out.end, left[0].out.end) << pause;
        EXPECT_EQ(left[1].out.evaluations, left[0].out.evaluations) << pause;
        EXPECT_EQ(left[1].rows, left[0].rows) << pause;
        EXPECT_EQ(left[1].answers, left[0].answers) << pause;
        EXPECT_EQ(left[1].variables, left[0].variables) << pause;
        EXPECT_EQ(left[1].hits, left[0].hits) << pause;
        EXPECT_GT(left[0].variables[0], 0) << pause;
    }
}
