// online.inf: the addresses of the online mode, line by line.

#include <gtest/gtest.h>

#include "common/records.h"
#include "data/db/folders.h"
#include "data/db/online_sites.h"
#include "support/data_folder.h"

namespace {

TEST(OnlineSites, ALineIsAnHttpAddressEndingWithASlashOrNothing) {
    test_support::DataFolder folder(false);
    EXPECT_EQ(db::online_address(1), "") << "no file";

    common::RecordWriter w;
    w.text_line(" http://server/rt ");
    w.text_line("ftp://quotes/");
    w.text_line("https://trades/");
    w.save((folder.data() / "online.inf").string());
    EXPECT_EQ(db::online_address(1), "http://server/rt/");
    EXPECT_EQ(db::quote_server_base(), "http://server/rt/");
    EXPECT_EQ(db::online_address(2), "");
    EXPECT_EQ(db::online_address(3), "https://trades/");
    EXPECT_EQ(db::online_address(4), "") << "past the last line";

    const std::string url = db::quote_page_url("http://server/rt/", "stk1000_1.htm");
    EXPECT_EQ(url.rfind("http://server/rt/stk1000_1.htm?dmp=", 0), 0u) << url;
    EXPECT_EQ(url.size(), std::string("http://server/rt/stk1000_1.htm?dmp=").size() + 14) << url;

    db::folders() = db::DataFolders{};
    EXPECT_EQ(db::online_address(1), "") << "no data folder";
}

}  // namespace
