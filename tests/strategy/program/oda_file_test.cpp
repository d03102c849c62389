#include "strategy/program/oda_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "common/errors.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "strategy/program/token.h"
#include "strategy/program_fixtures.h"
#include "support/hostile_texts.h"
#include "support/temp_dir.h"

using namespace strategy;

namespace {

// A program with tokens of every kind of field: operators, literals, data
// items, indicators with custom names, loops, paths, texts, command files,
// custom variables, links, tangles; empty lines, the last one included.
Program every_kind() {
    return Program({
        "270均線|008|0340L|000|0251",
        "",
        "017|076#L#  010[up[k|009|09700##[abc#|021",
        "1181121/Va/2",
        "125c:\\tovek\\wav\\a.wav單|126c:\\prg\\x.exe",
        "223^買進訊號 S1$|259[yyyy]/[mm]zc:\\sig.txtz單",
        "272topic=item|3270L010020000000[E|024U◎0",
        "020",
        "",
    });
}

std::string golden_path(const char* name) { return std::string(TOVEK_STRATEGY_GOLDEN_DIR) + "/" + name; }

// The golden files are written by running the test with TOVEK_WRITE_GOLDEN=1.
void check_golden(const char* name, const std::string& text) {
    const std::string path = golden_path(name);
    if (std::getenv("TOVEK_WRITE_GOLDEN")) common::write_text_file(path, text);
    EXPECT_EQ(common::read_text_file(path), text) << path;
}

}  // namespace

TEST(OdaFile, RoundTripOfEveryTokenKindAndEmptyLines) {
    const Program p = every_kind();
    const OdaProgram back = decode_oda(encode_oda(p, "我的策略", seeded_random(7)));
    EXPECT_EQ(back.program, p);
    EXPECT_FALSE(back.hidden);
    EXPECT_EQ(back.title, "我的策略");

    const OdaProgram fresh = decode_oda(encode_oda(Program(), "", seeded_random(1)));
    EXPECT_EQ(fresh.program, Program());
    EXPECT_EQ(program_items(Program()), (std::vector<std::string>{"102", "0"}));
}

TEST(OdaFile, TwoSavesDifferAndBothOpen) {
    const Program p = every_kind();
    const std::string a = encode_oda(p, "", seeded_random(1));
    const std::string b = encode_oda(p, "", seeded_random(2));
    EXPECT_NE(a, b);
    EXPECT_EQ(decode_oda(a).program, p);
    EXPECT_EQ(decode_oda(b).program, p);
}

TEST(OdaFile, HeaderLayout) {
    const auto header = [](std::string_view title) {
        const std::string text = encode_oda(Program(), title, seeded_random(3));
        return common::split_chars(common::split_lines(text)[0]);
    };
    std::vector<std::string> h = header("");
    ASSERT_EQ(h.size(), 54u);  // 52 characters between the quotes
    EXPECT_EQ(h[0], "\"");
    std::string start;
    for (int i = 1; i <= 12; ++i) start += h[i];
    EXPECT_EQ(start, "ZQV程式交易策略平台～");

    h = header(std::string(47, 't'));
    EXPECT_EQ(h[48], "～");
    EXPECT_TRUE(h[50] >= "0" && h[50] <= "9");

    h = header(std::string(60, 't'));  // cut to 47
    EXPECT_EQ(h[48], "～");
    EXPECT_EQ(h.size(), 54u);

    h = header("ZQV程式交易策略平台 ");
    EXPECT_EQ(h[12], " ");
    EXPECT_EQ(h[13], "～");
}

TEST(OdaFile, GoldenFilesPinTheFillerTableAndTheHiddenOffset) {
    const Program p = every_kind();
    const std::string text = encode_oda(p, "範例", seeded_random(42));
    check_golden("every_kind.oda", text);
    EXPECT_EQ(read_oda_file(golden_path("every_kind.oda")).program, p);

    // A hidden program: first count negated, codes shifted by the offset of
    // their line's token count.
    std::vector<std::string> items{"102", "-3", "", "", "", "1", ""};
    const std::vector<std::string> line1{"100", "008", "0251"};
    for (int i = 0; i < 3; ++i)
        items[2 + i] = code_text((token_code(line1[i]) + hidden_code_offset(3)) % 1000) + line1[i].substr(3);
    items[6] = code_text((20 + hidden_code_offset(1)) % 1000);
    check_golden("hidden.oda", encode_oda_items(items, "", seeded_random(5)));
    const OdaProgram hidden = read_oda_file(golden_path("hidden.oda"));
    EXPECT_TRUE(hidden.hidden);
    EXPECT_EQ(hidden.program, Program({"100|008|0251", "020"}));
}

TEST(OdaFile, BareShowGetsItsDefaultParameters) {
    const OdaProgram back = decode_oda(encode_oda_items({"102", "2", "024", "024D▲255"}, "", seeded_random(9)));
    EXPECT_EQ(back.program.line(1), "024U◎0|024D▲255");
}

