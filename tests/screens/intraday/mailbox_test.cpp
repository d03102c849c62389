// The request to the outside intraday program, against a fake program.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/text_file.h"
#include "screens/intraday/fake_intraday.h"
#include "screens/intraday/intraday_mailbox.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

namespace {

using namespace screens::intraday;
using namespace std::chrono_literals;

// Moves the test clock only once the program has finished, so a time-out
// means the program's answer was seen and not taken.
class TestHost : public MailboxHost {
public:
    TestHost(test_support::FakeClock& clock, std::filesystem::path root) : clock_(clock), root_(std::move(root)) {}
    void pause(std::chrono::milliseconds ms) override {
        ++pauses;
        if (std::filesystem::exists(root_ / "dtl_done")) clock_.advance(ms.count() / 1000.0);
        std::this_thread::sleep_for(5ms);
    }
    bool cancel_requested() override { return cancel || pauses > 4000; }
    bool confirm(const std::string& question) override {
        questions.push_back(question);
        return agree;
    }

    int pauses = 0;
    bool cancel = false;
    bool agree = false;
    std::vector<std::string> questions;

private:
    test_support::FakeClock& clock_;
    std::filesystem::path root_;
};

class MailboxTest : public ::testing::Test {
protected:
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    TestHost host{platform.clock, folder.root()};

    void SetUp() override { intraday_test::install_intraday_programs(folder.data()); }
    // Waits for the program of the last request to finish, then forgets it.
    void finish_program() {
        for (int i = 0; i < 2000 && !std::filesystem::exists(folder.root() / "dtl_done"); ++i)
            std::this_thread::sleep_for(5ms);
        std::filesystem::remove(folder.root() / "dtl_done");
    }
    void answer_with(const std::string& sql) { folder.write_root_file("dtl_answer.sql", sql); }
    std::string runs() { return common::read_file_bytes((folder.root() / "dtl_runs.log").string()); }
    std::string row_text(const char* column) {
        auto c = folder.open(db::Database::temp);
        return c.scalar(std::string("select ") + column + " from ans where prg = 'P01' order by rowid limit 1")
            ->as_text();
    }
};

TEST_F(MailboxTest, AnAnswerYIsReadAfterTheRequestFileRowAndProgramOfTheSite) {
    answer_with(intraday_test::answer_sql(" Y "));
    const RequestResult r = request_trades("2330", 1, host);
    ASSERT_EQ(r.end, RequestEnd::answered) << r.message;
    EXPECT_EQ(r.answer.trade_date, "A41217");
    EXPECT_FLOAT_EQ(r.answer.open, 100);
    EXPECT_FLOAT_EQ(r.answer.high, 105);
    EXPECT_FLOAT_EQ(r.answer.low, 99);
    EXPECT_FLOAT_EQ(r.answer.close, 104);
    EXPECT_FLOAT_EQ(r.answer.change, 4);
    EXPECT_EQ(r.answer.volume, 1234);
    EXPECT_FLOAT_EQ(r.answer.ref_price, 100);
    EXPECT_EQ(common::read_file_bytes((folder.root() / "stkno.inf").string()), "\"2330\"\r\n");
    EXPECT_EQ(runs(), "dtl_3 2330\n") << "the empty mailbox got its row, site 1 runs dtl_3";
    EXPECT_EQ(row_text("par1"), "2330");

    finish_program();
    ASSERT_EQ(request_trades("1101", 2, host).end, RequestEnd::answered);
    EXPECT_EQ(runs(), "dtl_3 2330\ndtl_4 1101\n");
    finish_program();
}

TEST_F(MailboxTest, OnlyTheFirstRowIsUsedAndAStaleAnswerIsNeverTaken) {
    folder.insert(db::Database::temp, "ans", {{"prg", "P01"}, {"par1", "1101"}, {"par2", "A41216"}, {"ans", "Y"}});
    folder.insert(db::Database::temp, "ans", {{"prg", "P01"}, {"par1", "9999"}, {"ans", "Y"}});
    // The program ends without answering: the old "Y" was turned back to "N".
    const RequestResult r = request_trades("2330", 1, host, {200ms, 2s});
    EXPECT_EQ(r.end, RequestEnd::failed);
    EXPECT_EQ(r.message, kTransferError);
    EXPECT_EQ(row_text("ans"), "N");
    EXPECT_EQ(row_text("par2"), "");
    auto c = folder.open(db::Database::temp);
    EXPECT_EQ(c.scalar("select par1 from ans where rowid = 2")->as_text(), "9999") << "the second row is untouched";
}

TEST_F(MailboxTest, AnswersOtherThanATrimmedYEndOrKeepWaiting) {
    struct Case {
        std::string sql;
        RequestEnd end;
        const char* message;
    };
    const Case cases[] = {
        {intraday_test::answer_sql("E"), RequestEnd::failed, kTransferError},
        // A program that ends with no answer it can read: no answer will come.
        {intraday_test::answer_sql("y"), RequestEnd::failed, kTransferError},
        {intraday_test::answer_sql("Y", "'A41217','x','105','99','104','4','1234','100'"), RequestEnd::failed,
         kTransferError},
        {"update ans set req_id = 'another', ans = 'Y' where prg = 'P01';", RequestEnd::taken_over, kRequestTakenOver},
    };
    for (const Case& c : cases) {
        answer_with(c.sql);
        const RequestResult r = request_trades("2330", 1, host, {200ms, 2s});
        EXPECT_EQ(r.end, c.end) << c.sql;
        EXPECT_EQ(r.message, c.message) << c.sql;
        finish_program();
    }
}

// A program that dies at once (a crash) ends the wait at the next poll with
// the transfer error, not after the whole time-out: the test's clock moves
// only once the fake program has finished, which a crashed one never does.
TEST_F(MailboxTest, AProgramThatDiedWithoutAnswerEndsTheWait) {
    const std::string crash = download_test::pad_to("#!/bin/sh\nkill -SEGV $$\n", 13000);
    download_test::install_program(folder.data(), "dtl_3", crash);
    const RequestResult r = request_trades("2330", 1, host, {200ms, 60s});
    EXPECT_EQ(r.end, RequestEnd::failed);
    EXPECT_EQ(r.message, kTransferError);
    EXPECT_LT(host.pauses, 1000) << "the wait ended when the program did";
}

TEST_F(MailboxTest, TheUserCanEndTheWait) {
    host.cancel = true;
    const RequestResult r = request_trades("2330", 1, host);
    EXPECT_EQ(r.end, RequestEnd::cancelled);
    EXPECT_TRUE(r.message.empty());
    finish_program();
}

TEST_F(MailboxTest, OnlyAVerifiedProgramRuns) {
    answer_with(intraday_test::answer_sql("Y"));
    // A changed program fails its checksum; a missing one is missing.
    common::write_file_bytes((folder.data() / "prg" / "dtl_3").string(), intraday_test::intraday_script() + "#\n");
    std::filesystem::remove(folder.data() / "prg" / "dtl_4");
    for (int site : {1, 2}) {
        const RequestResult r = request_trades("2330", site, host);
        EXPECT_EQ(r.end, RequestEnd::not_started) << site;
        EXPECT_EQ(r.message, intraday_program(site) + "程式遺失,請重新下載,或通知公司維護!");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "dtl_runs.log"));
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "stkno.inf")) << "nothing is requested";

    // A program whose checksum was never published runs once the user agrees.
    download_test::install_program(folder.data(), "dtl_4", intraday_test::intraday_script(), /*pin=*/false);
    std::filesystem::remove(folder.data() / "prg" / "dtl_4.sha256");
    EXPECT_EQ(request_trades("2330", 2, host).end, RequestEnd::cancelled);
    ASSERT_EQ(host.questions.size(), 1u);
    host.agree = true;
    EXPECT_EQ(request_trades("2330", 2, host).end, RequestEnd::answered);
    EXPECT_EQ(runs(), "dtl_4 2330\n");
    finish_program();
}

