#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/text_file.h"
#include "data/download/download_run.h"
#include "data/download/import_handover.h"
#include "data/download/page_request.h"
#include "data/download/sha256.h"
#include "fake_programs.h"
#include "support/data_folder.h"
#include "support/http_server.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using download_test::import_script;
using download_test::install_program;

class FakeHost : public data::DownloadHost {
public:
    explicit FakeHost(test_support::FakeClock& c) : clock(c) {}
    void log(const std::string& line, bool) override { lines.push_back(line); }
    void message_box(const std::string& text, bool) override { boxes.push_back(text); }
    void pump() override {}
    void wait_step() override {
        ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        clock.advance(5);
    }
    bool stop_requested() override { return stop; }
    bool show_options() override { return true; }
    void show_board() override {}
    bool confirm(const std::string& text) override {
        questions.push_back(text);
        return agree;
    }

    bool logged(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    test_support::FakeClock& clock;
    std::vector<std::string> lines, boxes, questions;
    bool agree = false;
    bool stop = false;
    int steps = 0;
};

class ImportTest : public ::testing::Test {
protected:
    test_support::ScopedPlatform plat;
    test_support::DataFolder folder;
    test_support::HttpServer server;
    FakeHost host{plat.clock};
    data::PageRequester req;
    data::DownloadRun run{host, req, "A41214"};  // today: 2015-12-14

    void SetUp() override {
        run.base_url = server.url("/");
        server.route("/rep2.asp", download_test::reply(200, "ok"));
        server.route("/err.asp", download_test::reply(200, "ok"));
    }

    data::PendingItem item(const std::string& date, const std::string& seq, const std::string& kind,
                           const std::string& main_par, const std::string& alt_par) {
        return data::PendingItem{{date, seq, main_par, "imp_main", "m2", alt_par, "imp_alt", "a2", "0", kind}};
    }
    std::string runs() { return test_support::read_file(folder.root() / "runs.log"); }
};

TEST_F(ImportTest, ProgramChoiceAndRetryFollowTheItemKindAndDate) {
    install_program(folder.data(), "imp_main", import_script());
    install_program(folder.data(), "imp_alt", import_script());
    struct Case {
        const char* name;
        std::string date, kind, main_par, alt_par;
        data::ImportOutcome outcome;
        std::string runs;
    };
    const Case cases[] = {
        {"daily before today: main, retried with alt", "A41211", "Daily", "fail", "fail", data::ImportOutcome::failure,
         "imp_main A41211 400 fail\nimp_alt A41211 400 fail\n"},
        {"daily retry succeeds", "A41211", "Daily", "fail", "ok", data::ImportOutcome::success,
         "imp_main A41211 400 fail\nimp_alt A41211 400 ok\n"},
        {"update today: never retried", "A41214", "Update", "fail", "ok", data::ImportOutcome::failure,
         "imp_main A41214 400 fail\n"},
        {"other kind before today: alt only", "A41211", "Weekly", "ok", "fail", data::ImportOutcome::failure,
         "imp_alt A41211 400 fail\n"},
        {"other kind today: main, then alt", "A41214", "Weekly", "fail", "ok", data::ImportOutcome::success,
         "imp_main A41214 400 fail\nimp_alt A41214 400 ok\n"},
    };
    for (const auto& c : cases) {
        fs::remove(folder.root() / "runs.log");
        auto it = item(c.date, "400", c.kind, c.main_par, c.alt_par);
        EXPECT_EQ(run.run_import_prg(it), c.outcome) << c.name;
        EXPECT_EQ(runs(), c.runs) << c.name;
    }
    // A success report for item 400 after each success, a failure report
    // after each final failure.
    const auto asked = server.requests();
    EXPECT_EQ(server.hits("/rep2.asp"), 2);
    EXPECT_EQ(server.hits("/err.asp"), 3);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/err.asp?pdte=A41211&pseq=400"), asked.end());
    EXPECT_TRUE(host.logged("下載A41214400資料中... (started at 09:"));
    EXPECT_TRUE(host.logged("下載失敗，重新下載..."));
    EXPECT_TRUE(host.logged("---下載失敗---"));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ImportTest, ParametersGoToSys0AndTheAnswerIsReadAfterTheProgramEnds) {
    install_program(folder.data(), "imp_main", import_script());
    auto it = item("A41214", "1200", "Daily", "ok", "x");
    folder.insert(db::Database::comb, "dload", {{"p_date", "A41214"}, {"p_seq", 1200}, {"p_ok", "N"}});
    ASSERT_EQ(run.run_import_prg(it), data::ImportOutcome::success);
    EXPECT_EQ(server.hits("/rep2.asp"), 0);  // reports only for 4750 and 400
    EXPECT_GE(host.steps, 1);
    auto c = folder.open(db::Database::comb);
    EXPECT_EQ(c.scalar("select p_prg from dload where p_seq = 1200")->as_text(), "imp_main");

    // The hand-over file's form.
    data::write_sys0({"A41214", "1200", "ok", "m2"});
    EXPECT_EQ(test_support::read_file(folder.root() / "sys0.inf"), "\"A41214\"\r\n\"1200\"\r\n\"ok\"\r\n\"m2\"\r\n");
    EXPECT_EQ(data::read_sys0_answer(), "A41214");
}

TEST_F(ImportTest, AProgramThatNeverAnswersIsEndedAtTheTimeOut) {
    install_program(folder.data(), "imp_main", import_script());
    run.settings.import_timeout_secs = 20;
    auto it = item("A41214", "400", "Update", "sleep", "x");
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::failure);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
    EXPECT_EQ(host.steps, 4);
    EXPECT_TRUE(host.logged("程式執行逾時"));
    EXPECT_EQ(server.hits("/err.asp"), 1);
}

