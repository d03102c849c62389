// Database failures in the user's words: which file, what is wrong with it,
// what to do; SQLite's own text stays in what(), for the log.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>

#include <filesystem>
#include <functional>
#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>
#include <regex>
#include <string>

#include "common/errors.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/sqlite_errors.h"
#include "data/db/user_errors.h"
#include "support/data_folder.h"
#include "support/shown_words.h"

namespace {

// Cuts a database file to `keep` of its bytes, as a copy or download cut off.
void cut_short(const std::filesystem::path& file, double keep) {
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(std::filesystem::file_size(file) * keep));
}

// Whether the text still holds words of SQLite (or any English): a run of
// three Latin letters, once the file's path and name are taken out.
bool has_english(std::string text, const std::string& path) {
    const std::string name = path.substr(path.rfind('\\') + 1);
    for (const std::string& cut : {path, name}) {
        if (cut.empty()) continue;
        for (std::size_t at; (at = text.find(cut)) != std::string::npos;) text.erase(at, cut.size());
    }
    return std::regex_search(text, std::regex("[A-Za-z]{3}"));
}

TEST(UserErrors, EachDatabaseFailureSaysWhichFileWhatIsWrongAndWhatToDo) {
    test_support::DataFolder folder;
    {  // A user.fan of many pages, so that a cut leaves its header.
        auto c = folder.open(db::Database::user);
        c.exec("create table big (a text)");
        db::Transaction t(c);
        for (int i = 0; i < 400; ++i) c.exec("insert into big values (?)", {std::string(500, char('a' + i % 26))});
        t.commit();
    }
    struct Case {
        const char* name;
        std::function<void()> make;  // the damage
        std::function<void()> run;   // the operation that fails
        const char* file;            // as the user is told it
        const char* what;            // what is wrong
        const char* todo;            // what to do
    };
    auto read_user = [] {
        auto c = db::open_db(db::Database::user);
        auto r = c.query("select count(*), max(length(a)) from big");
        r.next();
    };
    const Case cases[] = {
        {"no database",
         [&] {
             db::close_connections_to(folder.file("comb.fan"));
             folder.write_file("comb.fan", "這不是資料庫\r\n" + std::string(2000, 'x'));
         },
         [] { db::open_db(db::Database::comb).query("select * from stkname").next(); }, "C:\\tovek\\comb.fan",
         "檔案不是資料庫", "以備份的 comb.fan 取代此檔"},
        {"cut short",
         [&] {
             db::close_connections_to(folder.file("user.fan"));
             cut_short(folder.file("user.fan"), 0.5);
         },
         read_user, "C:\\tovek\\user.fan", "已損壞", "以備份的 user.fan 取代此檔"},
        {"missing",
         [&] {
             db::close_connections_to(folder.file("mio.fan"));
             std::filesystem::remove(folder.file("mio.fan"));
         },
         [] { db::open_db(db::Database::mio); }, "C:\\tovek\\mio.fan", "找不到", "放回資料夾"},
        {"read-only", [] {},
         [] {
             auto c = db::open_db(db::Database::temp);
             c.exec("pragma query_only = 1");
             try {
                 c.exec("create table t (a)");
             } catch (...) {
                 c.exec("pragma query_only = 0");
                 throw;
             }
         },
         "C:\\tovek\\temp.fan", "無法寫入", "允許寫入"},
        {"disk full", [] {},
         [] {
             auto c = db::Connection::open_file(db::folders().native_data_file("detail.fan"));
             c.exec("pragma max_page_count = " + c.scalar("pragma page_count")->as_text());
             c.exec("create table t (a)");
             c.exec("insert into t values (?)", {std::string(100000, 'x')});
         },
         "C:\\tovek\\detail.fan", "磁碟已滿", "清出"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        try {
            c.run();
            ADD_FAILURE() << "no failure";
        } catch (const db::Error& e) {
            const std::string shown = db::user_message(e);
            for (const char* part : {c.file, c.what, c.todo})
                EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
            EXPECT_FALSE(has_english(shown, c.file)) << shown;
            // The log keeps SQLite's words.
            EXPECT_TRUE(has_english(e.what(), "")) << e.what();
        }
    }
}

TEST(UserErrors, AFileThatCannotBeWrittenIsNotCalledMissing) {
    test_support::DataFolder folder;
    const std::filesystem::path comb = folder.file("comb.fan");
    const std::filesystem::path gone = folder.file("gone.fan");
    // What SQLite reports on each: a read-only disc fails to make the
    // shared-memory file beside a database with ENOENT, an immutable file
    // (its folder writable) refuses the write as a read-only database.
    const db::Error cantopen_noent("comb.fan: unable to open database file", comb, SQLITE_CANTOPEN, ENOENT);
    const db::Error cantopen_erofs("comb.fan: unable to open database file", comb, SQLITE_CANTOPEN, EROFS);
    const db::Error readonly("comb.fan: attempt to write a readonly database", comb, SQLITE_READONLY, 0);
    const db::Error missing("gone.fan: unable to open database file", gone, SQLITE_CANTOPEN, ENOENT);
    using State = db::DatabaseFileState;
    const State writable{};
    const State disc{.medium_read_only = true, .file_writable = false, .folder_writable = false};
    const State locked_file{.file_writable = false};
    const State locked_folder{.file_writable = false, .folder_writable = false};
    const State not_there{.exists = false};
    struct Case {
        const char* name;
        const db::Error& error;
        State state;
        const char* shown;  // a part of what the user is told
    };
    const Case cases[] = {
        {"read-only disc", cantopen_noent, disc, "C:\\tovek\\comb.fan 無法開啟：磁碟為唯讀（例如光碟或防寫的隨身碟）"},
        {"read-only disc, told by the system", cantopen_erofs, writable, "磁碟為唯讀"},
        {"read-only disc, on writing", readonly, disc, "磁碟為唯讀"},
        {"immutable file", readonly, locked_file, "C:\\tovek\\comb.fan 無法寫入：檔案為唯讀或已鎖定"},
        {"read-only folder", readonly, locked_folder, db::read_only_folder_text},
        {"read-only folder, on opening", cantopen_noent, locked_folder, db::read_only_folder_text},
        {"written by a read-only connection", readonly, writable, db::read_only_folder_text},
        {"missing", missing, not_there, "找不到資料庫 C:\\tovek\\gone.fan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = db::database_message(c.error, c.state);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        EXPECT_EQ(shown.find("找不到") == std::string::npos, c.state.exists) << shown;
        if (c.state.exists) {  // an existing file is never to be replaced by a backup
            EXPECT_EQ(shown.find("備份"), std::string::npos) << shown;
        }
    }
    // The file system is asked: the file is there, so it is not missing.
    EXPECT_EQ(db::user_message(cantopen_noent).find("找不到"), std::string::npos) << db::user_message(cantopen_noent);
    EXPECT_NE(db::user_message(missing).find("找不到資料庫 C:\\tovek\\gone.fan"), std::string::npos);
    const db::DatabaseFileState here = db::database_file_state_of(comb);
    EXPECT_TRUE(here.exists);
    EXPECT_FALSE(here.medium_read_only);
    EXPECT_FALSE(db::database_file_state_of(gone).exists);
}

TEST(UserErrors, AFileFailureNamesTheFileInDriveForm) {
    test_support::DataFolder folder;
    const common::FileError full(folder.file("rates.inf").string(), "無法寫入檔案（磁碟已滿）");
    EXPECT_EQ(db::user_message(full), "無法寫入檔案（磁碟已滿）: C:\\tovek\\rates.inf");
    const common::RecordError short_file(folder.file("rates.inf").string(), 3, "read past the end of the records");
    EXPECT_EQ(db::user_message(short_file), "檔案 C:\\tovek\\rates.inf 內容不完整或有誤（第 3 項），無法讀取。");
    const common::EncodingError unreadable(folder.file("rates.inf").string(), 7, "no code page 950 text");
    EXPECT_EQ(db::user_message(unreadable),
              "檔案 C:\\tovek\\rates.inf 中有無法讀取的文字（第 8 個位元組起），無法讀取。");
}

// A failure of another kind never shows its own English (a library's, the
// system's or a developer's text): the user gets the program's words, the
// log the raw text.
TEST(UserErrors, FailuresOfOtherKindsAreToldInTheProgramsWords) {
    test_support::DataFolder folder;
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::string shown;  // a part of what the user is told
    };
    const Case cases[] = {
        {"memory", [] { throw std::bad_alloc(); }, common::out_of_memory_text},
        {"index out of range", [] { (void)std::string("ab").at(5); }, common::general_failure_text},
        {"number too large", [] { (void)std::stoi(std::string(30, '9')); }, common::general_failure_text},
        {"bad number", [] { (void)std::stoi("x"); }, common::general_failure_text},
        {"system failure", [] { throw std::system_error(ENOSPC, std::generic_category(), "write failed"); },
         "處理時發生錯誤（磁碟已滿）"},
        {"system failure of another category", [] { throw std::ios_base::failure("stream error"); },
         common::general_failure_text},
        {"file failure", [&] { (void)std::filesystem::file_size(folder.file("none.txt")); },
         "處理檔案 C:\\tovek\\none.txt 時發生錯誤（檔案或資料夾不存在）"},
        {"bad pattern", [] { (void)std::regex("(a"); }, common::general_failure_text},
        {"parser's own English", [] { throw std::runtime_error("unexpected token at line 3"); },
         common::general_failure_text},
        {"developer's text", [] { throw db::Error("the data folder is not set"); }, common::general_failure_text},
        {"the program's own words", [] { throw std::runtime_error("股票代號錯誤!!"); }, "股票代號錯誤!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fail();
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            testing::internal::CaptureStderr();
            const std::string shown = db::logged_message(e);
            const std::string saved = common::save_error_text(e, "C:\\tovek\\a.txt");
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
            EXPECT_EQ(test_support::foreign_words_in(shown, folder.root()), "") << shown;
            EXPECT_EQ(test_support::foreign_words_in(saved, folder.root()), "") << saved;
            EXPECT_NE(log.find(e.what()), std::string::npos) << log;  // the raw text stays in the log
        }
    }
}

}  // namespace
