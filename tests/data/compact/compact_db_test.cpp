#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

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

    // Fails the renames whose source is one of the given files.
    static data::RenameStep failing_from(std::vector<fs::path> sources) {
        return [sources](const fs::path& from, const fs::path& to) {
            for (const auto& s : sources)
                if (from == s) throw std::runtime_error("rename refused: " + from.filename().string());
            fs::rename(from, to);
        };
    }

    void expect_no_leftovers() {
        EXPECT_FALSE(fs::exists(data::fix_work_file()));
        EXPECT_FALSE(fs::exists(data::fix_backup_file(db::Database::comb)));
        EXPECT_FALSE(fs::exists(folder.file("comb.fan-wal")));
        EXPECT_EQ(db::open_connection_count(), 0);
    }
};

TEST_F(CompactDbTest, KeepsEveryRowInASmallerFile) {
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

TEST_F(CompactDbTest, AFailedReplaceLeavesTheOriginalAndTheNextRunFinishes) {
    const auto before = dump(comb);
    const auto id = inode(comb);
    EXPECT_THROW(data::compact_database(db::Database::comb, failing_from({data::fix_work_file()})),
                 data::CompactError);
    EXPECT_EQ(inode(comb), id);  // the original file itself, put back
    EXPECT_EQ(dump(comb), before);
    expect_no_leftovers();

    data::compact_database(db::Database::comb);
    EXPECT_NE(inode(comb), id);
    EXPECT_EQ(dump(comb), before);
    expect_no_leftovers();
}

TEST_F(CompactDbTest, AnOriginalLeftAsBackupIsPutBackFirst) {
    const auto before = dump(comb);
    const auto backup = data::fix_backup_file(db::Database::comb);
    // Neither the copy nor the original could be moved back: the original
    // stays as the backup, and the database file is missing.
    try {
        data::compact_database(db::Database::comb, failing_from({data::fix_work_file(), backup}));
        ADD_FAILURE() << "the compaction reported success";
    } catch (const data::CompactError& e) {
        EXPECT_NE(std::string(e.what()).find(backup.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(comb));
    EXPECT_TRUE(fs::exists(backup));

    data::compact_database(db::Database::comb);
    EXPECT_EQ(dump(comb), before);
    expect_no_leftovers();

    // A backup beside a sound database (the copy was already in place) is
    // deleted; beside a broken one both files stay.
    fs::copy_file(comb, backup);
    data::recover_database(db::Database::comb);
    EXPECT_FALSE(fs::exists(backup));
    fs::copy_file(comb, backup);
    folder.write_file("comb.fan", "not a database");
    EXPECT_THROW(data::recover_database(db::Database::comb), data::CompactError);
    EXPECT_TRUE(fs::exists(backup));
    EXPECT_EQ(test_support::read_file(comb), "not a database");
}

TEST_F(CompactDbTest, ADatabaseInUseIsNotReplaced) {
    const auto id = inode(comb);
    {
        auto c = db::open_db(db::Database::comb);
        auto reading = c.query("select stk_no from stkname");
        ASSERT_TRUE(reading.next());
        EXPECT_THROW(data::compact_database(db::Database::comb), data::CompactError);
        EXPECT_EQ(inode(comb), id);
        EXPECT_FALSE(fs::exists(data::fix_work_file()));
        EXPECT_TRUE(reading.next());
    }
    data::compact_database(db::Database::comb);
    expect_no_leftovers();
}

}  // namespace
