#include "common/skipped_stocks.h"

#include <gtest/gtest.h>

TEST(SkippedStocks, CountsStocksOnceAndNamesTheFirstFew) {
    common::SkippedStocks s;
    EXPECT_EQ(s.text(), "");
    s.add("1234", "無日資料");
    s.add("1234", "讀取失敗");  // another day of the same stock
    EXPECT_EQ(s.count(), 1);
    EXPECT_EQ(s.text(), "1 檔股票：1234（無日資料）");
    for (const char* code : {"1101", "1102", "1103", "1104", "1105"}) s.add(code);
    EXPECT_EQ(s.count(), 6);
    EXPECT_EQ(s.text(), "6 檔股票：1234（無日資料）、1101、1102、1103、1104 等");
}