// A program whose answer lands in sys0.inf just as the time runs out: the
// answer is read once more after the program was ended, and it counts.
class AnswerAtTheEnd : public platform::Processes {
public:
    class Proc : public platform::Process {
    public:
        int pid() const override { return 4242; }
        platform::ProcessStatus status() override {
            platform::ProcessStatus st;
            if (killed) st.state = platform::ProcessStatus::State::signalled;
            return st;
        }
        void kill() override {
            killed = true;
            data::write_sys0({"imp_main"});
        }
        bool killed = false;
    };
    std::unique_ptr<platform::Process> start(const platform::ProcessSpec&, std::string*) override {
        return std::make_unique<Proc>();
    }
    platform::RunResult run(const platform::ProcessSpec&, std::chrono::milliseconds) override { return {}; }
};

TEST_F(ImportTest, AnAnswerWrittenAsTheTimeRunsOutIsReadOnceMoreAndCounts) {
    install_program(folder.data(), "imp_main", import_script());
    AnswerAtTheEnd procs;
    plat.use_processes(procs);
    run.settings.import_timeout_secs = 20;
    auto it = item("A41214", "400", "Update", "sleep", "x");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::success);
    EXPECT_TRUE(host.logged("下載成功"));
    EXPECT_FALSE(host.logged("程式執行逾時"));
    EXPECT_EQ(server.hits("/err.asp"), 0);
    EXPECT_EQ(server.hits("/rep2.asp"), 1);
}

TEST_F(ImportTest, AnAnswerEndsTheWaitWhileTheProgramRunsOnButHalfAnAnswerDoesNot) {
    install_program(folder.data(), "imp_main", import_script());
    run.settings.import_timeout_secs = 3600;
    auto it = item("A41214", "400", "Daily", "linger", "x");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::success);
    // The answer, not the timeout (720 steps of 5 s) nor the program's end (a
    // minute away), ended the wait; a loaded machine takes more steps to start
    // the program and write its answer.
    EXPECT_LT(host.steps, 600);
    EXPECT_FALSE(host.logged("程式執行逾時"));
    EXPECT_EQ(server.hits("/rep2.asp"), 1);

    host.steps = 0;
    run.settings.import_timeout_secs = 20;
    it = item("A41214", "400", "Update", "half", "x");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::failure);
    EXPECT_EQ(host.steps, 4);
    EXPECT_TRUE(host.logged("程式執行逾時"));
}

