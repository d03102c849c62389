#include "data/exchange/page_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

using namespace data::exchange;
using common::Date;

TEST(PageValues, NumberCellsInEveryFormOfThePages) {
    struct Case {
        const char* text;
        CellKind kind;
        double value;
    };
    const Case cases[] = {
        {"148,413,161", CellKind::value, 148413161},
        {"80,057,158,264", CellKind::value, 80057158264},
        {"17,939.79", CellKind::value, 17939.79},
        {"543.00", CellKind::value, 543},
        {"-180.0000", CellKind::value, -180},
        {"+2.00", CellKind::value, 2},
        {"-2.50 ", CellKind::value, -2.5},
        {" 0.00", CellKind::value, 0},
        {"\t12\xE3\x80\x80", CellKind::value, 12},
        {"\xE3\x80\x80"
         "7.5",
         CellKind::value, 7.5},
        {"8\xC2\xA0", CellKind::value, 8},
        {"--", CellKind::blank, 0},
        {" ---", CellKind::blank, 0},
        {"--- ", CellKind::blank, 0},
        {"-", CellKind::blank, 0},
        {"X", CellKind::blank, 0},
        {"N/A", CellKind::blank, 0},
        {"", CellKind::blank, 0},
        {"   ", CellKind::blank, 0},
        {"除息 ", CellKind::bad, 0},
        {"1,2", CellKind::value, 12},
        {",12", CellKind::bad, 0},
        {"12,", CellKind::bad, 0},
        {"1.2.3", CellKind::bad, 0},
        {"1.", CellKind::bad, 0},
        {".5", CellKind::bad, 0},
        {"+", CellKind::bad, 0},
        {"1e3", CellKind::bad, 0},
        {"2.78%", CellKind::bad, 0},
        {"12 34", CellKind::bad, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberCell n = read_number_cell(c.text);
        EXPECT_EQ(n.kind, c.kind);
        if (c.kind == CellKind::value) {
            EXPECT_DOUBLE_EQ(n.value, c.value);
        }
    }
    EXPECT_FALSE(page_figure("--").has_value());
    EXPECT_FALSE(page_figure("abc").has_value());
    EXPECT_EQ(page_figure("1,209"), 1209);
}

// A number cell reads to the very double the shortest decimal text names, for
// every length of whole part and fraction: as from_chars reads the text.
TEST(PageValues, NumberCellsReadToTheNearestDouble) {
    std::mt19937_64 random(7);
    for (int whole = 0; whole <= 16; ++whole) {
        for (int after = 0; after <= 17; ++after) {
            for (int n = 0; n < 200; ++n) {
                std::string text = n % 2 ? "-" : "";
                for (int i = 0; i < whole; ++i) text += char('0' + random() % 10);
                if (whole == 0) text += '0';
                if (after > 0) text += '.';
                for (int i = 0; i < after; ++i) text += char('0' + random() % 10);
                double want = 0;
                std::from_chars(text.data(), text.data() + text.size(), want);
                const NumberCell got = read_number_cell(text);
                ASSERT_EQ(got.kind, CellKind::value) << text;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got.value), std::bit_cast<std::uint64_t>(want)) << text;
            }
        }
    }
}

TEST(PageValues, JsonCellsMixBareNumbersAndStrings) {
    const common::JsonValue row = common::parse_json(R"(["2.03",110,"15.88",71.73,null,"",[1]])");
    EXPECT_EQ(page_figure(row.items[0]), 2.03);
    EXPECT_EQ(page_figure(row.items[1]), 110);
    EXPECT_EQ(page_figure(row.items[3]), 71.73);
    EXPECT_FALSE(page_figure(row.items[4]).has_value());
    EXPECT_FALSE(page_figure(row.items[5]).has_value());
    EXPECT_FALSE(page_figure(row.items[6]).has_value());
    EXPECT_EQ(cell_text(row.items[1]), "110");
    EXPECT_EQ(cell_text(row.items[4]), "");
}

