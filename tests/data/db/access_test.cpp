#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/read_ahead.h"
#include "data/db/schema.h"
#include "platform/lookup_scope.h"
#include "platform/paths.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"

namespace {

using db::Database;

// Files of the data folder this process holds open (the database files and
// their journals).
int open_files_below(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(e.path(), ec);
        if (!ec && target.string().rfind(dir.string(), 0) == 0) ++n;
    }
    return n;
}

TEST(Access, RowsAreReadByNameInAnyCaseAndByPosition) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.insert(Database::comb, "pres", {{"stk_no", "0000"}, {"price", 0}, {"wt", 1000625}});
    f.insert(Database::comb, "pres", {{"stk_no", "2330"}, {"price", 512.5}, {"wt", 0.75}});
    auto c = db::open_db(Database::comb);

    auto r = c.query("select * from pres a left join stkname b on a.stk_no = b.stk_no order by price");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("STK_NO"), "0000");
    EXPECT_EQ(r.text("wt"), "1000625");  // the data date is read as the number's text
    EXPECT_TRUE(r.is_null("stk_name"));
    EXPECT_EQ(r.text("stk_name"), "");
    EXPECT_EQ(r.real("market"), 0);
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("stk_name"), "台積電");
    EXPECT_EQ(r.real("price"), 512.5);
    EXPECT_EQ(r.text("wt"), "0.75");
    EXPECT_FALSE(r.next());
    EXPECT_FALSE(r.next());

    auto agg = c.query("select count(*), sum(price) from pres");
    ASSERT_TRUE(agg.next());
    EXPECT_EQ(agg.integer(0), 2);
    EXPECT_EQ(agg.real(1), 512.5);
    EXPECT_THROW(agg.real("missing"), db::Error);
    EXPECT_THROW(agg.real(2), db::Error);
}

// A kept statement reads as a fresh one for every parameter, two row sets of
// one text read apart, and one given back holds no read of the file: the log
// is emptied in full meanwhile, and the next use sees another connection's write.
TEST(Access, AKeptStatementReadsAsAFreshOneAndHoldsNoReadBetweenItsRowSets) {
    test_support::DataFolder f;
    for (const char* code : {"1101", "2330"}) {
        for (int p = 1; p <= 3; ++p)
            f.insert(Database::comb, "pres", {{"stk_no", code}, {"price", p * 10 + (code[0] - '0')}, {"wt", p}});
    }
    auto c = db::open_db(Database::comb);
    const std::string sql = "select price, wt from pres where stk_no = ? order by price";
    const auto prices = [](db::Rows r) {
        std::vector<double> v;
        while (r.next()) v.push_back(r.real(0));
        return v;
    };
    for (const char* code : {"1101", "2330", "1101"})
        EXPECT_EQ(prices(c.query_kept(sql, {code})), prices(c.query(sql, {code}))) << code;
    {
        auto a = c.query_kept(sql, {"1101"});
        auto b = c.query_kept(sql, {"2330"});
        ASSERT_TRUE(a.next());
        ASSERT_TRUE(b.next());
        EXPECT_EQ(a.real(0), 11);
        EXPECT_EQ(b.real(0), 12);
        ASSERT_TRUE(a.next());
        EXPECT_EQ(a.real(0), 21);
    }
    {
        auto r = c.query_kept(sql, {"2330"});
        ASSERT_TRUE(r.next());  // given back on its first row
    }
    auto other = db::Connection::open_file(f.file("comb.fan"));
    other.exec("insert into pres (stk_no, price, wt) values ('2330', 1, 9)");
    auto emptied = other.query("pragma wal_checkpoint(truncate)");
    ASSERT_TRUE(emptied.next());
    EXPECT_EQ(emptied.integer(0), 0);  // not held up by a reader
    EXPECT_EQ(prices(c.query_kept(sql, {"2330"})), (std::vector<double>{1, 12, 22, 32}));
}