TEST_F(ImportTest, StopLeavesTheProgramRunning) {
    install_program(folder.data(), "imp_main", import_script());
    host.stop = true;
    auto it = item("A41214", "400", "Daily", "ok", "x");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::stop);
    EXPECT_TRUE(host.logged("下載程序中止..."));
    // The program goes on by itself and answers.
    for (int i = 0; i < 500 && data::read_sys0_answer() != "imp_main"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(data::read_sys0_answer(), "imp_main");
}

TEST_F(ImportTest, MissingProgramsAreFetchedVerifiedAndRunOnlyWhenComplete) {
    const std::string good = import_script();
    server.route("/imp_main", download_test::reply(200, good));
    server.route("/imp_main.sha256", download_test::reply(200, data::sha256_hex(good) + "  imp_main\n"));
    auto it = item("A41214", "2200", "Daily", "ok", "x");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::success);
    EXPECT_TRUE(fs::exists(folder.data() / "prg" / "imp_main"));
    EXPECT_EQ(test_support::read_file(folder.data() / "prg" / "imp_main.sha256"), data::sha256_hex(good) + "\n");

    // A stored program that no longer matches its checksum is not started:
    // it is removed and fetched again (this time the server's copy is
    // refused too), and the item waits.
    install_program(folder.data(), "imp_main", good + "# changed\n", false);
    server.route("/imp_main.sha256", download_test::reply(200, std::string(64, '0') + "\n"));
    fs::remove(folder.root() / "runs.log");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::missing);
    EXPECT_FALSE(fs::exists(folder.data() / "prg" / "imp_main"));
    EXPECT_TRUE(runs().empty());
    EXPECT_TRUE(host.logged("A412142200程式遺失,請重新下載,或通知公司維護!"));
}

TEST_F(ImportTest, AProgramWithoutAPublishedChecksumRunsOnlyWithTheUsersAgreement) {
    const std::string body = import_script();
    const fs::path file = folder.data() / "prg" / "imp_main";
    const fs::path pin = folder.data() / "prg" / "imp_main.sha256";
    server.route("/imp_main", download_test::reply(200, body));  // no imp_main.sha256
    auto it = item("A41214", "2200", "Daily", "ok", "x");

    // Automatic mode: not run, not asked, refused with the reason in the log.
    data::download_shared().auto_download = true;
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::refused);
    data::download_shared().auto_download = false;
    EXPECT_TRUE(host.logged(data::kRefusedLine));
    EXPECT_FALSE(host.logged("---下載失敗---"));
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(runs().empty());
    EXPECT_TRUE(host.logged("A412142200 imp_main: 伺服器未提供此程式的檢查碼"));
    EXPECT_NE(common::read_text_file((folder.data() / "download.log").string()).find("伺服器未提供此程式的檢查碼"),
              std::string::npos);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(pin));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::string why;
    EXPECT_FALSE(data::verify_program("imp_main", &why));
    EXPECT_EQ(why, data::unpinned_program_reason);

    // The user says no: not run, and the log tells a refusal, not a failure;
    // yes: run, and that content is pinned.
    host.lines.clear();
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::refused);
    EXPECT_EQ(host.lines.back(), data::kRefusedLine);
    EXPECT_FALSE(host.logged("---下載失敗---"));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].find(data::sha256_hex(body)), std::string::npos);
    EXPECT_TRUE(runs().empty());
    host.agree = true;
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::success);
    EXPECT_EQ(runs(), "imp_main A41214 2200 ok\n");
    EXPECT_EQ(test_support::read_file(pin), data::sha256_hex(body) + "\n");
    EXPECT_TRUE(data::verify_program("imp_main"));

    // Once pinned, it is not asked again; changed content never runs.
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::success);
    EXPECT_EQ(host.questions.size(), 2u);
    {
        std::FILE* f = std::fopen(file.c_str(), "ab");
        std::fputs("# changed\n", f);
        std::fclose(f);
    }
    fs::remove(folder.root() / "runs.log");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::missing);
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(host.questions.size(), 2u);
}

