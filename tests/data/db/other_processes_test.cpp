// The databases as other processes see them: a copy of the program that
// returns from main while its start-up is still opening connections, and
// outside programs that change a database file while a connection is kept.
// The other processes are copies of this test program (the DISABLED_Child
// tests, run only as such a copy) and the system's file tools.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/read_ahead.h"
#include "data/db/schema.h"
#include "data/db/user_errors.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"

namespace {

using db::Database;

using test_support::ChildEnd;
using test_support::run_test_in_child;

const char* env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// The copy of the program that starts the warming of its kept connections
// and returns from main, at once or a moment later.
TEST(DISABLED_Child, WarmsTheConnectionsAndReturnsFromMain) {
    db::folders().set_root("C:\\", env_or_empty("TOVEK_CHILD_ROOT"));
    db::warm_kept_connections();
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(env_or_empty("TOVEK_CHILD_WAIT_MS"))));
}

// The copy of the program that opens its connections as the program does
// (the window's, warmed, and those of a pool of worker threads kept for the
// program's life), writes into each database the windows write and ends as
// the program ends.
TEST(DISABLED_Child, WritesThroughKeptConnectionsAndEndsAsTheProgram) {
    static db::WorkerThreads& pool = db::WorkerThreads::make_kept(2, [] {
        db::warm_own_connection(Database::user);
        db::warm_own_connection(Database::minuate);
    });
    (void)pool;
    db::folders().set_root("C:\\", env_or_empty("TOVEK_CHILD_ROOT"));
    db::warm_kept_connections();
    db::wait_for_warm_connections();
    for (Database d : {Database::comb, Database::user, Database::minuate})
        db::open_db(d).exec("create table written (a)");
    db::stop_warming();
}

// The outside program that runs statements on a database file.
TEST(DISABLED_Child, RunsStatementsOnADatabase) {
    auto c = db::Connection::open_file(env_or_empty("TOVEK_CHILD_DB"));
    std::istringstream sql(env_or_empty("TOVEK_CHILD_SQL"));
    for (std::string statement; std::getline(sql, statement, ';');) {
        if (statement.find_first_not_of(' ') != std::string::npos) c.exec(statement);
    }
}

// The threads the warming starts read the program's statics (the SQL
// functions every new connection installs among them): a program that
// returns from main while they run must end cleanly, whatever they are
// doing then (the copy runs under the address checker in the debug tree).
TEST(ProgramEnd, AProgramThatReturnsFromMainWhileWarmingEndsCleanly) {
    test_support::DataFolder f;
    {
        // A user.fan whose schema takes a while to read.
        auto user = f.open(Database::user);
        db::Transaction tx(user);
        for (int t = 0; t < 600; ++t) db::create_code_table(user, db::CodeTable::day, std::to_string(3000 + t));
        tx.commit();
    }
    db::close_idle_connections();
    test_support::TempDir out;
    for (int run = 0; run < 20; ++run) {
        // From at once to a tenth of a second later: before, while and after
        // the warming reads the files.
        const ChildEnd end = run_test_in_child(
            "DISABLED_Child.WarmsTheConnectionsAndReturnsFromMain",
            {"TOVEK_CHILD_ROOT=" + f.root().string(), "TOVEK_CHILD_WAIT_MS=" + std::to_string(run * 5)},
            out / "child.txt");
        EXPECT_TRUE(end.exited && end.code == 0) << "run " << run << " ended with " << end.code << ":\n" << end.output;
        EXPECT_EQ(end.output.find("AddressSanitizer"), std::string::npos) << end.output;
        if (HasFailure()) break;
    }
}

// After the program's end its data folder is only its files: no database
// keeps its log or shared-memory file beside it, whoever held a connection.
TEST(ProgramEnd, TheDatabasesLeaveNoLogBesideThem) {
    test_support::DataFolder f;
    db::close_idle_connections();
    test_support::TempDir out;
    const ChildEnd end = run_test_in_child("DISABLED_Child.WritesThroughKeptConnectionsAndEndsAsTheProgram",
                                           {"TOVEK_CHILD_ROOT=" + f.root().string()}, out / "child.txt");
    ASSERT_TRUE(end.exited && end.code == 0) << end.output;
    for (const auto& entry : std::filesystem::directory_iterator(f.data())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with("-wal") || name.ends_with("-shm")) << name;
    }
    EXPECT_TRUE(db::open_db(Database::minuate).table_exists("written"));
}