TEST(Access, AReadTransactionSeesOneStateUntilItEndsAndNothingInsideATransaction) {
    test_support::DataFolder f;
    auto c = db::open_db(Database::comb);
    auto other = db::Connection::open_file(f.file("comb.fan"));
    const auto count = [&] {
        auto r = c.query_kept("select count(*) from stkname");
        r.next();
        return r.integer(0);
    };
    {
        db::ReadTransaction reads(c);
        EXPECT_EQ(count(), 0);
        other.exec("insert into stkname (stk_no, stk_name) values ('2330', 'a')");
        EXPECT_EQ(count(), 0);  // the state its first read saw
        reads.end();
        EXPECT_EQ(count(), 1);
        other.exec("insert into stkname (stk_no, stk_name) values ('1101', 'b')");
        EXPECT_EQ(count(), 2);
    }
    {
        db::ReadTransaction reads(c);
        EXPECT_EQ(count(), 2);
    }  // ended: the log empties past it
    other.exec("insert into stkname (stk_no, stk_name) values ('2002', 'c')");
    auto emptied = other.query("pragma wal_checkpoint(truncate)");
    ASSERT_TRUE(emptied.next());
    EXPECT_EQ(emptied.integer(0), 0);
    emptied.close();
    {
        db::Transaction tx(c);
        c.exec("insert into stkname (stk_no, stk_name) values ('2303', 'd')");
        {
            db::ReadTransaction reads(c);
            EXPECT_EQ(count(), 4);
        }
        tx.commit();  // still the writer's transaction
    }
    EXPECT_EQ(other.scalar("select count(*) from stkname")->as_integer(), 4);
}

TEST(Access, TheSynchronousSettingIsTheOneSetLast) {
    test_support::DataFolder f;
    auto c = db::open_db(Database::comb);
    const auto level = [&] { return c.scalar("pragma synchronous")->as_integer(); };
    for (const bool normal : {false, false, true, true, false, true}) {
        c.set_synchronous(normal);
        EXPECT_EQ(level(), normal ? 1 : 0) << normal;
    }
}

TEST(Access, WholeNumbersReadFromFractionsRoundHalfToEven) {
    test_support::DataFolder f;
    auto c = db::open_db(Database::comb);
    auto r = c.query("select 2.5, 3.5, -2.5, '7.5', null");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.integer(0), 2);
    EXPECT_EQ(r.integer(1), 4);
    EXPECT_EQ(r.integer(2), -2);
    EXPECT_EQ(r.integer(3), 8);
    EXPECT_EQ(r.integer(4), 0);
}

TEST(Access, StatementsTakeExactlyTheirParametersAndOneStatement) {
    test_support::DataFolder f;
    auto c = db::open_db(Database::comb);
    EXPECT_THROW(c.query("select * from alldata where stk_no = ?"), db::Error);
    EXPECT_THROW(c.query("select * from alldata where stk_no = ?", {"2330", "x"}), db::Error);
    EXPECT_THROW(c.exec("delete from temp; delete from alldata"), db::Error);
    EXPECT_THROW(c.query("select * from no_such_table"), db::Error);
    // A value with quotes stays a value.
    f.add_stock("2330", "x' or '1'='1");
    EXPECT_FALSE(c.scalar("select stk_no from stkname where stk_name = ?", {"x"}).has_value());
    EXPECT_EQ(c.scalar("select stk_no from stkname where stk_name = ?", {"x' or '1'='1"})->as_text(), "2330");
}

TEST(Access, UpsertAddsOnceAndUpdatesAfter) {
    test_support::DataFolder f;
    f.create_code_table(db::CodeTable::minute, "2330");
    auto c = db::open_db(Database::minuate);
    const db::Fields slot{{"stk_date", "A00104"}, {"stk_hhmm", "0905"}};

    EXPECT_TRUE(db::upsert(c, "2330", slot, {{"stk_c", 10.0}, {"qty", 5}}));
    EXPECT_FALSE(db::upsert(c, "2330", slot, {{"stk_c", 10.5}}));
    EXPECT_TRUE(db::upsert(c, "2330", {{"stk_date", "A00104"}, {"stk_hhmm", "0910"}}, {{"stk_c", 11.0}}));

    auto r = c.query("select * from \"2330\" order by stk_hhmm");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("stk_hhmm"), "0905");
    EXPECT_EQ(r.real("stk_c"), 10.5);
    EXPECT_EQ(r.real("qty"), 5);  // not named in the update: kept
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.real("stk_c"), 11.0);
    EXPECT_FALSE(r.next());

    // The request row of the intraday programs: a key-only upsert.
    auto t = db::open_db(Database::temp);
    EXPECT_TRUE(db::upsert(t, "ans", {{"prg", "P01"}}, {}));
    EXPECT_FALSE(db::upsert(t, "ans", {{"prg", "P01"}}, {}));
    EXPECT_FALSE(db::upsert(t, "ans", {{"prg", "P01"}}, {{"ans", "N"}}));
    EXPECT_EQ(t.scalar("select count(*) from ans")->as_integer(), 1);
}

