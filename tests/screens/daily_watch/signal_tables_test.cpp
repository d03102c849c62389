// The signal lists' reads and text rules on small comb.fan / user.fan fixtures.

#include <gtest/gtest.h>

#include "screens/daily_watch/signal_tables.h"
#include "support/data_folder.h"

namespace {

using namespace screens::daily_watch;

std::vector<std::string> codes_of(const auto& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.code);
    return out;
}

TEST(SignalDates, KeysShownFormsAndSlashedFormsConvertBothWays) {
    struct Case {
        const char* key;
        const char* shown;
        const char* slashed;
    };
    const Case cases[] = {
        {"A70625", "1070625", "107/06/25"},
        {"940427", "940427", "94/04/27"},
        {"B30101", "1130101", "113/01/01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown_from_key(c.key), c.shown) << c.key;
        EXPECT_EQ(key_from_shown(c.shown), c.key) << c.key;
        EXPECT_EQ(slashed_from_key(c.key), c.slashed) << c.key;
        EXPECT_EQ(shown_from_slashed(c.slashed), c.shown) << c.key;
    }
    EXPECT_EQ(shown_from_key(""), "");
    EXPECT_EQ(slashed_from_key(""), "//") << "an empty date heads the lists with two slashes";
    EXPECT_EQ(key_from_shown("1X70625"), "1X70625") << "a caption that is no date is used as it is";
}

TEST(SignalDayRows, OnlyCodesOfThreeOrFourDigitsNameADayTable) {
    test_support::DataFolder f;
    f.add_day_bars("2330", {{"A70625", 99, 103, 98, 102, 1500, 2}});
    f.add_day_bars("000", {{"A70625", 9000, 9100, 8900, 9050, 1, 50}});
    auto user = f.open(db::Database::user);
    DayQuoteReader reader(user);
    const auto q = reader.read("2330", "A70625");
    ASSERT_TRUE(q);
    EXPECT_FLOAT_EQ(q->previous_close(), 100);
    EXPECT_FLOAT_EQ(q->qty, 1500);
    EXPECT_TRUE(reader.read("000", "A70625"));
    for (const char* bad : {"", "2330 ", "12345", "23\"0", "ab12", "1101"})
        EXPECT_FALSE(reader.read(bad, "A70625")) << "'" << bad << "' (1101 has no table)";
    EXPECT_FALSE(reader.read("2330", "A70626")) << "no row that day";
}

TEST(SignalDayRows, ColoursAndPercentAgainstThePreviousClose) {
    EXPECT_EQ(trend_color(51, 50), ui::RGB(255, 0, 0));
    EXPECT_EQ(trend_color(49, 50), ui::RGB(0, 96, 0));
    EXPECT_EQ(trend_color(50, 50), ui::RGB(0, 0, 0));
    EXPECT_EQ(change_percent(0, 50), "0.00%");
    EXPECT_EQ(change_percent(-1, 80), "-1.25%");
    EXPECT_EQ(change_percent(0.25f, 50), "0.50%");
    EXPECT_EQ(change_percent(2, 0), "0%");
    EXPECT_EQ(change_percent(2, -3), "0%");
}

TEST(SignalPatterns, ADayListsEverySideOnceAndAPatternItsNewestHundred) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.add_stock("1101", "台泥");
    std::vector<db::Params> rows;
    rows.push_back({"2330", "A70625", "晨星", "吊人"});
    rows.push_back({"1101", "A70625", "", "吊人"});
    rows.push_back({"9999", "A70625", nullptr, "烏雲罩頂"});
    rows.push_back({"1102", "A70624", "晨星", nullptr});
    // 150 occurrences of one bear pattern over 75 days, two stocks a day.
    const auto days = test_support::weekday_keys({2017, 1, 2}, 75);
    for (const auto& d : days) {
        rows.push_back({"3008", d, nullptr, "三烏鴉"});
        rows.push_back({"2002", d, nullptr, "三烏鴉"});
    }
    f.insert_rows(db::Database::comb, "kstylus", {"stk_no", "stk_date", "up", "down"}, rows);
    auto comb = f.open(db::Database::comb);

    const auto bears = patterns_of_day(comb, PatternSide::bear, "A70625");
    EXPECT_EQ(codes_of(bears), (std::vector<std::string>{"1101", "2330", "9999"}));
    EXPECT_EQ(bears[1].name, "台積電");
    EXPECT_EQ(bears[2].name, "") << "a stock stkname lacks keeps its row";
    EXPECT_EQ(bears[2].pattern, "烏雲罩頂");
    EXPECT_EQ(codes_of(patterns_of_day(comb, PatternSide::bull, "A70625")), std::vector<std::string>{"2330"})
        << "empty and null sides are no pattern";

    const auto crows = occurrences_of(comb, PatternSide::bear, "三烏鴉");
    ASSERT_EQ(crows.size(), 100u);
    EXPECT_EQ(crows[0].date, days.back());
    EXPECT_EQ(codes_of(std::vector{crows[0], crows[1]}), (std::vector<std::string>{"2002", "3008"}));
    EXPECT_EQ(crows[99].date, days[25]) << "the newest 50 days";

    EXPECT_EQ(pattern_names(comb, PatternSide::bear), (std::vector<std::string>{"三烏鴉", "吊人", "烏雲罩頂"}));
    EXPECT_EQ(pattern_names(comb, PatternSide::bull), (std::vector<std::string>{"", "晨星"}));
    EXPECT_EQ(newest_date(comb, "kstylus"), "A70625");
}

