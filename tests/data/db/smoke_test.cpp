#include <gtest/gtest.h>
#include "support/data_folder.h"
TEST(Smoke, Builds) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.add_alldata("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    EXPECT_EQ(db::latest_trading_date().value_or(""), "A00104");
}
