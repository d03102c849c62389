// A data folder that takes no writes (a disc, a write-protected stick, a
// folder this user may not write in): its databases at rest are read where
// they lie, although SQLite cannot make the shared-memory index beside them
// that a read of a file in write-ahead mode needs, and a write is refused
// in the user's words. The reader is a child run as a user whom the
// folder's permissions bind (root writes in any folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/db/connection.h"
#include "data/db/folders.h"
#include "data/db/sqlite_errors.h"
#include "data/db/user_errors.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderVariable = "TOVEK_TEST_READ_ONLY_FOLDER";

fs::path beside(const fs::path& file, const char* tail) {
    fs::path p = file;
    p += tail;
    return p;
}

TEST(ReadOnlyFolder, DISABLED_ChildReadsTheDatabasesWhereTheyLie) {
    const char* folder = std::getenv(kFolderVariable);
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(db::folder_writes(folder), db::FolderWrites::not_permitted);
    for (const char* name : {"user.fan", "名單 #1?.fan"}) {
        const fs::path file = fs::path(folder) / name;
        for (const bool kept : {false, true}) {
            db::Connection c = kept ? db::Connection::open_kept(file) : db::Connection::open_file(file);
            std::string names;
            for (db::Rows rows = c.query("select name from stk order by code"); rows.next();)
                names += rows.text(0) + ";";
            EXPECT_EQ(names, "台泥;台積電;") << name;
            EXPECT_EQ(c.scalar("select count(*) from stk where code = ?", {"2330"})->as_integer(), 1);
            try {
                c.exec("insert into stk values (?, ?)", {"2317", "鴻海"});
                ADD_FAILURE() << name << ": the write went through";
            } catch (const db::Error& e) {
                EXPECT_NE(db::user_message(e).find(db::read_only_folder_text), std::string::npos)
                    << db::user_message(e);
            }
        }
        EXPECT_FALSE(fs::exists(beside(file, "-shm")));
        EXPECT_FALSE(fs::exists(beside(file, "-wal")));
    }
}

TEST(ReadOnlyFolder, TheDatabasesAtRestInAFolderThatTakesNoWritesAreRead) {
    test_support::TempDir dir;
    const fs::path folder = dir / "tovek";
    fs::create_directories(folder);
    for (const char* name : {"user.fan", "名單 #1?.fan"}) {
        const fs::path file = folder / name;
        {
            db::Connection c = db::Connection::open_file(file, db::OpenMode::create);
            c.exec("pragma journal_mode = wal");
            c.exec("create table stk (code text, name text)");
            c.exec("insert into stk values ('1101', '台泥'), ('2330', '台積電')");
        }
        // At rest: the last connection's close took the log and the index away.
        ASSERT_FALSE(fs::exists(beside(file, "-shm")));
        ASSERT_FALSE(fs::exists(beside(file, "-wal")));
        fs::permissions(
            file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    }
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec;
    fs::permissions(dir.path(), open);
    fs::permissions(folder, open & ~fs::perms::owner_write);
    const auto end = test_support::run_test_in_child("ReadOnlyFolder.DISABLED_ChildReadsTheDatabasesWhereTheyLie",
                                                     {std::string(kFolderVariable) + "=" + folder.string()},
                                                     dir / "child.txt", test_support::ChildUser::unprivileged);
    fs::permissions(folder, open);
    EXPECT_TRUE(end.exited && end.code == 0) << "the child ended with " << end.code << ":\n" << end.output;
}

}  // namespace