// An outside program changes user.fan while this process keeps a connection
// to it that has read it before. A file cut short or copied over in place
// makes the next read of what it no longer holds fail with an error, and the
// process goes on; a file moved over it and a compaction by another process
// are read as they are now.
TEST(OutsideChange, AFileCutShortOrCopiedOverGivesAnErrorAndAMoveOrACompactionIsRead) {
    enum class Outcome { error, rows };
    struct Case {
        const char* what;
        const char* command;  // run in the data folder; "" for the compaction
        Outcome outcome;
        long long rows;  // the rows of "big" read afterwards
    };
    const Case cases[] = {
        {"cut short", "truncate -s 16384 user.fan", Outcome::error, 0},
        {"a smaller database copied over it", "cp small.fan user.fan", Outcome::error, 0},
        {"another file moved over it", "mv copy.fan user.fan", Outcome::rows, 20000},
        {"compacted by another process", "", Outcome::rows, 10000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test_support::DataFolder f;
        f.add_stock("2330", "台積電");
        f.add_day_bars("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
        const std::filesystem::path user = f.file("user.fan");
        db::close_idle_connections();
        std::filesystem::copy_file(user, f.data() / "small.fan");
        {
            // A table far larger than a connection's page cache, at the
            // end of the file.
            auto c = f.open(Database::user);
            c.exec("create table big (id integer primary key, t text)");
            db::Transaction tx(c);
            auto st = c.prepare("insert into big (t) values (?)");
            for (int i = 0; i < 20000; ++i) st.run({std::string(200, static_cast<char>('a' + i % 26))});
            tx.commit();
        }
        db::close_idle_connections();  // the log is written back into the file
        std::filesystem::copy_file(user, f.data() / "copy.fan");
        // A row in the log, as the program's writes leave it: the log's
        // page count is the file's.
        f.add_day_bars("2330", {{"A00105", 10, 11, 9, 10.5, 1200}});

        // The kept connection has read the file (the first row of "big"),
        // not the rest of "big".
        EXPECT_EQ(db::open_db(Database::user).scalar("select count(*) from \"2330\"")->as_integer(), 2);
        EXPECT_EQ(db::open_db(Database::user).scalar("select id from big where id = 1")->as_integer(), 1);
        test_support::TempDir out;
        if (*k.command != '\0') {
            const std::string command = "cd '" + f.data().string() + "' && " + k.command;
            ASSERT_EQ(std::system(command.c_str()), 0);
        } else {
            const ChildEnd end = run_test_in_child(
                "DISABLED_Child.RunsStatementsOnADatabase",
                {"TOVEK_CHILD_DB=" + user.string(), "TOVEK_CHILD_SQL=delete from big where id % 2 = 0; vacuum"},
                out / "child.txt");
            ASSERT_TRUE(end.exited && end.code == 0) << end.output;
        }

        const auto read_big = [] {
            return db::open_db(Database::user).scalar("select count(*), sum(length(t)) from big")->as_integer();
        };
        if (k.outcome == Outcome::error) {
            EXPECT_THROW(read_big(), db::Error);
        } else {
            EXPECT_EQ(read_big(), k.rows);
        }
        // The other databases are not touched.
        EXPECT_EQ(db::open_db(Database::comb).scalar("select count(*) from stkname")->as_integer(), 1);
    }
}

// A database of other rows copied over user.fan in place keeps the file's
// identity on the disk: the kept connection, whose cache holds the rows read
// before, is not handed out again, and the next read gives the new rows.
TEST(OutsideChange, ADatabaseCopiedOverInPlaceIsReadAsItIsNow) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.add_day_bars("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    const std::filesystem::path user = f.file("user.fan");
    db::close_idle_connections();  // the log is written back into the file
    const std::filesystem::path other = f.data() / "other.fan";
    std::filesystem::copy_file(user, other);
    db::Connection::open_file(other).exec("update \"2330\" set stk_c = 12.5");
    ASSERT_EQ(std::filesystem::file_size(other), std::filesystem::file_size(user));

    const auto close_price = [] { return db::open_db(Database::user).scalar("select stk_c from \"2330\"")->as_real(); };
    EXPECT_EQ(close_price(), 10.5);
    const std::string command = "cd '" + f.data().string() + "' && cp other.fan user.fan";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(close_price(), 12.5);
}

// Another program copies a file over comb.fan in place, or cuts it, while
// this process has it open: the file keeps its identity on the disk, and the
// log beside it holds pages of the file that was there. A file at rest has
// an empty log; a write into the file changed under it is refused (the
// first one after the change, and every one of an operation that began on
// the earlier file); the log's frames are never copied into the file now
// under the name, and the next operation writes into that file.
TEST(OutsideChange, AFileChangedInPlaceIsNeverWrittenThroughTheLogOfTheFileBefore) {
    struct Case {
        const char* what;
        bool at_rest;        // between operations, or while one writes
        const char* during;  // run in the data folder
        const char* after;   // run once the operation let the file go
        int outside_rows;    // rows of 1101 the outside program leaves
    };
    // At rest the log holds nothing of the file before, so the file under
    // the name is written on as it is now (its rows kept); during a write
    // the frames of the file before are never read into it nor copied back.
    const Case cases[] = {
        {"a backup copied over it at rest", true, "cp backup.fan comb.fan", "", 1},
        {"written at rest by another program that empties its log", true,
         "sqlite3 comb.fan \"insert into stkname (stk_no, stk_name) values ('1101', 'x'); "
         "pragma wal_checkpoint(truncate);\"",
         "", 1},
        {"a backup copied over it during a write", false, "cp backup.fan comb.fan", "", 1},
        {"cut during a write, the backup copied back", false, "truncate -s 8192 comb.fan", "cp backup.fan comb.fan", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test_support::DataFolder f;
        f.add_stock("2330", "台積電");
        const std::filesystem::path comb = f.file("comb.fan");
        const std::filesystem::path log = f.data() / "comb.fan-wal";
        db::close_idle_connections();
        const std::filesystem::path backup = f.data() / "backup.fan";
        std::filesystem::copy_file(comb, backup);
        db::Connection::open_file(backup).exec("insert into stkname (stk_no, stk_name) values ('1101', '台泥')");
        const auto run = [&](const char* command) {
            if (*command == '\0') return;
            const std::string line = "cd '" + f.data().string() + "' && " + command;
            ASSERT_EQ(std::system(line.c_str()), 0);
        };
        const auto add_rows = [](db::Connection& c, const std::string& code) {
            db::Transaction tx(c);
            auto st = c.prepare("insert into stkname (stk_no, stk_name) values (?, ?)");
            for (int i = 0; i < 300; ++i) st.run({code + "-" + std::to_string(i), std::string(100, 'x')});
            tx.commit();
        };
        const auto log_size = [&] { return std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0; };
        if (k.at_rest) {
            auto c = db::open_db(Database::comb);
            add_rows(c, "own");
        }
        if (k.at_rest) {
            EXPECT_EQ(log_size(), 0u);
            run(k.during);
            auto c = db::open_db(Database::comb);
            EXPECT_NO_THROW(add_rows(c, "late"));
        } else {
            auto c = db::open_db(Database::comb);
            add_rows(c, "own");
            EXPECT_GT(log_size(), 0u);
            run(k.during);
            EXPECT_THROW(add_rows(c, "late"), db::FileReplaced);
            EXPECT_THROW(add_rows(c, "late"), db::FileReplaced);
        }
        run(k.after);
        {
            auto c = db::open_db(Database::comb);
            add_rows(c, "next");
        }
        EXPECT_EQ(log_size(), 0u);
        db::close_idle_connections();
        auto c = db::Connection::open_file(comb);
        EXPECT_EQ(c.scalar("pragma integrity_check")->as_text(), "ok");
        const auto count = [&](const char* like) {
            return c.scalar("select count(*) from stkname where stk_no like ?", {std::string(like)})->as_integer();
        };
        EXPECT_EQ(count("1101"), k.outside_rows);
        EXPECT_EQ(count("2330"), 1);
        // The own rows written before an outside program wrote on stay only
        // where it wrote through SQLite.
        const bool own_kept = std::string(k.during).rfind("sqlite3", 0) == 0;
        EXPECT_EQ(count("own-%"), own_kept ? 300 : 0);
        EXPECT_EQ(count("late-%"), k.at_rest ? 300 : 0);
        EXPECT_EQ(count("next-%"), 300);
    }
}

// Another program copies a backup over comb.fan at one instant of an entry
// written among others back to back (the trade book's entries): at each
// instant of the entry's commit and of its log's copy back into the file in
// turn. The copy is kept whole: the entry's pages never land over it, the
// log's frames of the file before are never read into it. The first entry
// that cannot go into it says the file was replaced (none calls it
// damaged), and the entries after that one are written into it.
TEST(OutsideChange, ACopyOverTheFileAtAnyInstantOfAWriteIsKeptAndTold) {
    enum class Said { written, replaced, failed };
    for (int at = 0;; ++at) {
        SCOPED_TRACE("copied at instant " + std::to_string(at));
        test_support::DataFolder f;
        f.add_stock("2330", "台積電");
        const std::filesystem::path comb = f.file("comb.fan");
        db::close_idle_connections();
        const std::filesystem::path backup = f.data() / "backup.fan";
        std::filesystem::copy_file(comb, backup);
        {
            auto b = db::Connection::open_file(backup);
            for (int i = 0; i < 5; ++i)
                b.exec("insert into stkname (stk_no, stk_name) values (?, '備份')", {"bk-" + std::to_string(i)});
        }
        const auto entry = [](const std::string& key) {
            try {
                auto c = db::open_db(Database::comb);
                db::Transaction tx(c);
                auto st = c.prepare("insert into stkname (stk_no, stk_name) values (?, ?)");
                for (int i = 0; i < 4; ++i) st.run({key + "-" + std::to_string(i), std::string(900, 'x')});
                tx.commit();
                return Said::written;
            } catch (const db::FileReplaced&) {
                return Said::replaced;
            } catch (const db::Error& e) {
                ADD_FAILURE() << key << ": " << e.what();
                return Said::failed;
            }
        };
        ASSERT_EQ(entry("own"), Said::written);
        int instants = 0;
        std::vector<db::WriteStep> steps;
        const std::string copy = "cp '" + backup.string() + "' '" + comb.string() + "'";
        db::set_write_step_hook([&](db::WriteStep s) {
            steps.push_back(s);
            if (instants++ == at) {
                ASSERT_EQ(std::system(copy.c_str()), 0);
            }
        });
        std::vector<Said> said{entry("a")};
        db::set_write_step_hook({});
        if (instants <= at) break;  // every instant was tried
        for (const char* key : {"b", "c", "d"}) said.push_back(entry(key));
        const auto log = f.data() / "comb.fan-wal";
        EXPECT_EQ(std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0u, 0u);

        db::close_idle_connections();
        auto c = db::Connection::open_file(comb);
        EXPECT_EQ(c.scalar("pragma integrity_check")->as_text(), "ok");
        const auto rows = [&](const std::string& like) {
            return c.scalar("select count(*) from stkname where stk_no like ?", {like})->as_integer();
        };
        EXPECT_EQ(rows("bk-%"), 5) << "the copy was written over (step " << static_cast<int>(steps[at]) << ")";
        EXPECT_EQ(rows("own-%"), 0) << "the file is not the copy";
        EXPECT_LE(std::count(said.begin(), said.end(), Said::replaced), 1);
        EXPECT_EQ(said.back(), Said::written);
        const char* keys[] = {"a", "b", "c", "d"};
        for (std::size_t i = 0; i < said.size(); ++i) {
            const long long n = rows(std::string(keys[i]) + "-%");
            if (said[i] == Said::replaced) {
                EXPECT_EQ(n, 0) << keys[i];
            } else if (said[i] == Said::written && i > 0) {
                // The entry the copy came in may be gone with the file it went into.
                EXPECT_EQ(n, 4) << keys[i];
            }
        }
    }
}

// Another program copies a backup over comb.fan in place, a piece at a
// time, while entries go on back to back: an entry that meets the file not
// yet whole says that another program is changing it and to wait (never
// that it is damaged and should be replaced by a backup), and once the copy
// is whole the entries are written into it (the first may say that the file
// was replaced).
TEST(OutsideChange, AFileBeingCopiedOverSaysSoAndIsTakenOnceWhole) {
    enum class Said { written, replaced, changing, failed };
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    const std::filesystem::path comb = f.file("comb.fan");
    db::close_idle_connections();
    const std::filesystem::path backup = f.data() / "backup.fan";
    std::filesystem::copy_file(comb, backup);
    {
        auto b = db::Connection::open_file(backup);
        db::Transaction tx(b);
        for (int i = 0; i < 60; ++i)
            b.exec("insert into stkname (stk_no, stk_name) values (?, ?)",
                   {"bk-" + std::to_string(i), std::string(1500, 'b')});
        tx.commit();
    }
    const auto entry = [](const std::string& key) {
        try {
            auto c = db::open_db(Database::comb);
            c.exec("insert into stkname (stk_no, stk_name) values (?, 'x')", {key});
            return Said::written;
        } catch (const db::FileReplaced&) {
            return Said::replaced;
        } catch (const db::FileChanging& e) {
            EXPECT_EQ(e.name(), "comb.fan");
            EXPECT_EQ(db::user_message(e).rfind("comb.fan 正由其他程式改寫中", 0), 0u) << db::user_message(e);
            return Said::changing;
        } catch (const db::Error& e) {
            ADD_FAILURE() << key << ": " << e.what();
            return Said::failed;
        }
    };
    ASSERT_EQ(entry("own"), Said::written);
    const std::string whole = test_support::read_file(backup);
    std::atomic<bool> copied{false};
    std::thread copier([&] {
        std::FILE* out = std::fopen(comb.c_str(), "r+b");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(::ftruncate(::fileno(out), 0), 0);
        for (std::size_t at = 0; at < whole.size(); at += 8192) {
            std::fwrite(whole.data() + at, 1, std::min<std::size_t>(8192, whole.size() - at), out);
            std::fflush(out);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        std::fclose(out);
        copied = true;
    });
    std::vector<Said> during;
    for (int n = 0; !copied; ++n) during.push_back(entry("during-" + std::to_string(n)));
    copier.join();
    EXPECT_EQ(std::count(during.begin(), during.end(), Said::failed), 0);
    EXPECT_GT(std::count(during.begin(), during.end(), Said::changing), 0);
    std::vector<Said> after;
    for (int n = 0; n < 3; ++n) after.push_back(entry("after-" + std::to_string(n)));
    EXPECT_LE(std::count(after.begin(), after.end(), Said::replaced), 1);
    EXPECT_EQ(after.back(), Said::written);

    db::close_idle_connections();
    auto c = db::Connection::open_file(comb);
    EXPECT_EQ(c.scalar("pragma integrity_check")->as_text(), "ok");
    const auto rows = [&](const std::string& like) {
        return c.scalar("select count(*) from stkname where stk_no like ?", {like})->as_integer();
    };
    EXPECT_EQ(rows("bk-%"), 60);
    EXPECT_EQ(rows("own"), 0);
    for (std::size_t n = 0; n < after.size(); ++n)
        EXPECT_EQ(rows("after-" + std::to_string(n)), after[n] == Said::written ? 1 : 0) << n;
}

// A write's end that a reader keeps from emptying the log (the window
// reading comb.fan as a recomputation ends) leaves frames that are all in
// the file too. A good file copied over it at rest afterwards loses nothing
// written: the next entry is written into it, not refused as if the file
// had been replaced during that entry.
TEST(OutsideChange, AFileCopiedOverAtRestAfterALogKeptByAReaderIsWrittenOn) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    const std::filesystem::path comb = f.file("comb.fan");
    db::close_idle_connections();
    const std::filesystem::path backup = f.data() / "backup.fan";
    std::filesystem::copy_file(comb, backup);
    db::Connection::open_file(backup).exec("insert into stkname (stk_no, stk_name) values ('1101', '台泥')");
    {
        auto reader = db::Connection::open_file(comb);
        std::optional<db::ReadTransaction> read;
        {
            auto c = db::open_db(Database::comb);
            c.exec("insert into stkname (stk_no, stk_name) values ('own', 'x')");
            read.emplace(reader);
            EXPECT_EQ(reader.scalar("select count(*) from stkname")->as_integer(), 2);
        }
    }
    ASSERT_GT(std::filesystem::file_size(f.data() / "comb.fan-wal"), 0u);
    const std::string copy = "cp '" + backup.string() + "' '" + comb.string() + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    EXPECT_NO_THROW(db::open_db(Database::comb).exec("insert into stkname (stk_no, stk_name) values ('next', 'x')"));
    db::close_idle_connections();
    auto c = db::Connection::open_file(comb);
    EXPECT_EQ(c.scalar("pragma integrity_check")->as_text(), "ok");
    EXPECT_EQ(c.scalar("select group_concat(stk_no) from (select stk_no from stkname order by stk_no)")->as_text(),
              "1101,2330,next");
}

}  // namespace
