// The trade book when the program is killed at any instant: in the middle of
// an entry with its close-outs, a delete, a rebuild with its dated copy, or
// an export. A copy of this test program works on a data folder over and
// over and kills itself (SIGKILL) after a given time; what it leaves must be
// whole: each operation done entirely or not at all, and no file cut short
// under a name that passes for a finished one.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/save_files.h"
#include "platform/process.h"
#include "platform/spreadsheet.h"
#include "portfolio/book_checks.h"
#include "portfolio/rates.h"
#include "portfolio/rebuild.h"
#include "portfolio/trade_ledger.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"

namespace portfolio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

Trade trade(const std::string& date, const char* code, std::string_view kind, std::string_view bs, Qty qty) {
    return {date,
            0,
            code,
            std::string(kind),
            std::string(bs),
            500000,
            qty,
            0,
            rates_for_trade(initial_rates(), kind, code)};
}

// The copy of the program: works on the book of TOVEK_BOOK_DIR (TOVEK_BOOK_OP
// "entries", "rebuild" or "export") until it kills itself TOVEK_BOOK_WAIT_MS
// after it began.
TEST(DISABLED_Child, WorksOnTheBookUntilItIsKilled) {
    const fs::path dir = env("TOVEK_BOOK_DIR");
    const std::string op = env("TOVEK_BOOK_OP");
    const int wait_ms = std::atoi(env("TOVEK_BOOK_WAIT_MS").c_str());
    ASSERT_FALSE(dir.empty());
    std::thread([wait_ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        ::kill(::getpid(), SIGKILL);
    }).detach();
    if (op == "export") {
        platform::Sheet sheet;
        for (int r = 1; r <= 3000; ++r)
            for (int c = 1; c <= 11; ++c) sheet.set_text(r, c, "107/06/25　#" + std::to_string(r * c));
        for (;;) ASSERT_TRUE(platform::write_xlsx(dir / "操作績效.xlsx", {sheet}));
    }
    db::Connection c = db::Connection::open_file(dir / "comb.fan");
    c.exec("pragma synchronous = off");  // a killed program is no power cut
    if (op == "rebuild") {
        for (int n = 0;; ++n) {
            save_book_copy(c, dir / ("copy_" + std::to_string(n) + ".bak"));
            ASSERT_FALSE(rebuild_trades(c));
        }
    }
    // Each round a new date after those of the book: nothing is back-dated.
    for (auto n = c.scalar("select count(distinct trd_date) from trade_detail")->as_integer();; ++n) {
        char date[16];
        std::snprintf(date, sizeof date, "A%d%02d%02d", int(1 + n / 336), int(1 + n / 28 % 12), int(1 + n % 28));
        // Lots of two, sales of three: each sale closes one lot whole and another in part.
        enter_trade(c, trade(date, "2330", kGeneral, kBuy, 2000));
        enter_trade(c, trade(date, "2330", kGeneral, kBuy, 2000));
        enter_trade(c, trade(date, "2330", kGeneral, kSell, 3000));
        enter_trade(c, trade(date, "206", kFutures, kBuy, 2000));
        enter_trade(c, trade(date, "206", kFutures, kSell, 3000));  // closes the buy, opens a sell of 1
        enter_trade(c, trade(date, "2317", kShort, kSell, 1000));
        enter_trade(c, trade(date, "2317", kMargin, kBuy, 2000));  // covers the short, opens 1
        enter_trade(c, trade(date, "2317", kMargin, kSell, 1000));
        const EntryResult lot = enter_trade(c, trade(date, "2303", kGeneral, kBuy, 1000));
        Trade shown = trade(date, "2303", kGeneral, kBuy, 1000);
        shown.seq = lot.seq;
        shown.now_qty = 1000;
        ASSERT_TRUE(delete_whole_lot(c, shown));
    }
}

class BookKillTest : public ::testing::Test {
protected:
    BookKillTest() {
        for (const char* code : {"2330", "2317", "2303", "206"}) folder.add_stock(code, code);
    }

    // Runs the child once; it must end by its own SIGKILL.
    void run_child(const std::string& op, int wait_ms) {
        db::close_idle_connections();
        const auto end =
            test_support::run_test_in_child("DISABLED_Child.WorksOnTheBookUntilItIsKilled",
                                            {"TOVEK_BOOK_DIR=" + folder.data().string(), "TOVEK_BOOK_OP=" + op,
                                             "TOVEK_BOOK_WAIT_MS=" + std::to_string(wait_ms)},
                                            out.path() / "child.txt");
        ASSERT_EQ(end.code, -SIGKILL) << end.output;
    }

    // The book holds together: every trade's quantity is its open part plus
    // its links, every link joins two trades that exist, opposite lots of a
    // futures code or of margin and short sales of a stock are never open
    // together.
    void expect_whole_book(const std::string& when) {
        db::Connection c = folder.open(db::Database::comb);
        EXPECT_EQ(c.scalar("pragma integrity_check")->as_text(), "ok") << when;
        auto none = [&](const char* what, const std::string& sql) {
            EXPECT_EQ(c.scalar(sql)->as_integer(), 0) << when << ": " << what;
        };
        none(book_checks::kQuantities.what, book_checks::kQuantities.sql);
        none("links without their trades",
             "select count(*) from trade1 k where not exists (select 1 from trade_detail a where a.trd_date = "
             "k.trd_date and a.seq = k.seq) or not exists (select 1 from trade_detail b where b.trd_date = "
             "k.cls_date and b.seq = k.cls_seq)");
        for (const book_checks::Check& k : book_checks::kOpenLots) none(k.what, k.sql);
    }