TEST(Access, TransactionWithoutCommitLeavesNothing) {
    test_support::DataFolder f;
    {
        auto c = db::open_db(Database::comb);
        db::Transaction tx(c);
        c.exec("insert into temp (key1, key2, num1) values (?, ?, ?)", {"2330", "0", 1});
    }
    {
        auto c = db::open_db(Database::comb);
        db::Transaction tx(c);
        auto st = c.prepare("insert into temp (key1, key2) values (?, '0')");
        for (const char* code : {"1101", "2330"}) st.run({code});
        tx.commit();
    }
    auto c = db::open_db(Database::comb);
    EXPECT_EQ(c.scalar("select count(*) from temp")->as_integer(), 2);
}

TEST(Access, LatestTradingDateIsTheNewestDayOfTheCalendarStock) {
    test_support::DataFolder f;
    EXPECT_FALSE(db::latest_trading_date().has_value());
    f.add_alldata("1101", {{"A00110", 30, 30, 30, 30}});
    EXPECT_FALSE(db::latest_trading_date().has_value());
    // ROC year 100 keys begin with a letter and sort after year 99.
    f.add_alldata("2330", {{"991231", 60, 60, 60, 60}, {"A00104", 61, 61, 61, 61}, {"981231", 50, 50, 50, 50}});
    EXPECT_EQ(db::latest_trading_date(), "A00104");
}

TEST(Access, StkTableExistsOnlyForAFitNameWithATable) {
    test_support::DataFolder f;
    f.add_day_bars("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    f.create_code_table(db::CodeTable::day, "000");
    f.create_code_table(db::CodeTable::stk_broker, "1101");
    EXPECT_TRUE(db::stk_table_exists("2330"));
    EXPECT_TRUE(db::stk_table_exists("000"));
    EXPECT_FALSE(db::stk_table_exists("2303"));
    EXPECT_FALSE(db::stk_table_exists("1101"));
    EXPECT_TRUE(db::stk_table_exists("1101", Database::mio));
    for (const char* bad : {"000 ", "23'0", "2330;", "", "../x"}) EXPECT_FALSE(db::stk_table_exists(bad)) << bad;
}

TEST(Access, TableExistsFollowsTablesMadeAndDroppedByAnyConnection) {
    test_support::DataFolder f;
    auto a = db::Connection::open_file(f.file("user.fan"));
    auto b = db::Connection::open_file(f.file("user.fan"));
    EXPECT_FALSE(a.table_exists("9999"));
    b.exec("create table \"9999\" (x)");
    EXPECT_TRUE(a.table_exists("9999"));
    EXPECT_TRUE(a.table_exists("9999"));  // the names read once serve again
    b.exec("create view \"Ab\" as select 1");
    EXPECT_TRUE(a.table_exists("aB"));  // letter case does not count
    b.exec("drop table \"9999\"");
    EXPECT_FALSE(a.table_exists("9999"));
    {
        db::Transaction tx(a);
        a.exec("create table \"8888\" (x)");
        EXPECT_TRUE(a.table_exists("8888"));  // its own transaction's table
    }
    {
        // The schema's version number is back where the rolled-back
        // transaction found it, and moves to the same number again.
        db::Transaction tx(a);
        a.exec("create table \"6666\" (x)");
        EXPECT_TRUE(a.table_exists("6666"));
        EXPECT_FALSE(a.table_exists("8888"));
        tx.commit();
    }
    b.exec("create table \"7777\" (x)");
    EXPECT_TRUE(a.table_exists("7777"));
    EXPECT_FALSE(a.table_exists("8888"));
}

TEST(Access, OperationsKeepOneConnectionPerFileAndLeaveNoneInUse) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.add_alldata("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    f.add_day_bars("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    db::close_idle_connections();
    EXPECT_EQ(db::open_connection_count(), 0);
    EXPECT_EQ(open_files_below(f.data()), 0);

    db::latest_trading_date();
    db::stk_table_exists("2330");
    { auto c = db::open_db("comb.fan"); }
    db::latest_trading_date();
    EXPECT_EQ(db::open_connection_count(), 0);
    EXPECT_EQ(db::kept_connection_count(), 2);  // comb.fan and user.fan, each opened once

    // A row set may outlive its connection object; it keeps the file in use until it goes.
    std::optional<db::Rows> rows;
    {
        auto c = db::open_db(Database::user);
        rows.emplace(c.query("select * from \"2330\""));
        c.close();
        EXPECT_THROW(c.query("select 1"), db::Error);
    }
    EXPECT_EQ(db::open_connection_count(), 1);
    EXPECT_FALSE(db::close_connections_to(f.file("user.fan")));  // in use: not closed
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->real("stk_c"), 10.5);
    rows.reset();
    EXPECT_EQ(db::open_connection_count(), 0);
    EXPECT_TRUE(db::close_connections_to(f.file("user.fan")));
    EXPECT_TRUE(db::close_connections_to(f.file("comb.fan")));
    EXPECT_EQ(db::kept_connection_count(), 0);
    EXPECT_EQ(open_files_below(f.data()), 0);
}