TEST(SignalBol, MarksSplitTheListsOrderedByCodeOrTodaysRatio) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.insert_rows(db::Database::comb, "bol", {"stk_no", "mark", "rate_0", "rate_1"},
                  {{"2330", "N", 2.5, 3.5},
                   {"1101", "N", 2.5, 3.25},
                   {"2002", "N", 5, 1},
                   {"3008", "Y", 1, 9},
                   {"4000", "X", 1, 1}});
    auto comb = f.open(db::Database::comb);
    const auto by_code = bol_rows(comb, "N", false);
    EXPECT_EQ(codes_of(by_code), (std::vector<std::string>{"1101", "2002", "2330"}));
    EXPECT_EQ(codes_of(bol_rows(comb, "N", true)), (std::vector<std::string>{"2002", "1101", "2330"}));
    EXPECT_EQ(codes_of(bol_rows(comb, "Y", false)), std::vector<std::string>{"3008"});
    EXPECT_FALSE(by_code[0].widened()) << "0.75 wider";
    EXPECT_FALSE(by_code[1].widened()) << "narrower";
    EXPECT_TRUE(by_code[2].widened()) << "exactly one point wider";
}

TEST(SignalInout, OnlyTheReportDaysCodesAreSplitByTodaysSignalAndDecoded) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.insert_rows(db::Database::comb, "bali", {"stk_no", "stk_date", "inout"},
                  {{"2330", "A70625", "R↑B↓"},
                   {"1101", "A70625", "B+RX"},
                   {"1102", "A70625", "Rx=x"},
                   {"1103", "A70625", "RRR="},
                   {"1104", "A70625", "===="},
                   {"1105", "A70625", nullptr},
                   {"1106", "A70624", "RRB↓"}});
    auto comb = f.open(db::Database::comb);
    const InoutLists l = inout_lists(comb, "A70625");
    EXPECT_EQ(codes_of(l.sell), (std::vector<std::string>{"1102", "2330"}));
    EXPECT_EQ(codes_of(l.buy), (std::vector<std::string>{"1101", "1103"}));
    EXPECT_EQ(l.sell[1].name, "台積電");
    EXPECT_EQ(newest_inout_date(comb), "A70625");

    struct Case {
        const char* ch;
        bool candle;
        const char* text;
        ui::Color color;
    };
    const Case cases[] = {
        {"R", true, "紅K", ui::RGB(128, 0, 0)},        {"B", true, "黑K", ui::RGB(0, 0, 96)},
        {"=", true, "十字線", ui::RGB(128, 128, 128)}, {"", true, "十字線", ui::RGB(128, 128, 128)},
        {"↑", false, "█", ui::RGB(255, 0, 0)},         {"+", false, "▆", ui::RGB(255, 0, 0)},
        {"X", false, "▂", ui::RGB(255, 0, 0)},         {"↓", false, "█", ui::RGB(0, 96, 0)},
        {"-", false, "▆", ui::RGB(0, 96, 0)},          {"x", false, "▂", ui::RGB(0, 96, 0)},
        {"=", false, "█", ui::RGB(0, 96, 0)},
    };
    for (const Case& c : cases) {
        const CodeCell cell = c.candle ? candle_cell(c.ch) : signal_cell(c.ch);
        EXPECT_EQ(cell.text, c.text) << c.ch;
        EXPECT_EQ(cell.color, c.color) << c.ch;
    }
}

