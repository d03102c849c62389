// The reach of the history kept in the data folder, shared by the download
// window and tovek_fill.

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "data/exchange/history_reach.h"
#include "support/temp_dir.h"

namespace {

using namespace data::exchange;

TEST(HistoryReach, TheYearsAskedForAreKeptAndAnUnreadableFileGivesTheDefault) {
    test_support::TempDir dir;
    EXPECT_EQ(read_history_years(dir.path()), kDefaultHistoryYears) << "no file";
    write_history_years(dir.path(), 5);
    EXPECT_EQ(read_history_years(dir.path()), 5);
    for (const char* text : {"", "0", "abc", "3y", "100", "-2"}) {
        common::write_lines((dir.path() / kHistoryFile).string(), {text});
        EXPECT_EQ(read_history_years(dir.path()), kDefaultHistoryYears) << text;
    }
}

}  // namespace