TEST(Access, AKeptConnectionServesOnlyItsThreadAndNeverInsideAnotherTransaction) {
    test_support::DataFolder f;
    db::close_idle_connections();
    {
        auto outer = db::open_db(Database::comb);
        db::Transaction tx(outer);
        outer.exec("insert into stkname (stk_no, stk_name) values (?, ?)", {"2330", "台積電"});
        // An operation inside the transaction gets a connection of its own:
        // it does not see the uncommitted row and cannot end the transaction.
        auto inner = db::open_db(Database::comb);
        EXPECT_EQ(inner.scalar("select count(*) from stkname")->as_integer(), 0);
        EXPECT_EQ(db::kept_connection_count(), 1);
        tx.commit();
    }
    EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 1);

    // Another thread keeps its own, closed when the thread ends.
    std::thread([] {
        EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 1);
        EXPECT_EQ(db::kept_connection_count(), 2);
    }).join();
    EXPECT_EQ(db::kept_connection_count(), 1);
}

TEST(Access, WarmedConnectionsAreTheOnesTheNextOperationsUse) {
    // A kept pool whose threads read user.fan, as the scans' readers do.
    static db::WorkerThreads& pool = db::WorkerThreads::make_kept(3, [] { db::warm_own_connection(Database::user); });
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.add_day_bars("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    db::close_idle_connections();

    db::warm_kept_connections();
    db::wait_for_warm_connections();
    // This thread's user.fan, comb.fan and minuate.fan, and one user.fan for each pool thread.
    EXPECT_EQ(db::kept_connection_count(), 6);
    EXPECT_EQ(db::open_connection_count(), 0);

    // Rows written after the warming are seen.
    f.add_stock("1101", "台泥");
    const std::int64_t opened = db::connections_opened();
    EXPECT_TRUE(db::stk_table_exists("2330"));
    EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 2);
    std::atomic<int> rows{0};
    pool.run(3, [&](int) {
        rows += static_cast<int>(db::open_db(Database::user).scalar("select count(*) from \"2330\"")->as_integer());
    });
    EXPECT_EQ(rows.load(), 3);
    EXPECT_EQ(db::connections_opened(), opened);  // none opened: each operation found its warmed one

    // Closed connections are opened again, warmed once more.
    db::close_idle_connections();
    db::warm_kept_connections();
    db::wait_for_warm_connections();
    EXPECT_EQ(db::connections_opened(), opened + 6);
    EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 2);
    EXPECT_EQ(db::connections_opened(), opened + 6);
    db::close_idle_connections();
}

// What threads opened for a window's work closes when the window has gone
// (each connection holds its file's parsed schema); what start-up opened
// ahead stays, and so does a connection in use.
TEST(Access, ClosingTheConnectionsNotWarmedKeepsTheWarmedAndTheOnesInUse) {
    static db::WorkerThreads& pool = db::WorkerThreads::make_kept(2, [] { db::warm_own_connection(Database::user); });
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.add_day_bars("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    db::close_idle_connections();
    db::warm_kept_connections();
    db::wait_for_warm_connections();
    // This thread's three, one user.fan for each pool thread (and those of a pool made before).
    const int warmed = db::kept_connection_count();
    ASSERT_GE(warmed, 5);
    // The pool's threads open comb.fan for a run, this thread mio.fan for a window.
    pool.run(2, [](int) { db::open_db(Database::comb).scalar("select count(*) from stkname"); });
    db::open_db(Database::mio).table_exists("x");
    ASSERT_GE(db::kept_connection_count(), warmed + 2);

    std::optional<db::Rows> reading;
    {
        auto c = db::open_db(Database::detail);
        reading.emplace(c.query("select 1"));
    }
    db::close_idle_connections_not_warmed();
    EXPECT_EQ(db::kept_connection_count(), warmed + 1);  // and detail.fan, which a row set reads
    const std::int64_t opened = db::connections_opened();
    EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 1);
    pool.run(2, [](int) { db::open_db(Database::user).scalar("select count(*) from \"2330\""); });
    EXPECT_EQ(db::connections_opened(), opened);  // the warmed ones served again
    reading.reset();
    db::close_idle_connections_not_warmed();
    EXPECT_EQ(db::kept_connection_count(), warmed);
    db::close_idle_connections();
}