TEST(OdaFile, DamagedFilesGiveNoProgram) {
    const auto enc = [](std::vector<std::string> items) { return encode_oda_items(items, "", seeded_random(4)); };
    std::vector<std::string> too_long{"102", "1"};
    for (int i = 0; i < kMaxLines; ++i) too_long.insert(too_long.end(), {"1", "019"});
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"short header", "\"abc\"\r\n\"\"\r\n"},
        {"letter at the key place", "\"" + std::string(49, 'x') + "y" + "xx\"\r\n\"\"\r\n"},
        {"format not a number", enc({"abc", "0"})},
        {"count not a number", enc({"102", "1", "019", "x", "019"})},
        {"second negative count", enc({"102", "-1", "019", "-1", "019"})},
        {"tokens missing", enc({"102", "3", "019", "020"})},
        {"no line", enc({"102"})},
        {"more than 200 tokens", enc({"102", "201"})},
        {"more than 2000 lines", enc(too_long)},
    };
    for (const Case& c : cases) EXPECT_THROW(decode_oda(c.text), OdaError) << c.name;

    // A file cut short loses its end mark and its last tokens.
    std::string cut = encode_oda(every_kind(), "", seeded_random(4));
    cut.resize(cut.size() / 2);
    EXPECT_THROW(decode_oda(cut), OdaError);
}

// Every prefix of a file is refused or reads as the whole program: a file cut
// before its end mark or its closing fillers never opens as a shorter program.
TEST(OdaFile, APrefixOfAFileIsNeverAnotherProgram) {
    const std::string text = encode_oda(every_kind(), "", seeded_random(4));
    int refused = 0;
    for (std::size_t n = 0; n < text.size(); ++n) {
        if ((static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) continue;  // inside a character
        try {
            EXPECT_EQ(decode_oda(text.substr(0, n)).program, every_kind()) << n;
        } catch (const OdaError& e) {
            ++refused;
            if (n <= text.find('\n')) continue;  // the header's own messages
            EXPECT_NE(std::string(e.what()).find("損壞"), std::string::npos) << n << " " << e.what();
        }
    }
    // Only the closing quote and line end of the last line may go.
    EXPECT_GE(refused, static_cast<int>(common::char_count(text)) - 3);
    EXPECT_THROW(decode_oda(text.substr(0, 125)), OdaError);
}

TEST(OdaFile, CharactersTheFormatReservesAreRefusedOnSave) {
    for (const char* bad : {"223^a~b", "223^a\"b", "223^完～"})
        EXPECT_THROW(encode_oda(Program({bad}), "", seeded_random(1)), OdaError) << bad;
    EXPECT_THROW(encode_oda(Program(), "標題~", seeded_random(1)), OdaError);
}

TEST(OdaFile, PathsAndFiles) {
    EXPECT_EQ(complete_oda_path("/data/tovek/abc"), "/data/tovek/abc.oda");
    EXPECT_EQ(complete_oda_path("/data/v1.2/abc"), "/data/v1.2/abc");

    test_support::TempDir dir;
    const std::string path = (dir.path() / "a.oda").string();
    write_oda_file(path, every_kind(), "", seeded_random(8));
    EXPECT_EQ(read_oda_file(path).program, every_kind());
    EXPECT_THROW(read_oda_file((dir.path() / "missing.oda").string()), OdaError);
    EXPECT_THROW(write_oda_file((dir.path() / "no" / "a.oda").string(), Program(), "", seeded_random(8)), OdaError);
    // A character code page 950 lacks stops the save before the file is touched.
    EXPECT_THROW(write_oda_file(path, Program({"223^😀"}), "", seeded_random(8)), common::EncodingError);
    EXPECT_EQ(read_oda_file(path).program, every_kind());
}

// A text token or title with a tab or a control byte saves and reads back
// the same; one with a line break or a double quote, which a line of the file
// cannot hold, is refused and the old file stays.
TEST(OdaFile, HostileTextsReadBackTheSameOrAreRefusedLeavingTheOldFile) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "a.oda").string();
    write_oda_file(path, every_kind(), "舊", seeded_random(8));
    const std::string old_file = common::read_file_bytes(path);
    for (const test_support::HostileText& c : test_support::hostile_texts()) {
        const bool refused = c.text.find_first_of("\r\n\"") != std::string::npos;
        const std::pair<Program, std::string> saves[] = {
            {Program({"223^" + c.text + "$|020", "024U◎0"}), "標題"},  // in a text token
            {every_kind(), "標題" + c.text},                           // in the title
        };
        for (const auto& [program, title] : saves) {
            if (refused) {
                EXPECT_THROW(write_oda_file(path, program, title, seeded_random(8)), OdaError) << c.name;
                EXPECT_EQ(common::read_file_bytes(path), old_file) << c.name;
                continue;
            }
            write_oda_file(path, program, title, seeded_random(8));
            const OdaProgram back = read_oda_file(path);
            EXPECT_EQ(back.program, program) << c.name;
            EXPECT_EQ(back.title, title) << c.name;
            common::write_file_bytes(path, old_file);
        }
    }
}

TEST(OdaFile, TheLargestProgramsFitAndLargerOnesAreRefused) {
    const Program largest = strategy_fixtures::largest_program();
    std::vector<std::string> lines = largest.lines();
    EXPECT_EQ(decode_oda(encode_oda(largest, "", seeded_random(3))).program, largest);

    for (int i = 0; i < 10; ++i)  // 1,000 tokens more
        for (int t = 0; t < 100; ++t) lines[i] += "|000";
    try {
        encode_oda(Program(lines), "", seeded_random(3));
        ADD_FAILURE() << "more than 25,000 items were saved";
    } catch (const OdaError& e) {
        EXPECT_STREQ(e.what(), "程式超過 25000 項資料，無法存檔!!");
    }
}