TEST_F(MailboxTest, AnInstalledCopyRunsItsOwnProgramWhenThePrgFolderHasNone) {
    answer_with(intraday_test::answer_sql("Y"));
    test_support::TempDir installed;
    // The installed one leaves a mark in root_dir.
    std::string script = intraday_test::intraday_script();
    script.insert(script.find('\n') + 1, "touch installed_ran\n");
    const auto program = installed.write("dtl_3", script);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    platform.set_installed_programs(installed.path());

    // The data folder's own program comes first.
    ASSERT_EQ(request_trades("2330", 1, host).end, RequestEnd::answered);
    finish_program();
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "installed_ran"));

    // Without it, the installed one runs, unasked and not copied.
    std::filesystem::remove(folder.data() / "prg" / "dtl_3");
    std::filesystem::remove(folder.data() / "prg" / "dtl_3.sha256");
    std::filesystem::remove(folder.root() / "dtl_runs.log");
    ASSERT_EQ(request_trades("2330", 1, host).end, RequestEnd::answered);
    finish_program();
    EXPECT_EQ(runs(), "dtl_3 2330\n");
    EXPECT_TRUE(std::filesystem::exists(folder.root() / "installed_ran"));
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.data() / "prg" / "dtl_3"));

    // One that others may change does not run.
    std::filesystem::permissions(program, std::filesystem::perms::others_write, std::filesystem::perm_options::add);
    const RequestResult r = request_trades("2330", 1, host);
    EXPECT_EQ(r.end, RequestEnd::not_started);
    EXPECT_EQ(r.message, "dtl_3程式遺失,請重新下載,或通知公司維護!");
}

}  // namespace
