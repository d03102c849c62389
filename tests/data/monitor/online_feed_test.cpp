#include <gtest/gtest.h>

#include <stdexcept>

#include "common/errors.h"
#include "data/monitor/online_board.h"
#include "data/monitor/online_feed.h"
#include "feed_fixture.h"
#include "support/data_folder.h"

namespace {

using monitor_test::digits;
using monitor_test::enc;
using monitor_test::line;
using monitor_test::Rec;
using monitor_test::record;

const data::FeedDigitTable& table() {
    static const data::FeedDigitTable t = data::build_feed_digit_table(digits);
    return t;
}

TEST(FeedDigitTable, ComesFromEightyDifferentPrintableCharacters) {
    const auto& t = table();
    EXPECT_EQ(t['0'], 0);
    EXPECT_EQ(t['A'], 10);
    EXPECT_EQ(t['['], 79);
    EXPECT_EQ(t['<'], -1);
    EXPECT_EQ(t[' '], -1);

    std::string dup = digits;
    dup[79] = '0';
    std::string blank = digits;
    blank[40] = ' ';
    std::string high = digits;
    high[3] = '\x80';
    for (const std::string& bad : {digits.substr(1), digits + "]", dup, blank, high})
        EXPECT_THROW(data::build_feed_digit_table(bad), std::invalid_argument) << bad;
}

TEST(FeedDigitTable, IsReadFromTheSettingsFile) {
    test_support::DataFolder f(false);
    EXPECT_THROW(data::read_feed_digit_table(), common::FileError);
    f.write_file("feed_digits.inf", digits + "\r\nanything\r\n");
    EXPECT_EQ(data::read_feed_digit_table(), table());
    f.write_file("feed_digits.inf", digits.substr(0, 70) + "\r\n");
    try {
        data::read_feed_digit_table();
        ADD_FAILURE() << "a short table was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("feed_digits.inf"), std::string::npos) << e.what();
    }
}

TEST(FeedDigits, DecodeBaseEightyFields) {
    struct Case {
        std::string field;
        double value;
        bool bad;
    };
    const Case cases[] = {
        {"", 0, false},       {"5", 5, false},
        {"100", 6400, false}, {"[[[", 511999, false},
        {"12", 82, false},                                  // a field cut short weighs its remaining digits
        {"2<3", 12800, true},                               // the digits before a non-digit count at their full weight
        {"<12", 0, true},     {"1\xe5\x8f\xb0", 80, true},  // a double-byte character is never a digit
    };
    for (const auto& c : cases) {
        bool bad = false;
        EXPECT_EQ(data::decode_feed_num(c.field, table(), &bad), c.value) << c.field;
        EXPECT_EQ(bad, c.bad) << c.field;
    }
}

const char* const today = "20151214";

TEST(FeedDecode, ReadsTheLinesOfTodayInOrder) {
    const std::vector<std::string> values = {
        line(today, "090512",
             {{1101, 1000, 1080, 990, 1050, 1060, 1000, 1}, {2330, 50000, 51000, 49500, 50500, 0, 50000, 2}}),
        line("20151211", "133000", {{1102, 1, 1, 1, 1, 1, 1, 1}}),  // yesterday: skipped
        line(today, "090510", {{2002, 2000, 2000, 2000, 2000, 2100, 1900, 3}}),
        line(today, "090500", {}),  // date and time only
        "cells after the fourth are not read",
    };
    const auto a = data::decode_feed(values, today, table());
    ASSERT_EQ(a.status, data::FeedStatus::ok);
    EXPECT_EQ(a.data_time, "09:05:12");
    EXPECT_EQ(a.bad_fields, 0);
    ASSERT_EQ(a.rows.size(), 3u);
    EXPECT_EQ(a.rows[0], (data::FeedRow{1101, 10.0f, 10.8f, 9.9f, 10.5f, 10.6f, 10.0f, 1}));
    EXPECT_EQ(a.rows[1].code, 2330);
    EXPECT_EQ(a.rows[1].last, 505.0f);
    EXPECT_EQ(a.rows[2].code, 2002);
}

TEST(FeedDecode, ShortRecordStaleLineAndOrder) {
    // A record cut to 5 characters: code from 3, open from 2, the rest 0.
    {
        const std::string cut = line(today, "100000", {{1101, 1000, 1000, 1000, 1000, 1000, 1000, 1}}) + enc(1216) +
                                enc(7 * 80 + 3, 3).substr(1);
        const auto a = data::decode_feed({cut, "", "", ""}, today, table());
        ASSERT_EQ(a.rows.size(), 2u);
        EXPECT_EQ(a.rows[1], (data::FeedRow{1216, static_cast<float>(563 / 100.0), 0, 0, 0, 0, 0, 0}));
    }
    // Line 1 of another day: nothing is read.
    {
        const auto a =
            data::decode_feed({line("20151211", "133000", {{1101, 1, 1, 1, 1, 1, 1, 1}}), "", "", ""}, today, table());
        EXPECT_EQ(a.status, data::FeedStatus::not_today);
        EXPECT_TRUE(a.rows.empty());
        EXPECT_TRUE(a.data_time.empty());
    }
    // Line 1 with no records.
    {
        const auto a = data::decode_feed({line(today, "090000", {}), "", "", ""}, today, table());
        EXPECT_EQ(a.status, data::FeedStatus::ok);
        EXPECT_EQ(a.data_time, "09:00:00");
        EXPECT_TRUE(a.rows.empty());
    }
    // Fewer than four values: not a feed answer.
    EXPECT_EQ(data::decode_feed({line(today, "090000", {}), "", ""}, today, table()).status,
              data::FeedStatus::too_few_lines);
    // Quote records first, band records after, each in the order read.
    {
        const auto a =
            data::decode_feed({line(today, "090000", {{1, 0, 0, 0, 0, 0, 0, 8}, {2, 0, 0, 0, 0, 0, 0, 1}}),
                               line(today, "090000", {{3, 0, 0, 0, 0, 0, 0, 8}, {4, 0, 0, 0, 0, 0, 0, 3}}), "", ""},
                              today, table());
        std::vector<float> codes;
        for (const auto& r : a.rows) codes.push_back(r.code);
        EXPECT_EQ(codes, (std::vector<float>{2, 4, 1, 3}));
    }
}

TEST(FeedDecode, BadDigitsAreCountedAndRecordsStopAtTheBoardSize) {
    std::vector<Rec> many;
    for (int i = 0; i < 100; ++i) many.push_back({1000L + i, 1000, 1000, 1000, 1000, 1000, 1000, i % 2 ? 8 : 1});
    std::string l1 = line(today, "090000", many);
    l1[14 + 3] = '<';        // first record: its open price holds a non-digit
    l1[14 + 22 + 21] = '>';  // second record: its kind
    const auto a = data::decode_feed({l1, line(today, "090000", many), "", ""}, today, table());
    EXPECT_EQ(a.bad_fields, 2);
    ASSERT_EQ(a.rows.size(), 150u);
    EXPECT_EQ(a.rows[0].open, 0.0f);
    EXPECT_EQ(a.rows[0].code, 1000);
    EXPECT_EQ(a.rows[1].code, 1001);  // its kind read as 0: a quote record
    // The 150 read: 100 of line 1 and 50 of line 2, quotes first.
    int bands = 0;
    for (const auto& r : a.rows) bands += r.is_band();
    EXPECT_EQ(bands, 49 + 25);
    EXPECT_EQ(a.rows.back().code, 1049);
}

TEST(FeedUrl, CarriesTheTimeAndTwoRandomNumbers) {
    const std::string u = data::online_feed_url("http://h/x/");
    EXPECT_EQ(u.rfind("http://h/x/online_data.asp?dmp=", 0), 0u) << u;
    EXPECT_NE(u.find("&NoCache="), std::string::npos) << u;
}

TEST(BoardNumbers, ChangeTextScaleAndPrintedNumbers) {
    EXPECT_EQ(data::change_text(10.5f, 10.0f), "+0.5");
    EXPECT_EQ(data::change_text(9.9f, 10.0f), "-0.1");
    EXPECT_EQ(data::change_text(10.0f, 10.0f), "0");
    EXPECT_EQ(data::change_text(10.2f, 10.0f), "+0.2");

    EXPECT_EQ(data::board_number_text(1101), " 1101 ");
    EXPECT_EQ(data::board_number_text(10.1f), " 10.1 ");
    EXPECT_EQ(data::board_number_text(-2), "-2 ");

    const auto q = data::quote_scale(10);
    EXPECT_NEAR(q.y(10.7f), 400, 1e-3);
    EXPECT_NEAR(q.y(9.3f), 1650, 1e-3);
    EXPECT_NEAR(q.y(10), 1025, 1e-3);
    const auto b = data::band_scale(0, 0);
    EXPECT_EQ(b.s, 0);
    EXPECT_EQ(b.y(12), 1650);
}

TEST(GroupCodes, IndustryRangesAndConceptGroups) {
    test_support::DataFolder f;
    auto add = [&](const std::string& name, std::vector<std::string> codes) {
        for (const auto& c : codes) f.insert(db::Database::user, "concept", {{"cept_name", name}, {"stk_no", c}});
    };
    add("AI", {" 2330", "2454 ", "0050", "3008"});
    add("三檔", {"1101", "1102", "1103"});
    add("五G類股", {"1", "2", "3", "4"});

    EXPECT_EQ(data::concept_group_names(), (std::vector<std::string>{"AI", "五G類股"}));
    EXPECT_EQ(data::group_codes("AI"), (std::vector<std::string>{"2330", "2454", "0050", "3008"}));
    EXPECT_TRUE(data::group_codes("").empty());

    struct Case {
        const char* entry;
        std::size_t count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"水泥類股(11)", 100, "1100", "1199"},
        {"電子類股(23,24,30)", 300, "2300", "3099"},
        {"櫃-電子類股(53,54,61,62)", 400, "5300", "6299"},
        {"櫃-營建類股(55,64)", 200, "5500", "6499"},
        {" 二類股(80)", 100, "8000", "8099"},
        {"五G類股", 100, "0", "99"},  // shaped like an industry entry: taken as one
    };
    for (const auto& c : cases) {
        const auto codes = data::group_codes(c.entry);
        ASSERT_EQ(codes.size(), c.count) << c.entry;
        EXPECT_EQ(codes.front(), c.first) << c.entry;
        EXPECT_EQ(codes.back(), c.last) << c.entry;
    }
    const auto e = data::group_codes("電子類股(23,24,30)");
    for (const char* code : {"2330", "2499", "3008"}) EXPECT_NE(std::find(e.begin(), e.end(), code), e.end()) << code;
    EXPECT_EQ(std::find(e.begin(), e.end(), "2500"), e.end());
    // Every entry of the lists yields codes.
    for (const char* entry : data::industry_entries) EXPECT_GE(data::group_codes(entry).size(), 100u) << entry;
}

}  // namespace
