#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <string>

#include "data/db/connection.h"
#include "data/db/sqlite_errors.h"
#include "support/temp_dir.h"

TEST(SqliteErrors, ReadOnlyFolderAndFullDiskSayWhatToDo) {
    struct Case {
        int code;
        int sys;
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {SQLITE_CANTOPEN, EACCES, "unable to open database file", db::read_only_folder_text},
        {SQLITE_CANTOPEN, EROFS, "unable to open database file", db::read_only_medium_text},
        {SQLITE_READONLY, 0, "attempt to write a readonly database", db::read_only_folder_text},
        {SQLITE_IOERR_WRITE, ENOSPC, "disk I/O error", db::disk_full_text},
        {SQLITE_FULL, 0, "database or disk is full", db::disk_full_text},
        {SQLITE_CANTOPEN, ENOENT, "unable to open database file", "unable to open database file"},
        {SQLITE_IOERR_READ, EIO, "disk I/O error", "disk I/O error"},
        {SQLITE_CONSTRAINT_UNIQUE, 0, "UNIQUE constraint failed: t.a", "UNIQUE constraint failed: t.a"},
    };
    for (const auto& c : cases) EXPECT_EQ(db::sqlite_error_text(c.code, c.sys, c.text), c.expected) << c.text;
}

TEST(SqliteErrors, AFailedWriteCarriesThePlainMessage) {
    test_support::TempDir dir;
    auto c = db::Connection::open_file(dir / "t.fan", db::OpenMode::create);
    c.exec("create table t (a text)");

    c.exec("pragma query_only = 1");  // writes fail as on a read-only file
    try {
        c.exec("insert into t values ('x')");
        ADD_FAILURE() << "the write went through";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find(db::read_only_folder_text), std::string::npos) << e.what();
    }
    c.exec("pragma query_only = 0");

    // No page can be added, as on a full disk.
    const auto pages = c.scalar("pragma page_count");
    c.exec("pragma max_page_count = " + pages->as_text());
    try {
        c.exec("insert into t values (?)", {std::string(100000, 'x')});
        ADD_FAILURE() << "the write went through";
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find(db::disk_full_text), std::string::npos) << e.what();
    }
}
