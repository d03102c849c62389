#include "radar/stock_program_run.h"

#include <gtest/gtest.h>

#include "radar_test_util.h"

namespace {

using namespace radar_test;

struct RecordingHost : radar::RunHost {
    std::vector<std::string> rows, logs;
    int events = 0;
    radar::RunState* stop_after_events = nullptr;
    void list_add(const std::string& row) override { rows.push_back(row); }
    void log(const std::string& line) override { logs.push_back(line); }
    void do_events() override {
        ++events;
        if (stop_after_events) stop_after_events->stop_scan = -1;
    }
};

std::vector<std::string> run(radar::RunState& s, RecordingHost& host,
                             const std::vector<std::vector<std::string>>& program) {
    load(s, program);
    s.host = &host;
    s.scan_date_shown = "1130304";
    s.scan_stk = "2330";
    s.scan_stk_name = "台積電";
    radar::run_stock_program(s);
    return host.rows;
}

// A Print row that marks which line ran: the row begins with `mark`.
std::string show(const std::string& mark) { return "030000" + mark; }

TEST(RadarStatements, BlocksTakeTheRightBranch) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> program;
        std::vector<std::string> shows;
    };
    const Case cases[] = {
        {"If on 2 is taken", {{If, num("2"), Then}, {show("1")}, {EndIf}}, {"1"}},
        {"ElseIf on 2 is not",
         {{If, num("0"), Then}, {ElseIf, num("2"), Then}, {show("1")}, {Else}, {show("2")}, {EndIf}},
         {"2"}},
        {"an error takes no branch",
         {{If, num("1"), Div, num("0"), Then}, {show("1")}, {Else}, {show("2")}, {EndIf}},
         {"2"}},
        {"a taken branch skips the Else with its nested block",
         {{If, num("1"), Then},
          {show("1")},
          {Else},
          {If, num("1"), Then},
          {show("2")},
          {EndIf},
          {show("3")},
          {EndIf},
          {show("4")}},
         {"1", "4"}},
        {"a false ElseIf passes a nested block whole",
         {{If, num("0"), Then},
          {ElseIf, num("0"), Then},
          {If, num("1"), Then},
          {show("1")},
          {Else},
          {show("2")},
          {EndIf},
          {Else},
          {show("3")},
          {EndIf}},
         {"3"}},
        {"Goto to its own line ends the program", {{show("1")}, {Goto(20)}, {show("2")}}, {"1"}},
        {"Goto out of a block upward",
         {{If, num("1"), Then},
          {A, Eq, A, Plus, num("1")},
          {If, A, Lt, num("3"), Then},
          {Goto(20)},
          {EndIf},
          {show("1")},
          {EndIf},
          {show("2")}},
         {"1", "2"}},
        {"Goto jumps over lines", {{Goto(30)}, {show("1")}, {show("2")}}, {"2"}},
        {"Exit ends", {{Exit}, {show("1")}}, {}},
        {"a line beginning with a term does nothing", {{num("1")}, {Then}, {show("1")}}, {"1"}},
    };
    for (const Case& c : cases) {
        radar::RunState s;
        RecordingHost host;
        run(s, host, c.program);
        std::vector<std::string> marks;
        for (const auto& r : host.rows) marks.push_back(r.substr(0, r.find(' ')));
        EXPECT_EQ(marks, c.shows) << c.name;
    }
}

TEST(RadarStatements, ShowAndPrintRows) {
    radar::RunState s;
    RecordingHost host;
    s.scalar_vals[1] = 12.34567f;
    const auto rows =
        run(s, host, {{A, Eq, num("1234.5678")}, {Show}, {Show}, {"030100收盤 "}, {"030101B "}, {"030005名單"}});
    EXPECT_EQ(rows, (std::vector<std::string>{"[1130304] 2330 台積電", "[1130304] 2330 台積電", "收盤  1234.57",
                                              "B  12.346", "名單 2330 台積電"}));
    EXPECT_EQ(s.hit_rows.size(), 2u);
    EXPECT_EQ(s.hit_count, 2);
}

TEST(RadarStatements, VariablesKeepTheirValuesFromStockToStock) {
    radar::RunState s;
    RecordingHost host;
    for (int i = 0; i < 3; ++i) run(s, host, {{A, Eq, A, Plus, num("1")}});
    EXPECT_EQ(s.scalar_vals[0], 3);
}

