#include <gtest/gtest.h>

#include "data/download/download_plan.h"
#include "data/download/download_state.h"
#include "data/download/redownload.h"
#include "support/data_folder.h"

namespace {

using Cells = std::vector<std::string>;
using data::ItemRecord;

TEST(DateList, StartsThreeDatesBeforeTheLastProcessedOne) {
    struct Case {
        const char* name;
        Cells cells;
        std::string last_done;
        std::size_t dates;
        std::size_t start;
    };
    const Case cases[] = {
        {"last done in the middle", {"A41201", "A41202", "A41203", "A41204", "A41207", "A41208", ""}, "A41207", 6, 1},
        {"last done among the first four", {"A41201", "A41202", "A41203", ""}, "A41203", 3, 0},
        {"last done not listed: the last four", {"A41201", "A41202", "A41203", "A41204", "A41207", ""}, "A41210", 5, 1},
        {"last occurrence counts", {"A41201", "A41202", "A41203", "A41204", "A41205", "A41201", ""}, "A41201", 6, 2},
        {"numeric dates", {"991229", "991230", "A00103", ""}, "991230", 3, 0},
        {"first value not a date", {"ready", "A41201"}, "A41201", 0, 0},
        {"stops at the first other value", {"A41201", "E41201", "A41202"}, "A41202", 1, 0},
    };
    for (const auto& c : cases) {
        const auto d = data::read_date_list(c.cells, c.last_done);
        EXPECT_EQ(d.dates.size(), c.dates) << c.name;
        EXPECT_EQ(d.start, c.start) << c.name;
    }
    EXPECT_THROW(data::read_date_list(Cells(61, "A41201"), "A41201"), std::runtime_error);
}

Cells item_cells(const std::string& seq, const std::string& kind = "Daily") {
    return {seq, "p1", "prg1", "p2", "a1", "alt1", "a2", "0", kind};
}

Cells concat(std::initializer_list<Cells> parts) {
    Cells out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(ItemList, RecordsNeedAValueAfterTheirNinthCell) {
    std::vector<ItemRecord> table;
    data::read_item_list("A41214", concat({item_cells("400"), item_cells("1200", "Last one"), {""}}), table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0], (ItemRecord{"A41214", "400", "p1", "prg1", "p2", "a1", "alt1", "a2", "0", "Daily"}));
    EXPECT_EQ(table[1].item_kind, "Last one");

    // Without the parser's trailing cell the last item is lost.
    table.clear();
    data::read_item_list("A41214", concat({item_cells("400"), item_cells("1200")}), table);
    EXPECT_EQ(table.size(), 1u);

    // A cell 1 that is not a number ends the page.
    table.clear();
    data::read_item_list("A41214", concat({item_cells("400"), item_cells("x"), item_cells("500"), {""}}), table);
    EXPECT_EQ(table.size(), 1u);
}

TEST(ItemList, KeepsAtMostOneThousandRecords) {
    std::vector<ItemRecord> table(995);
    Cells page;
    for (int i = 0; i < 10; ++i) page = concat({page, item_cells(std::to_string(i))});
    page.push_back("");
    data::read_item_list("A41214", page, table);
    EXPECT_EQ(table.size(), 1000u);
}

ItemRecord item(const std::string& date, const std::string& seq, const std::string& kind = "Daily",
                const std::string& needs = "0") {
    return ItemRecord{date, seq, "p1", "prg_" + seq, "p2", "a1", "alt_" + seq, "a2", needs, kind};
}

TEST(ItemDecision, LastOneRunsOnceAndPrerequisitesHold) {
    std::vector<data::PendingItem> p = {
        {item("A41211", "1200", "Last one")},      {item("A41211", "400")},
        {item("A41214", "1200", "Last one")},      {item("A41214", "3000", "Daily", "400")},
        {item("A41214", "3100", "Daily", "9000")},  // needs an item not pending
    };
    EXPECT_EQ(data::decide_item(p, 0), data::ItemDecision::superseded);
    EXPECT_EQ(data::decide_item(p, 2), data::ItemDecision::run);
    EXPECT_EQ(data::decide_item(p, 3), data::ItemDecision::held);
    p[1].item_done = true;
    EXPECT_EQ(data::decide_item(p, 3), data::ItemDecision::run);
    EXPECT_EQ(data::decide_item(p, 4), data::ItemDecision::run);
}

class DloadTest : public ::testing::Test {
protected:
    test_support::DataFolder folder;

