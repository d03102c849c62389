#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "compact_fixture.h"
#include "data/compact/compact_db.h"

namespace {

namespace fs = std::filesystem;
using compact_test::dump;
using compact_test::inode;

class CompactDbTest : public ::testing::Test {
protected:
    test_support::DataFolder folder;
    fs::path comb = folder.file("comb.fan");

    void SetUp() override { compact_test::fill_and_thin(folder); }

    void expect_no_leftovers() {
        EXPECT_FALSE(fs::exists(data::fix_work_file()));
        EXPECT_FALSE(fs::exists(data::fix_backup_file(db::Database::comb)));
        EXPECT_EQ(db::open_connection_count(), 0);
    }
};

TEST_F(CompactDbTest, KeepsEveryRowInASmallerFile) {
    // Closing the kept connections writes their log back into the file.
    db::close_idle_connections();
    const auto before = dump(comb);
    const auto size_before = fs::file_size(comb);
    data::compact_database(db::Database::comb);

    EXPECT_EQ(dump(comb), before);
    EXPECT_LT(fs::file_size(comb) + 300000, size_before);  // the 2,000 deleted rows' pages are given back
    auto c = db::open_db(db::Database::comb);
    EXPECT_EQ(c.scalar("pragma journal_mode")->as_text(), "wal");
    EXPECT_EQ(c.scalar("pragma integrity_check")->as_text(), "ok");
    c.close();
    expect_no_leftovers();
}

TEST_F(CompactDbTest, KeptConnectionsAreClosedFirstAndTheNextOperationReadsTheCompactedFile) {
    // The fixture's operations left connections kept on this thread, and
    // another thread keeps one of its own while it lives.
    ASSERT_GE(db::kept_connection_count(), 1);
    std::mutex m;
    std::condition_variable cv;
    bool opened = false, finish = false;
    std::thread other([&] {
        db::open_db(db::Database::comb).scalar("select count(*) from stkname");
        std::unique_lock lock(m);
        opened = true;
        cv.notify_all();
        cv.wait(lock, [&] { return finish; });
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return opened; });
    }
    const auto before = dump(comb);
    data::compact_database(db::Database::comb);
    EXPECT_EQ(dump(comb), before);
    EXPECT_EQ(db::open_db(db::Database::comb).scalar("select count(*) from stkname")->as_integer(), 1000);
    db::open_db(db::Database::comb).exec("insert into stkname (stk_no, stk_name) values ('9999', 'x')");
    EXPECT_EQ(db::open_db(db::Database::comb).scalar("select count(*) from stkname")->as_integer(), 1001);
    {
        std::lock_guard lock(m);
        finish = true;
    }
    cv.notify_all();
    other.join();
    expect_no_leftovers();
}

TEST_F(CompactDbTest, AnOriginalLeftAsBackupIsPutBack) {
    const auto before = dump(comb);
    const auto backup = data::fix_backup_file(db::Database::comb);
    ASSERT_TRUE(db::close_connections_to(comb));
    // A replacement stopped after the database was moved aside.
    fs::rename(comb, backup);
    EXPECT_TRUE(data::recover_databases().empty());
    EXPECT_EQ(dump(comb), before);
    EXPECT_FALSE(fs::exists(backup));

    // A backup beside a sound database (the copy was already in place) is
    // deleted; beside a broken one both files stay; one that cannot be put
    // back is reported.
    fs::copy_file(comb, backup);
    data::recover_database(db::Database::comb);
    EXPECT_FALSE(fs::exists(backup));
    fs::copy_file(comb, backup);
    folder.write_file("comb.fan", "not a database");
    const auto problems = data::recover_databases();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("C:\\tovek\\comb.fan.bak"), std::string::npos) << problems[0];
    EXPECT_TRUE(fs::exists(backup));
    EXPECT_EQ(test_support::read_file(comb), "not a database");
    fs::remove(comb);
    const auto refuse = [](const fs::path&, const fs::path&) { throw std::runtime_error("rename refused"); };
    EXPECT_THROW(data::recover_database(db::Database::comb, refuse), data::CompactError);
    EXPECT_TRUE(fs::exists(backup));
}