TEST(Access, AConnectionWarmedOnAnotherThreadServesTheThreadItWasWarmedFor) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    db::close_idle_connections();
    const auto comb = f.file("comb.fan");
    const std::thread::id me = std::this_thread::get_id();

    // Warmed for this thread on another: this thread's operation then opens none.
    std::thread warm([&] { EXPECT_TRUE(db::warm_kept_connection(me, comb)); });
    warm.join();
    const std::int64_t opened = db::connections_opened();
    EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 1);
    EXPECT_EQ(db::connections_opened(), opened);
    // A second warming finds it kept and opens nothing.
    EXPECT_TRUE(db::warm_kept_connection(me, comb));
    EXPECT_EQ(db::connections_opened(), opened);

    // Operations on both sides while warming: each sees the file's rows, and
    // one connection is kept for the thread.
    db::close_idle_connections();
    std::thread again([&] { db::warm_kept_connection(me, comb); });
    EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 1);
    again.join();
    EXPECT_EQ(db::kept_connection_count(), 1);

    // A missing file is reported, and nothing is kept.
    db::close_idle_connections();
    EXPECT_FALSE(db::warm_kept_connection(me, f.data() / "none.fan"));
    EXPECT_EQ(db::kept_connection_count(), 0);
}

TEST(Access, ADatabaseFileReplacedUnderAKeptConnectionIsReadFresh) {
    test_support::DataFolder f;
    const auto comb = f.file("comb.fan");
    const auto copy = f.data() / "copy.fan";
    std::filesystem::copy_file(comb, copy);  // without the row added below
    f.add_stock("2330", "台積電");
    EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 1);

    // Replaced by another file (as a restore does) behind the kept connection's back.
    std::filesystem::rename(copy, comb);
    std::filesystem::remove(f.data() / "comb.fan-wal");
    std::filesystem::remove(f.data() / "comb.fan-shm");
    EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 0);

    // Removed: the next operation says the file is missing.
    std::filesystem::remove(comb);
    EXPECT_THROW(db::open_db(Database::comb), db::Error);
}

// Another program moves another file over comb.fan, or removes it, while a
// connection that has written it is still in use: that connection's next
// commit is refused (its frames would go into the log that the new file is
// read with), and the new file opens only once the connection is closed,
// without the old file's rows.
TEST(Access, ACommitIntoAFileMovedOverOrRemovedIsRefusedAndTheNewFileOpensAfterTheOldOneIsClosed) {
    test_support::DataFolder f;
    const auto comb = f.file("comb.fan");
    const auto copy = f.data() / "copy.fan";
    ASSERT_TRUE(db::close_connections_to(comb));
    std::filesystem::copy_file(comb, copy);
    const auto add_stock = [](db::Connection& c, const char* code) {
        c.exec("insert into stkname (stk_no, stk_name) values (?, ?)", {code, "樣本"});
    };
    {
        auto c = db::open_db(Database::comb);
        add_stock(c, "2330");  // a row in the log
        std::filesystem::rename(copy, comb);
        try {
            add_stock(c, "2317");
            ADD_FAILURE() << "written into a file moved away";
        } catch (const db::FileReplaced& e) {
            EXPECT_FALSE(e.removed());
            EXPECT_EQ(std::string(e.what()).rfind("comb.fan 已被其他程式換成另一個檔案", 0), 0u) << e.what();
        }
        {
            db::Transaction tx(c);
            add_stock(c, "1101");
            EXPECT_THROW(tx.commit(), db::FileReplaced);
        }
        EXPECT_THROW(c.check_file(), db::FileReplaced);
        EXPECT_THROW(db::Connection::open_file(comb), db::Error);  // the old file is still in use
    }
    EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 0);

    auto c = db::open_db(Database::comb);
    std::filesystem::remove(comb);
    try {
        add_stock(c, "2330");
        ADD_FAILURE() << "written into a removed file";
    } catch (const db::FileReplaced& e) {
        EXPECT_TRUE(e.removed());
        EXPECT_EQ(std::string(e.what()).rfind("comb.fan 已被其他程式刪除", 0), 0u) << e.what();
    }
}

