// Database failures in the user's words: which file, what is wrong with it,
// what to do; SQLite's own text stays in what(), for the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "common/errors.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "support/data_folder.h"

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

TEST(UserErrors, OtherFailuresKeepTheirText) {
    const std::runtime_error plain("股票代號錯誤!!");
    EXPECT_EQ(db::user_message(plain), "股票代號錯誤!!");
    const db::Error own("the data folder is not set");
    EXPECT_EQ(db::user_message(own), own.what());
}

}  // namespace
