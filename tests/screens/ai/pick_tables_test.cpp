// The pick tables' date form, pick line and list content, without a server.

#include <gtest/gtest.h>

#include <map>

#include "screens/ai/ai_pick_list.h"
#include "screens/ai/pick_tables.h"
#include "support/data_folder.h"

namespace {

using remote::PickRow;
using screens::ai::AiPickList;

TEST(AiPickTables, RocDatesBecomeGregorianWithTheYearBeforeTheLastFourDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {"1130304", "20240304"}, {"991231", "20101231"}, {" 1000101 ", "20110101"}};
    for (const auto& [roc, ymd] : cases) EXPECT_EQ(screens::ai::roc_to_ymd(roc).value_or("none"), ymd) << roc;
    EXPECT_EQ(screens::ai::roc_to_ymd(1130304).value_or("none"), "20240304");
    for (const char* bad : {"", "113030a", "12345678", "0304"}) EXPECT_FALSE(screens::ai::roc_to_ymd(bad)) << bad;
}

TEST(AiPickTables, APickLinePadsPricesToSixAndNeverCutsALongerOne) {
    EXPECT_EQ(screens::ai::pick_line({"20240304", "2330", 1, 583.5f, 560, "", "N"}, "台積電"),
              "20240304  2330  台積電   583.5     560       ");
    EXPECT_EQ(screens::ai::pick_line({"20240304", "1101", -1, 1234.5f, 1234.55f, " 停損 ", "N"}, ""),
              "20240304  1101    1234.5  1234.55       停損");
}

// The server's rows as a reader of the list: the open rows of a side, newest
// first, then by code; of one day when a date is given.
struct FakeServer {
    std::vector<PickRow> rows;
    int reads = 0;
    AiPickList::Reader reader() {
        return [this](int side, const std::optional<std::string>& date) -> remote::Result<std::vector<PickRow>> {
            ++reads;
            std::vector<PickRow> out;
            for (const PickRow& r : rows)
                if (r.trd == side && r.closed == "N" && (!date || r.stk_date == *date)) out.push_back(r);
            std::stable_sort(out.begin(), out.end(), [](const PickRow& a, const PickRow& b) {
                return a.stk_date != b.stk_date ? a.stk_date > b.stk_date : a.stk_no < b.stk_no;
            });
            return out;
        };
    }
};

std::vector<std::string> lines(const AiPickList& l, int side) {
    std::vector<std::string> out;
    for (const auto& p : l.side_picks(side))
        out.push_back(p.stk_date + " " + p.stk_no + (p.line.ends_with("*****") ? " *" : ""));
    return out;
}

TEST(AiPickList, FirstLoadingListsAllOpenPicksThenRefreshesMarkOnlyNewCodesOfTheDay) {
    test_support::DataFolder folder;
    folder.add_stock("2330", "台積電");
    screens::ai::StockNames names;
    FakeServer server;
    server.rows = {{"20240304", "2330", 1, 580, 570, "", "N"},
                   {"20240301", "1101", 1, 40, 39, "", "N"},
                   {"20240305", "9999", 1, 10, 9, "", "N"},  // dated after the day: first loading only
                   {"20240304", "2603", -1, 200, 210, "", "N"},
                   {"20240229", "2454", -1, 1200, 1250, "", "N"}};
    AiPickList list("20240304");
    ASSERT_TRUE(list.load(server.reader(), names));
    EXPECT_FALSE(list.new_pick()) << "a first loading marks nothing";
    EXPECT_EQ(lines(list, 0), (std::vector<std::string>{"20240305 9999", "20240304 2330", "20240301 1101"}));
    EXPECT_EQ(lines(list, 1), (std::vector<std::string>{"20240304 2603", "20240229 2454"}));
    EXPECT_EQ(list.side_picks(0)[1].stock(), "2330  台積電");
    EXPECT_EQ(list.side_picks(0)[2].name, "") << "a code stkname does not know";

    // New picks of the day on the server; an older one closed meanwhile; a
    // code new on both sides is marked on the long side only.
    server.rows.push_back({"20240304", "0050", 1, 150, 140, "", "N"});
    server.rows.push_back({"20240304", "3008", 1, 2000, 1900, "", "N"});
    server.rows.push_back({"20240304", "3008", -1, 2000, 2100, "", "N"});
    server.rows[1].closed = "Y";
    ASSERT_TRUE(list.load(server.reader(), names));
    EXPECT_TRUE(list.new_pick());
    EXPECT_EQ(lines(list, 0),
              (std::vector<std::string>{"20240304 0050 *", "20240304 2330", "20240304 3008 *", "20240301 1101"}));
    EXPECT_EQ(lines(list, 1), (std::vector<std::string>{"20240304 2603", "20240304 3008", "20240229 2454"}));

    // Next refresh: nothing new; a pick of the day closed on the server goes.
    server.rows[0].closed = "Y";
    ASSERT_TRUE(list.load(server.reader(), names));
    EXPECT_FALSE(list.new_pick());
    EXPECT_EQ(lines(list, 0), (std::vector<std::string>{"20240304 0050", "20240304 3008", "20240301 1101"}));
    EXPECT_EQ(list.export_stocks(0).front(), "0050 ");
}

TEST(AiPickList, ASideStopsAtItsLimitAndAFailedReadKeepsTheListsAsTheyWere) {
    test_support::DataFolder folder;
    screens::ai::StockNames names;
    FakeServer server;
    for (int i = 0; i < 1005; ++i) server.rows.push_back({"20240301", std::to_string(1000 + i), 1, 1, 1, "", "N"});
    AiPickList list("20240304");
    ASSERT_TRUE(list.load(server.reader(), names));
    EXPECT_EQ(list.side_picks(0).size(), screens::ai::kMaxPicks);

    const AiPickList::Reader failing = [](int,
                                          const std::optional<std::string>&) -> remote::Result<std::vector<PickRow>> {
        return remote::Failure{remote::Fault::unreachable, "down"};
    };
    auto s = list.load(failing, names);
    ASSERT_FALSE(s);
    EXPECT_EQ(list.side_picks(0).size(), screens::ai::kMaxPicks);
    ASSERT_TRUE(list.load(server.reader(), names)) << "the refresh works again with the server back";
}

}  // namespace
