// The items a shortest edit script deletes and inserts, checked against the
// longest common subsequence worked out in full.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ui/edit_script.h"

namespace {

int longest_common(const std::string& a, const std::string& b) {
    std::vector<std::vector<int>> l(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            l[i][j] = a[i - 1] == b[j - 1] ? l[i - 1][j - 1] + 1 : std::max(l[i - 1][j], l[i][j - 1]);
    return l[a.size()][b.size()];
}

// The unmarked items pair off in order, alike, and the marks are as few as
// a shortest script's.
void expect_shortest(const std::string& a, const std::string& b, const std::vector<char>& da,
                     const std::vector<char>& db) {
    std::string kept_a, kept_b;
    int marks = 0;
    for (std::size_t i = 0; i < a.size(); ++i) (da[i] ? ++marks : (kept_a += a[i], 0));
    for (std::size_t j = 0; j < b.size(); ++j) (db[j] ? ++marks : (kept_b += b[j], 0));
    EXPECT_EQ(kept_a, kept_b) << a << " -> " << b;
    EXPECT_EQ(marks, static_cast<int>(a.size() + b.size()) - 2 * longest_common(a, b)) << a << " -> " << b;
}

TEST(EditScripts, MarkWhatAShortestScriptDeletesAndInserts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"abc", "abc"},
        {"", "abc"},
        {"abc", ""},
        {"abcabba", "cbabac"},
        {"xabcx", "xacx"},
        {"aaaa", "aaaaaaa"},
        {"abcd", "dcba"},
        {"abXcdYef", "abcdef"},
        {"a", "b"},
    };
    std::vector<char> da, db;
    for (const auto& [a, b] : cases) {
        const auto same = [&](int i, int j) {
            return a[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(j)];
        };
        ASSERT_TRUE(ui::mark_edits(static_cast<int>(a.size()), static_cast<int>(b.size()), same, 20, 1000, da, db));
        expect_shortest(a, b, da, db);
    }
    // Random sequences over few letters (many items alike), near each other
    // and far apart.
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        std::string a, b;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) a += static_cast<char>('a' + rng() % 3);
        b = a;
        const int edits = round % 2 ? static_cast<int>(rng() % 4) : static_cast<int>(rng() % 30);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
            if (rng() % 2 && at < b.size()) b.erase(at, 1);
            else b.insert(at, 1, static_cast<char>('a' + rng() % 3));
        }
        const auto same = [&](int i, int j) {
            return a[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(j)];
        };
        ASSERT_TRUE(ui::mark_edits(static_cast<int>(a.size()), static_cast<int>(b.size()), same, 200, 1 << 20, da, db));
        expect_shortest(a, b, da, db);
    }
}

TEST(EditScripts, GiveUpPastTheMostEditsOrComparisons) {
    std::vector<char> da, db;
    const std::string a = "abcdefgh", b = "hgfedcba";  // 14 edits
    const auto same = [&](int i, int j) { return a[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(j)]; };
    EXPECT_TRUE(ui::mark_edits(8, 8, same, 14, 1000, da, db));
    EXPECT_FALSE(ui::mark_edits(8, 8, same, 13, 1000, da, db));
    EXPECT_FALSE(ui::mark_edits(8, 8, same, 14, 10, da, db));
    // Long sequences unlike each other: the search stops after 32 edits
    // (it has come through 32 of 2,000 items, not a twentieth of them).
    std::string long_a(1000, 'a'), long_b(1000, 'b');
    int compared = 0;
    const auto counted = [&](int i, int j) {
        ++compared;
        return long_a[static_cast<std::size_t>(i)] == long_b[static_cast<std::size_t>(j)];
    };
    EXPECT_FALSE(ui::mark_edits(1000, 1000, counted, 160, 1 << 30, da, db));
    EXPECT_LT(compared, 32 * 33);
    // Only insertions: as many edits as items.
    const auto none = [](int, int) { return false; };
    EXPECT_TRUE(ui::mark_edits(0, 5, none, 5, 0, da, db));
    EXPECT_FALSE(ui::mark_edits(0, 6, none, 5, 0, da, db));
}

}  // namespace