TEST_F(ImportTest, TwelveThousandBytesIsTheMinimumAndASecondFetchWaitsForTheNextRun) {
    // Exactly 12,000 bytes: deleted; the server has nothing: missing.
    install_program(folder.data(), "imp_main", import_script(12000));
    auto it = item("A41214", "2200", "Daily", "ok", "x");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::missing);
    EXPECT_FALSE(fs::exists(folder.data() / "prg" / "imp_main"));
    EXPECT_EQ(server.hits("/imp_main"), 1);

    // 12,001 bytes: started.
    install_program(folder.data(), "imp_main", import_script(12001));
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::success);

    // A program the server gives only at the second attempt is kept for the
    // next run but not started in this one.
    fs::remove(folder.data() / "prg" / "imp_main");
    fs::remove(folder.root() / "runs.log");
    int asked = 0;
    const std::string body = import_script();
    server.route("/imp_main", [&asked, body](const std::string&) {
        return ++asked == 1 ? download_test::reply(503, "busy") : download_test::reply(200, body);
    });
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::missing);
    EXPECT_TRUE(fs::exists(folder.data() / "prg" / "imp_main"));
    EXPECT_TRUE(runs().empty());
}

TEST_F(ImportTest, ProgramNamesOtherThanLettersDigitsAndUnderscoreAreRefused) {
    for (const char* bad : {"../imp", "imp main", "imp;rm", "", "imp.exe", "程式"})
        EXPECT_FALSE(data::is_valid_program_name(bad)) << bad;
    EXPECT_TRUE(data::is_valid_program_name("prg79_V2"));

    auto it = item("A41214", "2200", "Daily", "ok", "x");
    it.rec.main_prg = "../../bin/sh";
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::missing);
    EXPECT_TRUE(server.requests().empty());
}

// An installed copy brings its own programs: one the prg folder lacks runs
// from there after the check of installed programs, without a fetch, a
// question or a copy; anything of that name in prg is taken instead.
TEST_F(ImportTest, AProgramThePrgFolderLacksRunsFromTheInstalledProgramsWhenTheyPassTheirCheck) {
    test_support::TempDir installed;
    const fs::path file = installed.write("imp_main", import_script());
    fs::permissions(file, fs::perms::owner_all);
    plat.set_installed_programs(installed.path());
    server.route("/imp_main", download_test::reply(200, import_script()));
    auto it = item("A41214", "2200", "Daily", "ok", "x");

    EXPECT_EQ(data::program_to_run("imp_main"), file);
    EXPECT_TRUE(data::verify_program("imp_main"));
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::success);
    EXPECT_EQ(runs(), "imp_main A41214 2200 ok\n");
    EXPECT_EQ(server.hits("/imp_main"), 0);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(fs::exists(folder.data() / "prg" / "imp_main"));

    // Writable by others: not run, not fetched in its place, and left as it is.
    fs::remove(folder.root() / "runs.log");
    fs::permissions(file, fs::perms::group_write, fs::perm_options::add);
    std::string why;
    EXPECT_FALSE(data::verify_program("imp_main", &why));
    EXPECT_EQ(why, "安裝的程式檔可由其他使用者更動，不執行");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::missing);
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(server.hits("/imp_main"), 0);
    EXPECT_TRUE(fs::exists(file));
    fs::permissions(file, fs::perms::owner_all);

    // A program in prg, even one nobody agreed to yet, is the one asked about
    // and run; the installed one stands in for nothing.
    install_program(folder.data(), "imp_main", import_script(13001), false);
    EXPECT_EQ(data::program_to_run("imp_main"), folder.data() / "prg" / "imp_main");
    EXPECT_EQ(run.run_import_prg(it), data::ImportOutcome::refused);
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_TRUE(runs().empty());

    // A link in prg counts as a program there too, broken or not.
    fs::remove(folder.data() / "prg" / "imp_main");
    fs::create_symlink(installed / "elsewhere", folder.data() / "prg" / "imp_main");
    EXPECT_FALSE(data::installed_stand_in("imp_main"));
    EXPECT_FALSE(data::verify_program("imp_main"));
}

TEST_F(ImportTest, AMissingAlternativeAtTheRetryEndsTheRun) {
    install_program(folder.data(), "imp_main", import_script());
    auto it = item("A41211", "400", "Daily", "fail", "ok");
    EXPECT_THROW(run.run_import_prg(it), std::runtime_error);
}

}  // namespace
