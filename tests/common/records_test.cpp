#include "common/errors.h"
#include "common/records.h"
#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "support/hostile_texts.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace common;

namespace {

std::vector<std::string> all_fields(const std::string& text) {
    RecordReader r(text);
    std::vector<std::string> fields;
    while (!r.at_end()) fields.push_back(r.read_text());
    return fields;
}

}  // namespace

TEST(RecordWriter, WritesQuotedTextBareNumbersCommasAndCrLf) {
    RecordWriter w;
    w.text_line("2").text_line("C:\\pics\\b1.bmp").number_line(255).number_line(16777215);
    w.text("a").number(-2.5).number(0.5).text("").end_line();
    w.number(1800).single(0.1).number(1e15).number(-0.0).end_line();
    w.text_line("say \"hi\"");
    EXPECT_EQ(w.str(),
              "\"2\"\r\n\"C:\\pics\\b1.bmp\"\r\n255\r\n16777215\r\n"
              "\"a\",-2.5,0.5,\"\"\r\n"
              "1800,0.1,1E+15,0\r\n"
              "\"say 'hi'\"\r\n");
}

TEST(RecordReader, ReadsFieldByField) {
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n\r\n", {}},
        {"\"a,b\"\r\n", {"a,b"}},  // commas inside quotes stay
        {"1800, 2\r\n-3 ,x y \n", {"1800", "2", "-3", "x y"}},
        {"  \"  padded \"  \r\n", {"  padded "}},  // blanks inside quotes stay
        {"\"a\"junk,\"b\"\r\n", {"a", "b"}},       // after the closing quote up to the comma is dropped
        {"\"\"\r\n\"b\"", {"", "b"}},              // empty quoted field, no final line end
        {"a,,b\r\n", {"a", "", "b"}},
        {"\"a\",", {"a", ""}},  // a final comma ends with an empty field
        {"\"a\",\r\n", {"a", ""}},
        {"\"a\",\r\n\"b\"\r\n", {"a", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},  // an empty line is an empty field
        {"\"a\"\r\n\r\n\r\n", {"a"}},        // blank lines at the end are not fields
        {"a\rb\nc", {"a", "b", "c"}},
        {"\"two\r\nlines\",x", {"two\r\nlines", "x"}},
        {"\"open", {"open"}},  // no closing quote: runs to the end
        {"\t\"台積電\"\r\n", {"台積電"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(all_fields(c.text), c.fields);
    }
}

// Blank lines read one by one in linear time: a 400 KB list of blank lines
// before its last code (a reader that looked for the end by scanning the rest
// of the text at every field would take minutes here).
TEST(RecordReader, ManyBlankLinesReadInOnePass) {
    std::string text;
    for (int i = 0; i < 200'000; ++i) text += "\r\n";
    text += "\"2330\"\r\n\r\n";
    RecordReader r(text);
    int fields = 0;
    std::string last;
    while (!r.at_end()) {
        last = r.read_text();
        ++fields;
    }
    EXPECT_EQ(fields, 200'001);
    EXPECT_EQ(last, "2330");
}

TEST(RecordReader, NumbersAndErrors) {
    RecordReader r("\"1\"\r\n\"30\"\r\n 2.5 \r\n\r\n-1E3\r\nabc\r\n40000\r\n", "autodl.inf");
    EXPECT_EQ(r.read_text(), "1");
    EXPECT_EQ(r.read_int16(), 30);  // a quoted number reads as a number
    EXPECT_EQ(r.read_number(), 2.5);
    EXPECT_EQ(r.read_number(), 0.0);  // empty field
    EXPECT_EQ(r.read_int32(), -1000);
    try {
        r.read_number();
        FAIL() << "no error";
    } catch (const RecordError& e) {
        EXPECT_EQ(e.field(), 6);
        EXPECT_EQ(e.source(), "autodl.inf");
        EXPECT_NE(std::string(e.what()).find("abc"), std::string::npos);
    }
    EXPECT_THROW(r.read_int16(), RecordError);  // 40000 does not fit
    EXPECT_EQ(r.fields_read(), 7);
    EXPECT_TRUE(r.at_end());
    try {
        r.read_text();
        FAIL() << "no error";
    } catch (const RecordError& e) {
        EXPECT_EQ(e.field(), 8);
        EXPECT_NE(std::string(e.what()).find("autodl.inf"), std::string::npos);
    }
}

TEST(RecordFile, RoundTripsThroughCodePage950) {
    common_test::TempDir dir;
    std::string path = dir.file("repdesk.inf");
    RecordWriter w;
    w.text("1101  台泥, 水泥").text("").number(-12.25).text(" 2 ").end_line();
    w.text_line("\"edge\"").number_line(0.5).text_line("");
    w.save(path);

    std::string bytes = read_file_bytes(path);
    EXPECT_NE(bytes.find("\xa5\x78\xaa\x64"), std::string::npos);  // 台泥 in code page 950
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\"\"\r\n");

    RecordReader r = RecordReader::from_file(path);
    EXPECT_EQ(r.read_text(), "1101  台泥, 水泥");
    EXPECT_EQ(r.read_text(), "");
    EXPECT_EQ(r.read_number(), -12.25);
    EXPECT_EQ(r.read_text(), " 2 ");
    EXPECT_EQ(r.read_text(), "'edge'");
    EXPECT_EQ(r.read_number(), 0.5);
    EXPECT_EQ(r.read_text(), "");
    EXPECT_TRUE(r.at_end());
}

// Each text is written as the writer's form and read back so; a text the
// file's encoding cannot hold is refused and the old file stays.
TEST(RecordFile, HostileTextsReadBackAsTheirWrittenForm) {
    common_test::TempDir dir;
    const std::string path = dir.file("t.inf"), list = dir.file("t.sel");
    for (const test_support::HostileText& c : test_support::hostile_texts()) {
        RecordWriter w;
        w.text_line(c.text).plain_text_line(c.text).text("end").save(path);
        RecordReader r = RecordReader::from_file(path);
        EXPECT_EQ(r.read_text(), c.as_text) << c.name;
        EXPECT_EQ(r.read_text(), c.as_plain) << c.name;
        EXPECT_TRUE(is_plain_record_text(c.as_plain)) << c.name;
        EXPECT_FALSE(is_plain_record_text(c.text)) << c.name;
        EXPECT_EQ(r.read_text(), "end") << c.name;
        EXPECT_TRUE(r.at_end()) << c.name;

        write_stock_list(list, {c.text, "2330 台積電"});
        EXPECT_EQ(read_stock_list(list), (std::vector<std::string>{c.as_text, "2330 台積電"})) << c.name;
    }
    const std::string kept = read_file_bytes(list);
    for (const char* unwritable : {"\xf0\x9f\x98\x80",
                                   "a\xff"
                                   "b"}) {  // no code page 950 character; no UTF-8
        EXPECT_THROW(write_stock_list(list, {"1101", unwritable}), EncodingError);
        EXPECT_EQ(read_file_bytes(list), kept);
    }
}

TEST(StockListFile, RoundTripsByteForByte) {
    common_test::TempDir dir;
    const std::vector<std::string> list = {"2330  台積電", "1101 台泥,水泥", "000  加權指數", "9999 x"};
    std::string a = dir.file("a.sel"), b = dir.file("b.stk");
    write_stock_list(a, list);
    std::string bytes = read_file_bytes(a);
    EXPECT_EQ(bytes.substr(0, 16), "\"2330  \xa5\x78\xbf\x6e\xb9\x71\"\r\n");
    EXPECT_EQ(read_stock_list(a), list);
    write_stock_list(b, read_stock_list(a));
    EXPECT_EQ(read_file_bytes(b), bytes);

    write_stock_list(b, {});
    EXPECT_EQ(read_file_bytes(b), "");
    EXPECT_TRUE(read_stock_list(b).empty());
    EXPECT_THROW(read_stock_list(dir.file("none.sel")), FileError);
}

TEST(StockListFile, ReadsHandWrittenAndBrokenFiles) {
    common_test::TempDir dir;
    std::string path = dir.file("hand.sel");
    std::ofstream(path, std::ios::binary) << "\"2330 \xa5\x78\xbf\x6e\xb9\x71\"\n2317 x\n\n";
    EXPECT_EQ(read_stock_list(path), (std::vector<std::string>{"2330 台積電", "2317 x"}));
    std::ofstream(path, std::ios::binary) << "\"2330\"\r\n\"\xff\xff\"\r\n";
    EXPECT_THROW(read_stock_list(path), EncodingError);
}