TEST(Access, CellsReadByPositionWithoutCopies) {
    test_support::DataFolder f;
    f.insert(Database::comb, "pres", {{"stk_no", "2330"}, {"price", 512.5}, {"wt", nullptr}});
    auto c = db::open_db(Database::comb);
    auto r = c.query("select stk_no, price, wt, 12, 'x7' from pres");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text_view(0), "2330");
    EXPECT_EQ(r.text_view(1), "512.5");
    EXPECT_EQ(r.text_view(2), "");
    EXPECT_EQ(r.number(1), 512.5);
    EXPECT_EQ(r.number(2), std::nullopt);
    EXPECT_EQ(r.number(3), 12.0);
    EXPECT_EQ(r.number(4), 0.0);  // a text without a leading number
    EXPECT_EQ(r.real(2), 0.0);
    EXPECT_THROW(r.number(5), db::Error);
}

TEST(Access, OpeningFailsClearlyForAMissingDatabaseOrFolder) {
    {
        test_support::DataFolder f(false);
        EXPECT_THROW(db::open_db(Database::comb), db::Error);
        EXPECT_FALSE(std::filesystem::exists(f.file("comb.fan")));  // not created by opening
        EXPECT_THROW(db::open_db("nothing.fan"), db::Error);
        EXPECT_THROW(db::latest_trading_date(), db::Error);
    }
    {
        // A database file of another kind (an old one carried over) is named
        // in the message of the first statement.
        test_support::DataFolder f(false);
        f.write_file("comb.fan", std::string(4096, 'x'));
        try {
            auto c = db::open_db(Database::comb);
            c.query("select * from alldata");
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_NE(std::string(e.what()).find("comb.fan"), std::string::npos) << e.what();
        }
    }
    db::DataFolders saved = db::folders();
    db::folders() = {};
    EXPECT_THROW(db::open_db(Database::comb), db::Error);
    db::folders() = saved;
    EXPECT_EQ(db::open_connection_count(), 0);
}

TEST(Access, DatabaseNamesMapToTheirFiles) {
    EXPECT_EQ(db::file_name(Database::minuate), "minuate.fan");
    EXPECT_EQ(db::database_named("COMB.FAN"), Database::comb);
    EXPECT_EQ(db::database_named("mio.fan"), Database::mio);
    EXPECT_FALSE(db::database_named("comb").has_value());
}

TEST(Access, ValReadsTheLeadingNumberOfAText) {
    test_support::DataFolder f;
    auto c = db::open_db(Database::comb);
    const std::vector<std::pair<db::Value, double>> cases = {
        {"12abc", 12}, {" 1 2 3", 123}, {"-4.5e1x", -45}, {"", 0}, {"abc", 0}, {"&H1F", 31}, {7, 7}, {2.5, 2.5}};
    for (const auto& [in, want] : cases) {
        EXPECT_DOUBLE_EQ(c.scalar("select val(?)", {in})->as_real(), want) << in.as_text();
    }
    EXPECT_TRUE(c.scalar("select val(null)")->is_null());
    // Usable in conditions and orders, as the screens' statements use it.
    f.insert_rows(Database::comb, "report1", {"stk_no", "stk_ym"}, {{"2330", "9912"}, {"2330", "10001"}});
    EXPECT_EQ(c.scalar("select stk_ym from report1 order by val(stk_ym) desc")->as_text(), "10001");
}

TEST(Access, RegisteredFunctionsReachNewConnections) {
    db::register_sql_function("twice", 1,
                              [](const std::vector<db::Value>& a) { return db::Value(a.at(0).as_real() * 2); });
    test_support::DataFolder f;
    auto c = db::open_db(Database::comb);
    EXPECT_EQ(c.scalar("select twice(21)")->as_real(), 42);
}

TEST(Fixture, WeekdayKeysSkipWeekendsAndCrossRocYear100) {
    // 2010-12-30 is a Thursday; 2011 is ROC year 100.
    EXPECT_EQ(test_support::weekday_keys({2010, 12, 30}, 4),
              (std::vector<std::string>{"991230", "991231", "A00103", "A00104"}));
    EXPECT_EQ(test_support::weekday_keys({2011, 1, 1}, 1), (std::vector<std::string>{"A00103"}));
}