    void add_row(const std::string& date, int seq, const char* ok) {
        folder.insert(db::Database::comb, "dload", {{"p_date", date}, {"p_seq", seq}, {"p_ok", ok}});
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        auto c = folder.open(db::Database::comb);
        auto r = c.query("select p_date, p_seq, p_ok, p_prg from dload order by p_date, p_seq");
        while (r.next())
            out.push_back(r.text(0) + "/" + r.text(1) + "/" + r.text(2) + (r.is_null(3) ? "" : "/" + r.text(3)));
        return out;
    }
};

TEST_F(DloadTest, LastDoneDateComesFromTheLogElseFromTheNewestTradingDay) {
    EXPECT_FALSE(data::read_last_done_date());
    folder.add_day_bars("2330", {{"A41210", 1, 1, 1, 1, 1}, {"A41211", 1, 1, 1, 1, 1}});
    EXPECT_EQ(data::read_last_done_date(), "A41211");
    add_row("A41208", 400, "Y");
    add_row("1041214", 9999, "");  // the maintenance row sorts before every date key
    EXPECT_EQ(data::read_last_done_date(), "A41208");
}

TEST_F(DloadTest, SyncReplacesPendingRowsAndLogsSwitchedOffItemsAsDone) {
    add_row("A41210", 400, "N");   // before the last processed date: stays
    add_row("A41211", 400, "Y");   // done: stays
    add_row("A41211", 1200, "N");  // pending from the last processed date on: replaced
    add_row("A41211", 5555, "N");  // no longer listed: goes
    folder.exec(db::Database::comb, "insert into dload (p_date, p_seq) values ('1041214', 9999)");

    const std::vector<ItemRecord> items = {item("A41211", "400"),  item("A41211", "1200"), item("A41214", "1200"),
                                           item("A41214", "2200"), item("A4121", "7000"),  item("A41214", "7100")};
    std::array<std::int16_t, 10> skip{};
    skip[0] = 2200;
    data::sync_dload_rows(items, "A41211", true, skip);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1041214/9999/", "A41210/400/N", "A41211/400/Y", "A41211/1200/N",
                                                "A41214/1200/N", "A41214/2200/Y"}));

    // The pending list: by date and number, only items listed in this run.
    const auto pending = data::read_pending(items);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].rec.item_date + pending[0].rec.item_seq, "A412111200");
    EXPECT_EQ(pending[1].rec.item_date + pending[1].rec.item_seq, "A412141200");

    data::mark_superseded(pending[0].rec, "2015-12-14 09:00:00");
    auto c = folder.open(db::Database::comb);
    auto r = c.query("select p_ok, p_prg, p_time from dload where p_date = 'A41211' and p_seq = 1200");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text(0), "Y");
    EXPECT_EQ(r.text(1), "prg_1200");
    EXPECT_EQ(r.text(2), "2015-12-14 09:00:00");
}

TEST_F(DloadTest, NdownFileGivesTheSwitchedOffItemNumbers) {
    folder.write_file("ndown.inf", "3\r\nx\r\n9\r\n");
    std::array<std::int16_t, 10> before{};
    before.fill(7);
    const auto seqs = data::skip_seqs_from_ndown(before);
    EXPECT_EQ(seqs[0], 1300);
    EXPECT_EQ(seqs[1], 7);  // a value that names no group leaves its slot
    EXPECT_EQ(seqs[2], 4900);
    EXPECT_EQ(seqs[3], 0);
    EXPECT_EQ(data::read_ndown(), (std::vector<int>{3, 9}));
}

}  // namespace

namespace {

TEST_F(DloadTest, ReDownloadMarksTheRowsOfOneDateAndGroupPending) {
    for (int seq : {1000, 1200, 1300, 4900}) add_row("A41211", seq, "Y");
    add_row("A41210", 1200, "Y");
    EXPECT_EQ(data::mark_for_redownload("A41211", "分鐘線資料"), 2);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A41210/1200/Y", "A41211/1000/N", "A41211/1200/N", "A41211/1300/Y",
                                                "A41211/4900/Y"}));
    EXPECT_EQ(data::mark_for_redownload("A41211", "當日全部下載資料"), 4);
    EXPECT_EQ(data::mark_for_redownload("A41210", "其他"), 1);
}

}  // namespace