TEST(RadarStatements, AGotoLoopEndsAtTheStepLimitOrAtTheStopButton) {
    {
        radar::RunState s;
        RecordingHost host;
        s.max_program_steps = 10000;
        run(s, host, {{A, Eq, A, Plus, num("1")}, {Goto(10)}});
        EXPECT_EQ(s.scalar_vals[0], 5000);
        ASSERT_EQ(host.logs.size(), 1u);
        EXPECT_GT(host.events, 0) << "the window's events run inside the loop";
    }
    {
        radar::RunState s;
        RecordingHost host;
        host.stop_after_events = &s;
        s.stop_check_lines = 100;
        run(s, host, {{A, Eq, A, Plus, num("1")}, {Goto(10)}});
        EXPECT_EQ(s.scalar_vals[0], 50) << "stopped at the first check";
        EXPECT_TRUE(host.logs.empty());
    }
}

TEST(RadarStatements, IfBlocksDeeperThanTwentyEndTheStocksProgram) {
    radar::RunState s;
    RecordingHost host;
    std::vector<std::vector<std::string>> program;
    for (int i = 0; i < 21; ++i) program.push_back({If, num("1"), Then});
    program.push_back({Show});
    for (int i = 0; i < 21; ++i) program.push_back({EndIf});
    run(s, host, program);
    EXPECT_EQ(s.hit_count, 0);
    EXPECT_EQ(host.logs.size(), 1u);
    program.erase(program.begin());
    program.pop_back();
    radar::RunState ok;
    RecordingHost quiet;
    run(ok, quiet, program);
    EXPECT_EQ(ok.hit_count, 1) << "twenty levels are fine";
}

TEST(RadarStructure, EachFaultHasItsMessage) {
    struct Case {
        std::vector<std::vector<std::string>> program;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {{{If, num("1"), Then}, {EndIf}}, std::nullopt},
        {{{EndIf}, {If, num("1"), Then}}, "有EndIf，沒有If!!"},
        {{{If, num("1"), Then}}, "If與EndIf沒有對應!!"},
        {{{ElseIf, num("1"), Then}, {If, num("1"), Then}, {EndIf}}, "ElseIf前沒有If!!"},
        {{{Else}, {If, num("1"), Then}, {EndIf}}, "Else前沒有If!!"},
        {{{If, num("1"), Then}, {Else}, {If, num("1"), Then}, {ElseIf, num("1"), Then}, {EndIf}, {EndIf}},
         "Else後不可有ElseIf!!"},
        {{{If, num("1"), Then}, {EndIf}, {ElseIf, num("1"), Then}}, std::nullopt},
        {{{Goto(30)}, {Show}}, "行號10 Goto位址錯誤!!"},
        // Targets beyond any whole number are beyond the program too.
        {{{"022"
           "10D0930"},
          {Show}},
         "行號10 Goto位址錯誤!!"},
        {{{"022"
           "-9e999"},
          {Show}},
         "行號10 Goto位址錯誤!!"},
    };
    for (const Case& c : cases) {
        radar::RunState s;
        load(s, c.program);
        EXPECT_EQ(radar::check_prg_structure(s), c.message);
    }
}

}  // namespace

namespace {

TEST(RadarProgram, TheTokensSayWhichSeriesToLoad) {
    struct Case {
        std::vector<std::string> toks;
        const char* dwm;
        const char* min;
    };
    const Case cases[] = {
        {{"100", "008", "0340A"}, "d  ", "00000000"},
        {{"100", "008", "0341B", "000", "0340C"}, " wm", "00000000"},
        {{"100", "008", "0410B"}, "d  ", "00000000"},  // a daily-only item reads the days whatever its letter
        {{"100", "008", "054投信020"}, "d  ", "00000000"},
        {{"100", "008", "1790", "000", "1860B", "000", "0631B 80"}, "d  ", "00000000"},  // daily-only indicators
        {{"100", "008", "0340D", "000", "0340K"}, "   ", "10000001"},
        {{"100", "008", "0250", "000", "0340L"}, "   ", "00000000"},
    };
    for (const Case& c : cases) {
        radar::RunState s;
        const auto needs = radar::build_tok_matrix(s, {radar_test::join(c.toks)});
        EXPECT_EQ(needs.dwm_flags, c.dwm) << radar_test::join(c.toks);
        EXPECT_EQ(needs.min_flags, c.min) << radar_test::join(c.toks);
        EXPECT_EQ(needs.max_toks, static_cast<int>(c.toks.size()));
    }
}

}  // namespace
