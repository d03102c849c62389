#include "strategy/platform/outside_statements.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/text_file.h"
#include "platform/http.h"
#include "platform/process.h"
#include "strategy/eval/eval_error.h"
#include "data/db/folders.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

namespace {

using namespace strategy::platform;
namespace fs = std::filesystem;

class RecordingProcesses : public platform::Processes {
public:
    std::vector<platform::ProcessSpec> started;
    std::unique_ptr<platform::Process> start(const platform::ProcessSpec& spec, std::string*) override {
        started.push_back(spec);
        return std::make_unique<Done>();
    }
    platform::RunResult run(const platform::ProcessSpec& spec, std::chrono::milliseconds) override {
        started.push_back(spec);
        return {};
    }

private:
    struct Done : platform::Process {
        int pid() const override { return 1; }
        platform::ProcessStatus status() override { return {platform::ProcessStatus::State::exited, 0, 0}; }
        void kill() override {}
    };
};

class RecordingHttp : public platform::Http {
public:
    std::vector<std::string> urls;
    platform::HttpResult get(const std::string& url, std::chrono::milliseconds, std::uint64_t) override {
        urls.push_back(url);
        platform::HttpResult r;
        r.status = 200;
        return r;
    }
    platform::HttpResult download(const std::string& url, const fs::path&, std::chrono::milliseconds,
                                  std::uint64_t) override {
        urls.push_back(url);
        return {};
    }
    std::unique_ptr<platform::HttpRequest> start_get(const std::string&, std::chrono::milliseconds,
                                                     std::uint64_t) override {
        return nullptr;
    }
};

struct Outside : ::testing::Test {
    test_support::ScopedPlatform platform;
    test_support::TempDir dir;
    strategy::eval::EvalState st;
    RecordingProcesses procs;
    RecordingHttp http;
    Outside() {
        st.scan_stk_no = "2330";
        st.scan_stk_name = "台積電";
        platform.use_processes(procs);
        platform.use_http(http);
        platform.clock.set(2024, 3, 4, 9, 5, 7);
    }
    OutsideActions actions(OutsideSettings s = {}) {
        s.folder = dir.path() / "out";
        return OutsideActions(s);
    }
    std::string file(const std::string& name) { return common::read_file_bytes((dir.path() / "out" / name).string()); }
};

TEST_F(Outside, ReplacedFilesHoldTheLastValueInTheActionsFolder) {
    OutsideActions a = actions();
    st.str_vals[0] = "abc";
    st.scalar_vals[1] = 2.5f;
    a.run(245, "&S1$/c:\\out\\sig.txt", st);
    EXPECT_EQ(file("sig.txt"), "abc");
    st.scan_stk_no = "2317";  // another stock: the same line acts again
    a.run(245, "&Vb/c:\\out\\sig.txt", st);
    EXPECT_EQ(file("sig.txt"), "2.5");
    // A path that climbs out still lands in the folder.
    a.run(245, "x/..\\..\\etc\\evil.txt", st);
    EXPECT_EQ(file("evil.txt"), "x");
    EXPECT_FALSE(fs::exists(dir.path() / "etc"));

    a.run(129, "evil.txt", st);
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "evil.txt"));
    a.run(129, "missing.txt", st);  // nothing to delete
}

TEST_F(Outside, TemplateFilesWithTheStocksCode) {
    OutsideActions a = actions();
    st.scalar_vals[0] = 7;
    a.run(259, "[股票代號]□[Enter]zc:\\out\\sig.txt單z1", st);
    EXPECT_EQ(file("sig2330.txt"), "2330 \r\n");
    a.run(259, "[股票名稱]:[Va] [hh:nn:ss]za.txtz0", st);
    EXPECT_EQ(common::read_text_file((dir.path() / "out" / "a.txt").string()), "台積電:7 09:05:07");
    EXPECT_THROW(a.run(259, "xznodotz1", st), strategy::eval::EvalError);
}

