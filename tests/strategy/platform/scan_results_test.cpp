#include "strategy/platform/scan_results.h"

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "support/temp_dir.h"

namespace {

using namespace strategy::platform;

TEST(ScanResults, ExportTakesAtMost1400Hits) {
    common::StockList list;
    for (std::size_t i = 1; i <= 2000; ++i) list.stk_list[i] = "old";
    std::vector<std::string> hits;
    for (int i = 0; i < 1500; ++i) hits.push_back(" " + std::to_string(1101 + i) + " 名稱 ");
    export_hits(hits, 1500, list);
    EXPECT_EQ(list.stk_list[1], "1101 名稱");
    EXPECT_EQ(list.stk_list[1400], "2500 名稱");
    EXPECT_EQ(list.stk_list[1401], "old");
    EXPECT_EQ(list.stk_list[0], "1101 名稱");

    // Fewer hits empty the slots after them up to 1400.
    export_hits({"2330 台積電"}, 1, list);
    EXPECT_EQ(list.stk_list[1], "2330 台積電");
    EXPECT_EQ(list.stk_list[2], "");
    EXPECT_EQ(list.stk_list[1400], "");
    EXPECT_EQ(list.stk_list[2000], "old");
}

TEST(ScanResults, SavedHitsAreOneQuotedLineEach) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "0304_即時搜尋.sel").string();
    save_hits(path, {" 2330 台積電", "2317 鴻海 "});
    EXPECT_EQ(common::read_text_file(path), "\"2330 台積電\"\r\n\"2317 鴻海\"\r\n");
}

TEST(ScanResults, RowsHandedToTheChart) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"2330 台積電", "2330"},     {"1101 台泥", "1101"}, {"1100 x", std::nullopt},
        {"9999 x", std::nullopt},    {"9998", "9998"},      {"0050 元大", std::nullopt},
        {"價格 12.5", std::nullopt}, {"", std::nullopt},    {"12.5 x", std::nullopt}};
    for (const auto& [text, code] : cases) EXPECT_EQ(hand_off_code(text), code) << text;
}

}  // namespace