    std::vector<std::string> dump(const char* table) {
        db::Connection c = folder.open(db::Database::comb);
        return book_checks::row_texts(c, std::string("select * from ") + table + " order by 1, 2, 3, 4, 5, 6, 7");
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    test_support::TempDir out;
};

TEST_F(BookKillTest, EntriesAndDeletesKilledAtAnyInstantLeaveEachWholeOrUndone) {
    for (int run = 0; run < 12; ++run) {
        run_child("entries", 20 + run * 47);
        expect_whole_book("run " + std::to_string(run));
        if (HasFailure()) return;
    }
}

TEST_F(BookKillTest, ARebuildKilledAtAnyInstantLeavesTheOldBookOrTheNewAndOnlyWholeCopies) {
    // A book of many dates whose numbers have gaps, as deletes leave them.
    std::vector<db::Params> rows, links;
    for (int i = 0; i < 400; ++i) {
        char date[16];
        std::snprintf(date, sizeof date, "A%d%02d%02d", 1 + i / 336, 1 + i / 28 % 12, 1 + i % 28);
        rows.push_back({date, 2, "2330", "一般", "B", 10.0, 1.0, 0.0});
        rows.push_back({date, 4, "2330", "一般", "S", 11.0, 1.0, 0.0});
        links.push_back({date, 2, 1, date, 4, 1.0, 11.0});
    }
    folder.insert_rows(db::Database::comb, "trade_detail",
                       {"trd_date", "seq", "stk_no", "kind", "bs", "price", "qty", "now_qty"}, rows);
    folder.insert_rows(db::Database::comb, "trade1",
                       {"trd_date", "seq", "cls_no", "cls_date", "cls_seq", "cls_qty", "cls_price"}, links);
    const std::vector<std::string> before = dump("trade_detail");
    db::close_idle_connections();
    const fs::path comb = folder.file("comb.fan"), pristine = out.path() / "pristine.fan";
    fs::copy_file(comb, pristine);

    for (int run = 0; run < 10; ++run) {
        const std::string when = "run " + std::to_string(run);
        run_child("rebuild", 10 + run * run * 15);
        expect_whole_book(when);
        const std::vector<std::string> now = dump("trade_detail");
        const auto renumbered = folder.open(db::Database::comb)
                                    .scalar(
                                        "select count(*) from trade_detail where seq in (1, 2) and "
                                        "(seq = 1) = (bs = 'B')")
                                    ->as_integer();
        if (now != before) {
            EXPECT_EQ(renumbered, 800) << when;  // every date renumbered, not some
            EXPECT_EQ(dump("trade1").size(), 400u) << when;
        }
        // The backups hold nothing or the whole book.
        const auto saved = dump("re_cucl").size();
        EXPECT_TRUE(saved == 0 || saved == 800) << when << ": " << saved;
        // A dated copy under its name is whole.
        for (const auto& e : fs::directory_iterator(folder.data())) {
            const std::string name = e.path().filename().string();
            if (!name.starts_with("copy_")) continue;
            if (common::is_temp_file_name(name)) continue;  // removed at the next start-up
            ASSERT_TRUE(name.ends_with(".bak")) << when << ": " << name;
            db::Connection copy = db::Connection::open_file(e.path());
            EXPECT_EQ(copy.scalar("select count(*) from trade_detail")->as_integer(), 800) << when << name;
        }
        if (HasFailure()) return;
        // The next run starts from the old book again.
        db::close_idle_connections();
        for (const auto& e : fs::directory_iterator(folder.data()))
            if (e.path().filename().string().starts_with("copy_")) fs::remove(e.path());
        for (const char* tail : {"-wal", "-shm"}) fs::remove(comb.string() + tail);
        fs::copy_file(pristine, comb, fs::copy_options::overwrite_existing);
    }
}

TEST_F(BookKillTest, AnExportKilledAtAnyInstantLeavesNoWorkbookCutShortUnderAWorkbookName) {
    const fs::path file = folder.data() / "操作績效.xlsx";
    for (int run = 0; run < 8; ++run) {
        run_child("export", 20 + run * 60);
        for (const auto& e : fs::directory_iterator(folder.data())) {
            const std::string name = e.path().filename().string();
            if (name.find("操作績效") == std::string::npos || e.path() == file) continue;
            // Anything else is a save's temporary file, removed at the next start-up.
            EXPECT_TRUE(common::is_temp_file_name(name)) << name;
            EXPECT_FALSE(name.ends_with(".xlsx")) << name;
        }
        if (fs::exists(file)) {
            const platform::RunResult r = platform::processes().run({"unzip", {"-tq", file.string()}, {}}, 30s);
            EXPECT_TRUE(r.ok()) << r.output;
        }
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace portfolio