TEST(SignalScores, SidesOrdersStarsAndSurgeFlags) {
    test_support::DataFolder f;
    f.insert_rows(db::Database::comb, "signal", {"stk_no", "stk_date", "ttl", "attn", "dragon"},
                  {{"2330", "A70625", 3, 3, "Y"},
                   {"1101", "A70625", 3, 0, "y"},
                   {"2002", "A70625", 0, "強", "N"},
                   {"3008", "A70625", 5, 1e9, nullptr},
                   {"1102", "A70625", -1, 2.5, "Y"},
                   {"1103", "A70625", -4, -2, ""},
                   {"1104", "A70624", 9, 1, "Y"}});
    auto comb = f.open(db::Database::comb);
    const auto bull = score_rows(comb, "A70625", true, true);
    EXPECT_EQ(codes_of(bull), (std::vector<std::string>{"3008", "1101", "2330", "2002"}));
    EXPECT_EQ(codes_of(score_rows(comb, "A70625", false, true)), (std::vector<std::string>{"1103", "1102"}));
    EXPECT_EQ(codes_of(score_rows(comb, "A70625", true, false)),
              (std::vector<std::string>{"1101", "2002", "2330", "3008"}));
    EXPECT_EQ(bull[2].stars, 3);
    EXPECT_TRUE(bull[2].dragon);
    EXPECT_FALSE(bull[1].dragon) << "a lower-case y is no surge";
    EXPECT_EQ(bull[3].stars, 0) << "a strength that is not a number";
    EXPECT_EQ(bull[0].stars, kMaxStars);
    const auto bear = score_rows(comb, "A70625", false, true);
    EXPECT_EQ(bear[1].stars, 2) << "2.5 rounds to even";
    EXPECT_EQ(bear[0].stars, 0);
    EXPECT_EQ(star_text(3), "★★★");
    EXPECT_EQ(newest_date(comb, "signal"), "A70625");
}

TEST(SignalMarks, UnmarkingKeepsTheOrderAndTheFiveHundredAndFirstIsRefused) {
    MarkedStocks m;
    for (const char* s : {"A", "B", "C"}) EXPECT_EQ(m.toggle(s), MarkedStocks::Toggle::marked);
    EXPECT_EQ(m.toggle("B"), MarkedStocks::Toggle::unmarked);
    EXPECT_EQ(m.entries(), (std::vector<std::string>{"A", "C"}));
    for (int i = 0; i < MarkedStocks::kMaxMarks - 2; ++i) m.toggle(std::to_string(i));
    EXPECT_EQ(m.toggle("one more"), MarkedStocks::Toggle::full);
    EXPECT_EQ(m.entries().size(), 500u);
    EXPECT_EQ(m.toggle("A"), MarkedStocks::Toggle::unmarked) << "a full list still unmarks";
}

}  // namespace