TEST(PageValues, SignCellsWithAndWithoutTheirHtml) {
    struct Case {
        const char* text;
        PageSign sign;
    };
    const Case cases[] = {
        {"<p style= color:red>+</p>", PageSign::up},
        {"<p style= color:green>-</p>", PageSign::down},
        {"<p style ='color:green'>-</p>", PageSign::down},
        {"<p>X</p>", PageSign::no_compare},
        {"<p> </p>", PageSign::flat},
        {"+", PageSign::up},
        {"-", PageSign::down},
        {"X", PageSign::no_compare},
        {"", PageSign::flat},
        {"<p>?</p>", PageSign::unknown},
        {"up", PageSign::unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(read_sign_cell(c.text), c.sign) << c.text;
}

TEST(PageValues, SignedChangesAndTheirExRightsTexts) {
    struct Case {
        const char* text;
        Figure value;
        bool no_compare, ex_mark;
    };
    const Case cases[] = {
        {"+37.00", 37.0, false, false},       {"-2.50 ", -2.5, false, false},
        {"0.00", 0.0, false, false},          {" 0.00", 0.0, false, false},
        {"-180.0000", -180.0, false, false},  {" ---", std::nullopt, false, false},
        {"--- ", std::nullopt, false, false}, {"除息 ", std::nullopt, true, true},
        {"除權", std::nullopt, true, true},   {"除權息", std::nullopt, true, true},
        {"X0.00", std::nullopt, true, false}, {"abc", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PageChange ch = read_change_cell(c.text);
        EXPECT_EQ(ch.value, c.value);
        EXPECT_EQ(ch.no_compare, c.no_compare);
        EXPECT_EQ(ch.ex_mark, c.ex_mark);
    }
}

TEST(PageValues, DatesInEveryFormOfThePages) {
    struct Case {
        const char* text;
        std::optional<Date> date;
    };
    const Case cases[] = {
        {"112/01/30", Date{2023, 1, 30}},
        {" 94/01/03", Date{2005, 1, 3}},
        {"113年03月04日", Date{2024, 3, 4}},
        {"2024年03月04日", Date{2024, 3, 4}},
        {"1150717", Date{2026, 7, 17}},
        {"940103", Date{2005, 1, 3}},
        {"113/03/22＊", Date{2024, 3, 22}},
        {"113/03/22*", Date{2024, 3, 22}},
        {"113/03/22 ＊", Date{2024, 3, 22}},
        {"2026-01-01", Date{2026, 1, 1}},
        {"2023/01/30", Date{2023, 1, 30}},
        {"20230130", Date{2023, 1, 30}},
        {"1994/09/05", Date{1994, 9, 5}},
        {"106/5/2", Date{2017, 5, 2}},
        {"112/02/30", std::nullopt},
        {"112/13/01", std::nullopt},
        {"0/01/01", std::nullopt},
        {"20231301", std::nullopt},
        {"112/01", std::nullopt},
        {"112-01/30", std::nullopt},
        {"11201301", std::nullopt},
        {"12345", std::nullopt},
        {"113年03月", std::nullopt},
        {"", std::nullopt},
        {"a/b/c", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_page_date(c.text), c.date) << c.text;
    EXPECT_EQ(shown_date(Date{2023, 1, 30}), "2023/01/30");
}

TEST(PageValues, NamesAndHeadersLoseTheirPadding) {
    EXPECT_EQ(clean_name("台積電          "), "台積電");
    EXPECT_EQ(clean_name("\t台泥"), "台泥");
    EXPECT_EQ(clean_name("元太\xE3\x80\x80"), "元太");
    EXPECT_EQ(clean_name("富驛-KY"), "富驛-KY");
    EXPECT_EQ(clean_name(" \xC2\xA0"), "");
    EXPECT_EQ(header_key("次日 漲停價"), "次日漲停價");
    EXPECT_EQ(header_key("次日<br>漲停價"), "次日漲停價");
    EXPECT_EQ(header_key(" 日 期"), "日期");
    EXPECT_EQ(header_key("漲跌(+/-)"), "漲跌(+/-)");
}

TEST(PageValues, BlockPagesAndHtmlAreTold) {
    const char* block =
        "<html><body>因為安全性考量，您所執行的頁面無法呈現。<BR>FOR SECURITY REASONS, THIS PAGE CAN NOT BE "
        "ACCESSED.<BR></body></html>";
    EXPECT_TRUE(looks_like_block_page(block));
    EXPECT_TRUE(looks_like_block_page("因為安全性考量，您所執行的頁面無法呈現。"));
    EXPECT_FALSE(looks_like_block_page(R"({"stat":"OK"})"));
    EXPECT_TRUE(looks_like_html(block));
    EXPECT_TRUE(looks_like_html("\xEF\xBB\xBF \n<!DOCTYPE html>"));
    EXPECT_FALSE(looks_like_html(R"({"stat":"OK"})"));
    EXPECT_FALSE(looks_like_html(""));
}
