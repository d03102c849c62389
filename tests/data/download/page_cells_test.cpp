#include <gtest/gtest.h>

#include "common/cp950.h"
#include "data/download/page_cells.h"
#include "data/download/sha256.h"
#include "platform/clock.h"
#include "support/scoped_platform.h"

namespace {

using Cells = std::vector<std::string>;

struct CellCase {
    const char* name;
    std::string page;
    Cells cells;
};

TEST(TdCells, ReadsCellsAsTheDownloadNeedsThem) {
    const CellCase cases[] = {
        {"ready page", "<table><tr><td>ready</td></tr></table>\r\n", {"ready", ""}},
        {"upper case, attributes, blanks trimmed", "<TR><TD align=right>  12.5  </TD></TR>", {"12.5", ""}},
        {"mixed-case tags start no cell", "<Td>x</Td><tD>y</tD>", {""}},
        {"line break tag dropped", "<td>A<br>B</td>", {"AB", ""}},
        {"bold text kept, tags dropped", "<td><b>bold</b></td>", {"bold", ""}},
        {"entity stays", "<td>a&amp;b</td>", {"a&amp;b", ""}},
        {"line break inside the closing tag", "<td>A</t\r\nd><td>B</td>", {"A", "B", ""}},
        {"chunk break inside text", "<td>12\r\n34</td>", {"1234", ""}},
        {"unclosed cell closed by the next one", "<td>A<td>B</td><td>C</td>", {"A", "C", ""}},
        {"answer ending inside a cell", "<td>A</td><td>B", {"A", "B"}},
        {"no cells", "<html>nothing</html>", {""}},
        {"empty answer", "", {""}},
        {"slash is text", "<td>1/2</td>", {"1/2", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(data::parse_td_cells(c.page), c.cells) << c.name;
}

TEST(TdCells, StopsAtTheCellLimit) {
    EXPECT_EQ(data::parse_td_cells("<td>1</td><td>2</td><td>3</td>", 2), (Cells{"1", "2"}));
}

TEST(BoardCells, ReadsPairsAndKeepsSlashesInMessages) {
    const CellCase cases[] = {
        {"two messages",
         "<table><tr><td>931224</td><td>維護公告</td></tr><tr><td>931219</td><td>新版</td></tr></table>",
         {"931224", "維護公告", "931219", "新版", ""}},
        {"inline tags", "<td>A<b>B</b>C</td><td>A<br>B</td>", {"ABC", "AB", ""}},
        {"upper case not read", "<TD>931224</TD><TD>x</TD>", {""}},
        {"slash inside a message does not shift the pairs",
         "<td>931224</td><td>1/2 停機</td><td>931225</td><td>ok</td>",
         {"931224", "1/2 停機", "931225", "ok", ""}},
        {"texts untrimmed", "<td> a </td>", {" a ", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(data::parse_board_cells(c.page), c.cells) << c.name;
}

TEST(BoardCells, ReadsAtMostOneHundredCells) {
    std::string page;
    for (int i = 0; i < 120; ++i) page += "<td>" + std::to_string(i) + "</td>";
    const auto cells = data::parse_board_cells(page);
    ASSERT_EQ(cells.size(), 100u);
    EXPECT_EQ(cells.back(), "99");
}

TEST(AnswerFile, ChunksNeverSplitADoubleByteCharacter) {
    // 1523 ASCII bytes, then a two-byte character that would straddle the
    // chunk end.
    const std::string big5 = common::utf8_to_cp950("台");
    const std::string body = std::string(1523, 'x') + big5 + "yy";
    const std::string file = data::answer_file_text(body);
    EXPECT_EQ(file, std::string(1523, 'x') + "\r\n" + big5 + "yy\r\n");
    EXPECT_EQ(data::answer_file_text(""), "\r\n");
    EXPECT_EQ(data::decode_page_text(file).substr(1525, 3), "台");
}

TEST(AnswerFile, UndecodableBytesBecomeQuestionMarks) {
    EXPECT_EQ(data::decode_page_text("a\xff"
                                     "b"),
              "a?b");
    EXPECT_EQ(data::decode_page_text("a\xa1"
                                     "0b"),
              "a?0b");  // a lead byte without its pair
    EXPECT_EQ(data::decode_page_text(common::utf8_to_cp950("公告")), "公告");
}

TEST(PageValues, RandomNumbersStayInRangeAndAddressValuesAreEscaped) {
    for (int i = 0; i < 200; ++i) {
        const int p = data::rand_pct();
        EXPECT_TRUE(p >= 1 && p <= 100);
        const int n = std::stoi(data::rand_nocache());
        EXPECT_TRUE(n >= 1 && n <= 100000);
    }
    EXPECT_EQ(data::url_encode("B41215734"), "B41215734");
    EXPECT_EQ(data::url_encode("a&b=c/../d e"), "a%26b%3Dc%2F..%2Fd%20e");
    // Code-page-950 bytes, the unreserved marks, a NUL and a plus sign.
    EXPECT_EQ(data::url_encode(std::string("\xA5\x78-._~+%", 8)), "%A5x-._~%2B%25");
    EXPECT_EQ(data::url_encode(std::string("a\0b", 3)), "a%00b");
}

TEST(ProgramChecksums, KnownSha256Digests) {
    EXPECT_EQ(data::sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(data::sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(data::sha256_hex(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

// A clock that moves on by a step at every reading.
class SteppingClock : public platform::Clock {
public:
    platform::LocalDateTime now() override {
        auto t = now_;
        const double s = now_.seconds + 0.01;
        if (s >= 86400) {
            now_.date = std::chrono::year_month_day{std::chrono::sys_days{now_.date} + std::chrono::days{1}};
            now_.seconds = s - 86400;
        } else {
            now_.seconds = s;
        }
        return t;
    }
    platform::LocalDateTime now_;
};

TEST(WaitSecs, RunsAcrossMidnight) {
    SteppingClock clock;
    clock.now_.seconds = 86400 - 0.5;
    auto* prev = platform::replace_clock(&clock);
    data::wait_secs(1);
    platform::replace_clock(prev);
    EXPECT_GT(clock.now_.seconds, 0.49);
    EXPECT_LT(clock.now_.seconds, 0.6);
}

}  // namespace
