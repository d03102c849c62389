// Pattern files: the line layout, a round trip, and the files that must not
// load (each beside a good one).

#include <gtest/gtest.h>

#include <fstream>

#include "common/strings.h"
#include "reports/compound/pattern_file.h"
#include "support/temp_dir.h"

namespace reports::compound {
namespace {

Pattern defaults() {
    Pattern p;
    int box = 0;
    for (int n = 0; n < kItems; ++n)
        if (has_limit(n)) p.limits[static_cast<std::size_t>(box++)] = item(n).deflt;
    return p;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return out;
}

TEST(PatternFile, LayoutWithAndWithoutNotMarks) {
    Pattern p = defaults();
    p.checks[0] = 1;
    p.checks[27] = 1;
    p.nots = {27};
    const auto l = lines(pattern_text(p));
    ASSERT_EQ(l.size(), 174u);
    EXPECT_EQ(l[0], "1");
    EXPECT_EQ(l[1], "0");
    EXPECT_EQ(l[27], "1");
    EXPECT_EQ(l[120], "\"85\"");
    EXPECT_EQ(l[170], "\"0.5\"") << "item 115's box is the 51st";
    EXPECT_EQ(l[171], "\"20日\"");
    EXPECT_EQ(l[172], "\"20日\"");
    EXPECT_EQ(l[173], "27");

    p.nots.clear();
    EXPECT_EQ(lines(pattern_text(p)).size(), 173u);
}

TEST(PatternFile, RoundTripThroughAFile) {
    test_support::TempDir dir;
    Pattern p = defaults();
    p.checks[5] = 1;
    p.checks[119] = 2;
    p.limits[3] = "abc";  // boxes keep whatever they held
    p.period_up = "60日";
    p.period_down = "5日";
    p.nots = {0, 86, 119};
    write_pattern(dir.path() / "mine.flt", p);
    const auto back = read_pattern(dir.path() / "mine.flt");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->checks, p.checks);
    EXPECT_EQ(back->limits, p.limits);
    EXPECT_EQ(back->period_up, "60日");
    EXPECT_EQ(back->period_down, "5日");
    EXPECT_EQ(back->nots, p.nots);
    EXPECT_FALSE(read_pattern(dir.path() / "none.flt"));
}

TEST(PatternFile, FilesThatFitNoControlDoNotLoad) {
    const std::string good = pattern_text(defaults());
    ASSERT_TRUE(parse_pattern(good));
    const auto replace_line = [&](std::size_t index, const std::string& text) {
        auto l = lines(good);
        l[index] = text;
        std::string out;
        for (const auto& s : l) out += s + "\r\n";
        return out;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a check value of 3", replace_line(4, "3")},
        {"a check value that is no number", replace_line(4, "x")},
        {"a period not offered", replace_line(171, "\"10日\"")},
        {"an item number past 119", good + "120\r\n"},
        {"a negative item number", good + "-1\r\n"},
        {"a file that ends early", good.substr(0, good.find("\"85\""))},
        {"an empty file", ""},
    };
    for (const Case& c : cases) EXPECT_FALSE(parse_pattern(c.text)) << c.name;
}

TEST(PatternFile, OnlyAListedPlainNameCanBeDeleted) {
    const std::vector<std::string> listed = {"a.flt", "kd.flt"};
    EXPECT_TRUE(is_listed_pattern("kd.flt", listed));
    for (const char* text : {"kd", "../kd.flt", "..\\kd.flt", "C:kd.flt", "x.flt", "comb.fan"})
        EXPECT_FALSE(is_listed_pattern(text, listed)) << text;

    test_support::TempDir dir;
    for (const char* name : {"b.flt", "a.flt", "c.sel"}) std::ofstream(dir.path() / name) << "0";
    std::filesystem::create_directory(dir.path() / "d.flt");
    EXPECT_EQ(pattern_names(dir.path()), (std::vector<std::string>{"a.flt", "b.flt"}));
}

}  // namespace
}  // namespace reports::compound