TEST_F(Outside, EachStatementActsOncePerStockAndCycle) {
    OutsideActions a = actions();
    a.run(127, "&Va/log.txt", st);
    a.run(127, "&Va/log.txt", st);
    EXPECT_EQ(file("log.txt"), "\"0\"\r\n");
    a.start_cycle();
    a.run(127, "&Va/log.txt", st);
    EXPECT_EQ(file("log.txt"), "\"0\"\r\n\"0\"\r\n");

    // A program line reached by 30 stocks starts 30 times, with its words as
    // arguments and no shell.
    for (int i = 0; i < 30; ++i) {
        st.scan_stk_no = std::to_string(1101 + i);
        a.run(126, "notify \"a b\" x;rm", st);
        a.run(126, "notify \"a b\" x;rm", st);
    }
    ASSERT_EQ(procs.started.size(), 30u);
    EXPECT_EQ(procs.started[0].program, "notify");
    EXPECT_EQ(procs.started[0].args, (std::vector<std::string>{"a b", "x;rm"}));
}

TEST_F(Outside, SoundsOfTheSoundFolder) {
    test_support::DataFolder folder;
    OutsideActions a = actions();
    a.run(125, "ding.wav", st);
    a.run(125, "ding.wav", st);  // the same stock in the same cycle
    a.start_cycle();
    a.run(125, "ding.wav", st);
    a.run(125, "..\\..\\x.wav", st);  // outside the folder: silence
    a.run(125, "bell.wav單", st);
    a.start_cycle();
    a.run(125, "bell.wav單", st);  // once for the run
    ASSERT_EQ(platform.desktop.played.size(), 3u);
    EXPECT_EQ(platform.desktop.played[0], db::folders().native_data / "wav" / "ding.wav");
    EXPECT_EQ(platform.desktop.played[2].filename(), "bell.wav");
}

TEST_F(Outside, ShortMessagesOnlyWhenOnOverHttpsAndRateLimited) {
    OutsideSettings s;
    s.sms_url = "https://sms.example/send_sms.php";
    s.sms_user = "me";
    s.sms_password = "p&w";
    OutsideActions off = actions(s);
    off.run(267, "0912345678/S1/不限", st);
    EXPECT_TRUE(http.urls.empty());

    s.sms_on = true;
    s.sms_url = "http://sms.example/send_sms.php";
    OutsideActions plain = actions(s);
    plain.run(267, "0912345678/hi/不限", st);
    EXPECT_TRUE(http.urls.empty());

    s.sms_url = "https://sms.example/send_sms.php";
    OutsideActions on = actions(s);
    on.run(267, "0912345678/hi/單次", st);
    EXPECT_TRUE(http.urls.empty());
    st.str_vals[0] = "買進";
    on.run(267, "0912345678/S1$/不限", st);
    ASSERT_EQ(http.urls.size(), 1u);
    EXPECT_EQ(http.urls[0],
              "https://sms.example/send_sms.php?username=me&password=p%26w&type=now&encoding=big5"
              "&mobile=0912345678&message=09%3A05%3A07%20%A1G%B6R%B6i&vldtme=3600");
    on.start_cycle();
    on.run(267, "0912345678/S1$/不限", st);  // the next cycle, within ten minutes
    EXPECT_EQ(on.sms_sent(), 1);
}

TEST_F(Outside, SettingsFileIsTheOwnersAlone) {
    OutsideSettings s;
    s.folder = "/tmp/x";
    s.sms_on = true;
    s.sms_url = "https://a/send_sms.php";
    s.sms_user = "u";
    s.sms_password = "secret";
    const fs::path f = dir.path() / "multi6_out.inf";
    write_outside_settings(f, s);
    EXPECT_EQ(fs::status(f).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    const OutsideSettings r = read_outside_settings(f);
    EXPECT_EQ(r.folder, "/tmp/x");
    EXPECT_TRUE(r.sms_on);
    EXPECT_EQ(r.sms_password, "secret");
    EXPECT_FALSE(read_outside_settings(dir.path() / "none").sms_on);
}

}  // namespace