TEST(Folders, PathsFromTheDriveRootAndTheDataFolderNameTheSameFile) {
    test_support::DataFolder f;
    const auto& d = db::folders();
    EXPECT_EQ(d.root_dir, "C:\\");
    EXPECT_EQ(d.data_dir, "C:\\tovek");
    EXPECT_EQ(d.user_dir, d.data_dir);
    EXPECT_EQ(d.data_file("comb.fan"), "C:\\tovek\\comb.fan");
    EXPECT_EQ(d.root_file("sys0.inf"), "C:\\sys0.inf");
    EXPECT_EQ(platform::native_path(d.root_dir + "tovek\\comb.fan"), d.native_data_file("comb.fan"));
    EXPECT_EQ(platform::native_path(d.data_file("cut\\2330.hst")), d.native_data_file("cut\\2330.hst"));
    EXPECT_EQ(d.native_data_file("cut\\2330.hst"), d.cut_dir() / "2330.hst");
    EXPECT_EQ(d.native_data_file("cut\\..\\.\\a.sel"), d.native_data / "a.sel");
    EXPECT_EQ(d.native_data_file("\\a.sel"), d.native_data / "a.sel");
    for (const char* climbing : {"..\\..\\x", "..", "cut\\..\\..\\x", "../x"}) {
        EXPECT_THROW(d.native_data_file(climbing), platform::path_error) << climbing;
        EXPECT_THROW(d.native_root_file(climbing), platform::path_error) << climbing;
    }
    EXPECT_TRUE(std::filesystem::is_directory(d.prg_dir()));
    EXPECT_TRUE(platform::file_exists("C:\\tovek\\temp.fan"));

    db::DataFolders other;
    other.set_root("C:\\");  // through the drive map, as start-up does
    EXPECT_EQ(other.native_data, d.native_data);
}

// Files carried over from Windows may be spelt in any case: the native forms
// find them as the drive map does, within a lookup scope as well as outside
// one, and leave a name found nowhere as it is given.
TEST(Folders, NativeFormsFindFilesSpeltInAnotherCase) {
    test_support::DataFolder f;
    const auto& d = db::folders();
    const std::filesystem::path data = f.data();
    for (const auto& [dir, name] : std::vector<std::pair<std::filesystem::path, const char*>>{
             {data, "SAR.INF"}, {data, "wr.inf"}, {data, "WR.INF"}, {data / "cut", "2330.HST"}, {f.root(), "SYS0.inf"}})
        std::ofstream(dir / name) << "x";
    struct Case {
        const char* name;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"sar.inf", data / "SAR.INF"},
        {"Sar.Inf", data / "SAR.INF"},
        {"WR.INF", data / "WR.INF"},  // spelt so on disk: that one, not its twin
        {"wr.inf", data / "wr.inf"},
        {"CUT\\2330.hst", data / "cut" / "2330.HST"},
        {"Cut\\..\\SAR.inf", data / "SAR.INF"},
        {"Cut\\New.Hst", data / "cut" / "New.Hst"},  // a new file: as given, in the folder found
        {"New.INF", data / "New.INF"},
        {"NoDir\\A.inf", data / "NoDir" / "A.inf"},
    };
    for (const bool scoped : {false, true}) {
        std::optional<platform::LookupScope> scope;
        if (scoped) scope.emplace();
        for (const Case& c : cases) EXPECT_EQ(d.native_data_file(c.name), c.expected) << c.name << " scoped " << scoped;
        EXPECT_EQ(d.native_root_file("sys0.INF"), f.root() / "SYS0.inf") << scoped;
        EXPECT_EQ(d.native_root_file("tmp.txt"), f.root() / "tmp.txt") << scoped;
        for (const char* climbing : {"..\\X", "CUT\\..\\..\\x"})
            EXPECT_THROW(d.native_data_file(climbing), platform::path_error) << climbing;
    }

    // The data folder itself, spelt in another case on the drive.
    test_support::TempDir other_root;
    std::filesystem::create_directory(other_root.path() / "TOVEK");
    db::DataFolders other;
    other.set_root("C:\\", other_root.path());
    EXPECT_EQ(other.native_data, other_root.path() / "TOVEK");
}

}  // namespace