TEST_F(CompactDbTest, ADatabaseInUseIsNotTouched) {
    const auto id = inode(comb);
    const auto before = dump(comb);
    {
        // A window of this program is reading it.
        auto c = db::open_db(db::Database::comb);
        auto reading = c.query("select stk_no from stkname");
        ASSERT_TRUE(reading.next());
        EXPECT_THROW(data::compact_database(db::Database::comb), data::CompactError);
        EXPECT_TRUE(reading.next());
    }
    {
        // Another program has it open.
        auto other = db::Connection::open_file(comb);
        other.scalar("select count(*) from stkname");
        try {
            data::compact_database(db::Database::comb);
            ADD_FAILURE() << "compacted while open elsewhere";
        } catch (const data::CompactError& e) {
            EXPECT_NE(std::string(e.what()).find("使用中"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(inode(comb), id);
    EXPECT_EQ(dump(comb), before);
    data::compact_database(db::Database::comb);
    expect_no_leftovers();
}

// A writer on its own connection adds a row every 20 ms, each in its own
// committed transaction, while the database is compacted again and again:
// either the compaction is refused as "in use" or the writer waits for it,
// and every row the writer saw committed is there at the end.
TEST_F(CompactDbTest, AWriterBesideTheCompactionLosesNoCommittedRow) {
    struct Case {
        const char* name;
        bool reopen_per_row;  // an outside program that opens the file for each row
    };
    for (const Case& c : {Case{"connection kept open", false}, Case{"opened for each row", true}}) {
        std::atomic<bool> stop{false};
        std::vector<int> committed;
        std::thread writer([&] {
            std::optional<db::Connection> conn;
            for (int i = 0; !stop; ++i) {
                try {
                    if (!conn || c.reopen_per_row) conn.emplace(db::Connection::open_file(comb));
                    conn->exec("insert into pres (stk_no, price, wt) values ('w', ?, 0)", {i});
                    committed.push_back(i);
                } catch (const db::Error&) {
                    // refused while the compaction holds the database: not committed
                }
                if (c.reopen_per_row) conn.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        for (int round = 0; round < 8; ++round) {
            try {
                data::compact_database(db::Database::comb);
            } catch (const data::CompactError& e) {
                EXPECT_NE(std::string(e.what()).find("使用中"), std::string::npos) << c.name << ": " << e.what();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        stop = true;
        writer.join();
        std::set<int> stored;
        {
            auto r = db::Connection::open_file(comb).query("select price from pres where stk_no = 'w'");
            while (r.next()) stored.insert(static_cast<int>(r.integer(0)));
        }
        for (int i : committed) EXPECT_TRUE(stored.count(i)) << c.name << ": row " << i << " lost";
        EXPECT_FALSE(committed.empty()) << c.name;
        folder.exec(db::Database::comb, "delete from pres where stk_no = 'w'");
    }
}

// Another program copies a file over the database in place while the
// compacted copy is written (no lock keeps it from that): its file stays,
// and the compaction says why it stopped.
TEST_F(CompactDbTest, AFileCopiedOverItDuringTheRunIsKept) {
    db::close_idle_connections();
    const fs::path backup = folder.data() / "backup.fan";
    fs::copy_file(comb, backup);
    db::Connection::open_file(backup).exec("insert into stkname (stk_no, stk_name) values ('9998', 'backup')");
    const auto backup_rows = dump(backup);
    const auto copy_in_place = [&] {
        const std::string command = "cp '" + backup.string() + "' '" + comb.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    };
    try {
        data::compact_database(db::Database::comb, copy_in_place);
        ADD_FAILURE() << "compacted over the file copied in";
    } catch (const db::FileReplaced& e) {
        EXPECT_EQ(e.name(), "comb.fan");
    }
    EXPECT_TRUE(dump(comb) == backup_rows) << "the file copied in was not kept";
    EXPECT_EQ(db::Connection::open_file(comb).scalar("pragma integrity_check")->as_text(), "ok");
    expect_no_leftovers();
}

}  // namespace
