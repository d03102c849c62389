#pragma once
// A small market of one trading day for the signal-list tests: quotes in
// alldata, names in stkname and marks in wisescan, and the lists computed
// over it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reports/price_volume/price_volume_lists.h"
#include "support/data_folder.h"

namespace reports::test {

class SignalListFixture : public ::testing::Test {
protected:
    explicit SignalListFixture(std::string day) : day_(std::move(day)) {}

    // A stock's quote of the day (ud "4"/"5" at the limit prices); a Null
    // figure stands for one the download left empty.
    void quote(const std::string& code, db::Value close, db::Value diff, db::Value lots, const std::string& ud = "") {
        folder.insert(db::Database::comb, "alldata",
                      {{"stk_no", code},
                       {"stk_date", day_},
                       {"stk_c", std::move(close)},
                       {"stk_diff", std::move(diff)},
                       {"stk_qty", std::move(lots)},
                       {"stk_ud", ud}});
    }
    void name(const std::string& code, const std::string& n, int market = 1) {
        folder.insert(db::Database::comb, "stkname", {{"stk_no", code}, {"stk_name", n}, {"market", market}});
    }
    void mark(const std::string& code, db::Fields marks) {
        marks.insert(marks.begin(), {{"stk_no", code}, {"stk_date", day_}});
        folder.insert(db::Database::comb, "wisescan", marks);
    }
    std::vector<ReportRow> list(const SignalReport& r, int n) {
        auto c = folder.open(db::Database::comb);
        return signal_list(c, r, day_, n);
    }

    test_support::DataFolder folder;

private:
    std::string day_;
};

}  // namespace reports::test
