// The download window on the exchanges' public data, with a stand-in for the
// import that the test drives: what the worker hands over reaches the
// window, the stop button and the close stop it, the history question comes
// only on an empty folder, and automatic mode closes the window at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "data/download/download_state.h"
#include "data/download/exchange_download.h"
#include "data/download/f_download.h"
#include "data/download/f_download_opt.h"
#include "data/exchange/mini_market.h"
#include "data/exchange/sources.h"
#include "support/exchange_site.h"
#include "data/db/databases.h"
#include "data/db/sample_folder.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace {

namespace fs = std::filesystem;
using data::exchange::ImportEnd;
using data::exchange::ImportProgress;
using data::exchange::ImportResult;

// What the stand-in import does and what it saw. Its run() calls `script`
// on the worker; the script may wait on the gate, which opens on release()
// or on stop().
struct Script {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    bool stopped = false;
    bool ended = false;  // run() has returned
    int made = 0;        // imports made
    data::exchange::ImportOptions options;
    std::thread::id worker;
    std::function<ImportResult(data::ExchangeImport&, Script&)> script;

    // Waits until released or stopped; true when stopped.
    bool wait_gate() {
        std::unique_lock lock(m);
        cv.wait(lock, [this] { return open || stopped; });
        return stopped;
    }
    void release() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
};

class FakeImport : public data::ExchangeImport {
public:
    explicit FakeImport(std::shared_ptr<Script> s) : s_(std::move(s)) {}
    ImportResult run() override {
        {
            std::lock_guard lock(s_->m);
            s_->options = options;
            s_->worker = std::this_thread::get_id();
        }
        ImportResult r = s_->script ? s_->script(*this, *s_) : ImportResult{};
        std::lock_guard lock(s_->m);
        s_->ended = true;
        return r;
    }
    void stop() override {
        std::lock_guard lock(s_->m);
        s_->stopped = true;
        s_->cv.notify_all();
    }

private:
    std::shared_ptr<Script> s_;
};

class ExchangeWindowTest : public ui::test::WindowTest {
protected:
    test_support::ScopedPlatform plat;  // 2015-12-14 09:00
    test_support::DataFolder folder;
    std::shared_ptr<Script> script = std::make_shared<Script>();

    void SetUp() override {
        data::register_download_forms();
        data::download_shared() = data::DownloadShared{};
        auto s = script;
        data::set_exchange_import_factory([s](const fs::path&, const common::Date&) {
            ++s->made;
            return std::make_unique<FakeImport>(s);
        });
    }
    void TearDown() override {
        script->release();
        ui::test::WindowTest::TearDown();
        data::set_exchange_import_factory({});
    }

    void with_history() { folder.add_alldata("2330", {{"A41211", 500, 505, 498, 503, 20000, 3}}); }

    // The options dialog confirmed with the source as it opens.
    void confirm_options() {
        ui::test::on_modal("F_download_opt",
                           [](ui::Form& f) { ui::test::click(static_cast<data::F_download_opt&>(f).C_ok); });
    }

    data::F_download* open_window() {
        data::start_download();
        return ui::find_form<data::F_download>();
    }

    // Lets window events run until `done` holds (or ten seconds pass).
    bool pump_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            ui::do_events();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    static std::vector<std::string> log_lines(const data::F_download& f) {
        std::vector<std::string> out;
        for (int i = 0; i < f.List1.list_count(); ++i) out.push_back(f.List1.list(i));
        return out;
    }
    static bool has_line(const data::F_download& f, const std::string& part) {
        for (const auto& l : log_lines(f))
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ExchangeWindowTest, TheWorkersProgressAndLogReachTheWindowWhichStaysResponsive) {
    with_history();
    script->script = [](data::ExchangeImport& run, Script& s) {
        run.on_log("2015/12/14 上市每日收盤行情 完成");
        ImportProgress p;
        p.dates_done = 3;
        p.dates_total = 10;
        p.date = "2015/12/14";
        p.report = "三大法人買賣超";
        p.left = std::chrono::seconds(3 * 3600 + 25 * 60);
        p.notice = "交易所暫停回應，3 分鐘後繼續";
        run.on_progress(p);
        s.wait_gate();
        ImportResult r;
        r.dates_written = 2;
        r.holidays = 1;
        r.left_out = 7;
        r.recomputed = true;
        return r;
    };
    confirm_options();
    auto* f = open_window();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(pump_until([&] { return f->L_percent.caption() == "3 / 10 日"; }));

    EXPECT_TRUE(f->exchange_active());
    EXPECT_TRUE(f->run_active());
    EXPECT_NE(script->worker, std::this_thread::get_id());  // the run is not on the window's thread
    EXPECT_EQ(f->PB1.max(), 10);
    EXPECT_EQ(f->PB1.value(), 3);
    EXPECT_EQ(f->L_date.caption(), "正在下載 2015/12/14 三大法人買賣超");
    EXPECT_EQ(f->L_left.caption(), "預估剩餘時間：約 3 小時 25 分");
    EXPECT_EQ(f->L_notice.caption(), "交易所暫停回應，3 分鐘後繼續");
    EXPECT_TRUE(has_line(*f, "2015/12/14 上市每日收盤行情 完成"));
    // The window's own timers run while the import waits.
    int ticks = 0;
    ui::Timer probe{*f, "probe", 5, true};
    probe.on_tick = [&ticks] { ++ticks; };
    ASSERT_TRUE(pump_until([&] { return ticks >= 3; }));
    probe.set_enabled(false);

    script->release();
    ASSERT_TRUE(pump_until([&] { return f->run_finished(); }));
    EXPECT_FALSE(f->exchange_active());
    const auto lines = log_lines(*f);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "下載程序結束!! (at 09:00:00)");
    EXPECT_EQ(lines.back(),
              "本次下載: 寫入 2 個交易日，無交易 1 日，尚待下載 0 項，未匯入的五、六碼代號 7 個。"
              "新資料已寫入，技術資料已重算。");
    EXPECT_EQ(f->L_notice.caption(), "");
    EXPECT_TRUE(data::download_shared().new_data_imported);
    EXPECT_TRUE(script->options.recompute);
    EXPECT_NE(ui::find_form<data::F_download>(), nullptr);  // a run by hand leaves the window open
    EXPECT_TRUE(ui::test::inputs().empty());                // the folder has history: no question
}

TEST_F(ExchangeWindowTest, TheStopButtonAndTheCloseEndTheWorkerCleanly) {
    with_history();
    script->script = [](data::ExchangeImport& run, Script& s) {
        run.on_progress(ImportProgress{0, 250, "2015/01/05", "上市每日收盤行情", std::chrono::seconds(90), ""});
        ImportResult r;
        if (s.wait_gate()) r.end = ImportEnd::stopped;
        r.dates_written = 0;
        r.pending = 4;
        return r;
    };

    // The stop button.
    confirm_options();
    auto* f = open_window();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(pump_until([&] { return f->L_left.caption() == "預估剩餘時間：約 2 分鐘"; }));
    ui::test::click(f->C_stop);
    ASSERT_TRUE(pump_until([&] { return f->run_finished(); }));
    EXPECT_TRUE(script->stopped);
    EXPECT_TRUE(script->ended);
    EXPECT_FALSE(f->exchange_active());
    EXPECT_TRUE(has_line(*f, "下載程序中止..."));
    EXPECT_EQ(log_lines(*f).back(),
              "本次下載已中止: 寫入 0 個交易日，無交易 0 日，尚待下載 4 項。下次下載時會從中止處接著下載。");
    EXPECT_EQ(f->L_date.caption(), "已中止");
    f->unload();

    // Closing the window while the worker runs: the unload returns only after
    // the import has ended.
    script->stopped = script->ended = false;
    confirm_options();
    f = open_window();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(pump_until([&] { return f->exchange_active() && f->PB1.max() == 250; }));
    EXPECT_TRUE(f->unload());
    EXPECT_TRUE(script->stopped);
    EXPECT_TRUE(script->ended);
    EXPECT_EQ(ui::find_form<data::F_download>(), nullptr);
}

TEST_F(ExchangeWindowTest, AnEmptyFolderIsAskedHowFarBackAndTheAnswerReachesTheImport) {
    script->script = [](data::ExchangeImport&, Script&) { return ImportResult{}; };

    // A wrong answer is told and asked again; the answer is kept for the
    // runs that go on with the fill.
    confirm_options();
    ui::test::answer_next_input("二十");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_input(" 3 ");
    auto* f = open_window();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(pump_until([&] { return f->run_finished(); }));
    ASSERT_EQ(ui::test::inputs().size(), 2u);
    const auto& asked = ui::test::inputs()[0];
    EXPECT_EQ(asked.default_text, "1");
    EXPECT_NE(asked.prompt.find("2,500"), std::string::npos) << asked.prompt;
    EXPECT_NE(asked.prompt.find("3.5 小時"), std::string::npos) << asked.prompt;
    EXPECT_NE(asked.prompt.find("背景"), std::string::npos) << asked.prompt;
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "請輸入 1 到 12 之間的整數年數。");
    EXPECT_EQ(script->options.history_years, 3);
    EXPECT_EQ(data::read_history_years(), 3);
    f->unload();

    // Cancelling the question closes the window without an import.
    confirm_options();
    ui::test::answer_next_input("");
    const int made = script->made;
    open_window();
    ASSERT_TRUE(pump_until([&] { return ui::find_form<data::F_download>() == nullptr; }));
    EXPECT_EQ(script->made, made);

    // A folder with history is not asked; the fill goes on with the reach
    // asked for before.
    with_history();
    confirm_options();
    f = open_window();
    ASSERT_TRUE(pump_until([&] { return f->run_finished(); }));
    EXPECT_EQ(ui::test::inputs().size(), 3u);
    EXPECT_EQ(script->options.history_years, 3);
}

TEST_F(ExchangeWindowTest, InAutomaticModeTheRunAsksNothingAndTheWindowClosesAtTheEnd) {
    int told = 0;
    data::download_shared().auto_download = true;
    data::download_shared().auto_failure = "舊的失敗";
    data::download_shared().on_auto_failure_change = [&told] { ++told; };
    script->script = [](data::ExchangeImport& run, Script&) {
        run.on_log("一行");
        ImportResult r;
        r.dates_written = 1;
        return r;
    };
    open_window();  // an empty folder: no question either
    ASSERT_TRUE(pump_until([&] { return ui::find_form<data::F_download>() == nullptr; }));
    EXPECT_EQ(script->made, 1);
    EXPECT_EQ(script->options.history_years, 1);
    EXPECT_TRUE(ui::test::modal_windows().empty());
    EXPECT_TRUE(ui::test::inputs().empty());
    EXPECT_TRUE(ui::test::messages().empty());
    EXPECT_TRUE(data::download_shared().auto_failure.empty());
    EXPECT_EQ(told, 1);

    // A run that fails leaves the sign for the main window.
    script->script = [](data::ExchangeImport&, Script&) {
        ImportResult r;
        r.end = ImportEnd::failed;
        r.error = "交易所網址設定錯誤";
        return r;
    };
    open_window();
    ASSERT_TRUE(pump_until([&] { return ui::find_form<data::F_download>() == nullptr; }));
    EXPECT_EQ(data::download_shared().auto_failure, "下載程序發生錯誤: 交易所網址設定錯誤");
    EXPECT_EQ(told, 2);
}

TEST_F(ExchangeWindowTest, TheOptionsDialogKeepsTheSourceAndTheServerSourceRunsTheOldDownload) {
    // The exchanges by default: the data server's groups and backup site are off.
    ui::test::on_modal("F_download_opt", [](ui::Form& form) {
        auto& o = static_cast<data::F_download_opt&>(form);
        EXPECT_TRUE(o.Opt_exchange.value());
        EXPECT_FALSE(o.Chk_dl[0]->enabled());
        EXPECT_FALSE(o.C_ok2.enabled());
        EXPECT_EQ(o.C_ok.caption(), "開始下載");
        o.Opt_server.set_value(true);
        EXPECT_TRUE(o.Chk_dl[0]->enabled());
        EXPECT_TRUE(o.C_ok2.enabled());
        EXPECT_EQ(o.C_ok.caption(), "下載(主網站)");
        ui::test::click(o.C_ok);
    });
    // The data server's run: with no url rows it says so and closes.
    ui::test::answer_next_message(ui::Button::ok);
    folder.exec(db::Database::comb, "delete from url");
    open_window();
    ASSERT_TRUE(pump_until([] { return ui::find_form<data::F_download>() == nullptr; }));
    EXPECT_EQ(script->made, 0);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "網址資料庫錯誤，請聯絡服務人員!!");
    EXPECT_EQ(data::exchange::read_sources(folder.data()).source, data::exchange::DataSource::server);

    // Opened again it shows the server; choosing the exchanges writes it back.
    ui::test::on_modal("F_download_opt", [](ui::Form& form) {
        auto& o = static_cast<data::F_download_opt&>(form);
        EXPECT_TRUE(o.Opt_server.value());
        o.Opt_exchange.set_value(true);
        ui::test::click(o.C_ok);
    });
    ui::show_form_modal("F_download_opt");
    EXPECT_TRUE(data::download_shared().dl_opt_ok);
    EXPECT_EQ(data::exchange::read_sources(folder.data()).source, data::exchange::DataSource::exchange);
}

// The synthetic sample takes no real days: by hand a box says why and what
// to do, and no import starts.
TEST_F(ExchangeWindowTest, AFolderHoldingTheSampleIsNotImportedInto) {
    with_history();
    folder.exec(db::Database::comb, "delete from url");
    folder.insert(db::Database::comb, "url", {{"site_no", "site1"}, {"url", db::kSampleSiteUrl}});
    confirm_options();
    ui::test::answer_next_message(ui::Button::ok);
    auto* f = open_window();
    ASSERT_TRUE(pump_until([&] { return f->run_finished(); }));
    EXPECT_EQ(script->made, 0);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    const std::string& told = ui::test::messages()[0].text;
    EXPECT_NE(told.find("C:\\tovek 是合成的範例市場"), std::string::npos) << told;
    EXPECT_NE(told.find("tovek_fill --years N"), std::string::npos) << told;
    EXPECT_TRUE(has_line(*f, "合成的範例市場"));
    EXPECT_NE(ui::find_form<data::F_download>(), nullptr);
}

// The window with the real import, against a small market of both
// exchanges on loopback (unpaced): the days land in the folder, the log and
// the end line come from the run, and the recompute ran over the new days.
TEST_F(ExchangeWindowTest, TheRealImportFillsAnEmptyFolderFromTheLoopbackExchange) {
    using namespace std::chrono_literals;
    exchange_test::MiniMarket market{{"20230127", "20230130", "20230131", "20230201", "20230204"}};
    market.write_sources(folder.data());
    plat.clock.set(2023, 2, 8, 16, 0);
    data::exchange::Pace pace;
    pace.per_site = 0ms;
    pace.first_retry = 10ms;
    pace.retries = 1;
    pace.timeout = 5000ms;
    data::exchange::RequestQueue queue{pace};
    data::set_exchange_import_factory([&queue](const fs::path& dir, const common::Date& today) {
        auto run = data::make_real_exchange_import(dir, today, queue);
        run->options.first_date = common::Date{2023, 1, 27};  // the market's first day, not a year back
        return run;
    });

    confirm_options();
    ui::test::answer_next_input("1");
    auto* f = open_window();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(pump_until([&] { return f->run_finished(); }, 120s));

    db::Connection c = db::open_db(db::Database::comb);
    auto days = c.query("select stk_date from alldata where stk_no = '2330' order by stk_date");
    std::vector<std::string> keys;
    while (days.next()) keys.push_back(days.text(0));
    EXPECT_EQ(keys, (std::vector<std::string>{"B20127", "B20130", "B20131", "B20201", "B20204"}));
    EXPECT_TRUE(has_line(*f, "112/01/30 上市每日收盤行情 完成"));
    EXPECT_TRUE(has_line(*f, "下載程序結束!! (at 16:00:00)"));
    const std::string end = log_lines(*f).back();
    // What the run counted is the run's own (its tests hold it); the window says it.
    EXPECT_EQ(end.rfind("本次下載: 寫入 5 個交易日，無交易 ", 0), 0u) << end;
    EXPECT_NE(end.find("技術資料已重算"), std::string::npos) << end;
    EXPECT_EQ(f->PB1.value(), f->PB1.max());
    EXPECT_TRUE(data::download_shared().new_data_imported);
    f->unload();
}

// A site that blocks the client in the middle of a run: the window shows
// the pause while it lasts and the run goes on to the end.
TEST_F(ExchangeWindowTest, ABlockOfTheExchangeIsShownWhileItLastsAndTheRunGoesOn) {
    using namespace std::chrono_literals;
    using test_support::exchange::Block;
    test_support::exchange::FixtureMarket market;
    test_support::exchange::ExchangeSite site{market};
    const common::Date today{2023, 1, 5};
    site.set_today(today);
    data::exchange::Sources sources = data::exchange::default_sources();
    for (auto& a : sources.report_url) a = site.rebase(a);
    for (std::string* a : {&sources.isin_listed, &sources.isin_otc, &sources.profile_listed, &sources.profile_otc})
        *a = site.rebase(*a);
    data::exchange::write_sources(folder.data(), sources);
    // History up to the fixture's first day: no question, and the run asks
    // the two days after it.
    folder.add_alldata("2330", {{"B20103", 500, 505, 498, 503, 20000, 3}});
    plat.clock.set(2023, 1, 5, 16, 0);
    data::exchange::Pace pace;
    pace.per_site = 0ms;
    pace.block_pause = 1500ms;
    pace.first_retry = 10ms;
    pace.retries = 2;
    pace.timeout = 5000ms;
    data::exchange::RequestQueue queue{pace};
    data::set_exchange_import_factory([&queue](const fs::path& dir, const common::Date& d) {
        auto run = data::make_real_exchange_import(dir, d, queue);
        run->options.first_date = common::Date{2023, 1, 4};
        run->options.recompute = false;
        return run;
    });
    site.on_request([&site](int n) {
        if (n == 6) site.block_next(1, Block::security_page);
    });

    confirm_options();
    auto* f = open_window();
    ASSERT_NE(f, nullptr);
    std::vector<std::string> notices;
    const bool ended = pump_until(
        [&] {
            const std::string n = f->L_notice.caption();
            if (!n.empty() && (notices.empty() || notices.back() != n)) notices.push_back(n);
            return f->run_finished();
        },
        60s);
    site.on_request({});
    if (!ended) {
        std::string all;
        for (const auto& l : log_lines(*f)) all += l + "\n";
        f->unload();  // the worker ends before the queue and the site go
        FAIL() << "the run did not end:\n" << all;
    }
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.front().find("封鎖"), std::string::npos) << notices.front();
    EXPECT_TRUE(has_line(*f, notices.front()));
    EXPECT_EQ(f->L_notice.caption(), "");
    EXPECT_EQ(log_lines(*f).back().rfind("本次下載: 寫入 ", 0), 0u) << log_lines(*f).back();
    db::Connection c = db::open_db(db::Database::comb);
    EXPECT_EQ(
        c.scalar("select count(*) from alldata where stk_no = '2330' and stk_date in ('B20104', 'B20105')")->as_text(),
        "2");
    f->unload();
}

TEST_F(ExchangeWindowTest, TheDownloadWindowsShowTheirTextsWhole) {
    for (const std::string& s : ui::test::unfitted_texts_of_registered_forms())
        if (s.rfind("F_download", 0) == 0 || s.rfind("F_board", 0) == 0) ADD_FAILURE() << s;
}

TEST(ExchangeTexts, TimeLeftAndYearsAsked) {
    using std::chrono::seconds;
    EXPECT_EQ(data::time_left_text(seconds(0)), "");
    EXPECT_EQ(data::time_left_text(seconds(40)), "不到 1 分鐘");
    EXPECT_EQ(data::time_left_text(seconds(12 * 60 + 10)), "約 12 分鐘");
    EXPECT_EQ(data::time_left_text(seconds(3 * 3600 + 30 * 60)), "約 3 小時 30 分");
    // Back to the first day of the quotes (2004-02-11), a year more at most.
    EXPECT_EQ(data::max_history_years({2015, 12, 14}), 12);
    EXPECT_EQ(data::max_history_years({2026, 2, 10}), 22);
    EXPECT_EQ(data::max_history_years({2004, 3, 1}), 1);
    EXPECT_EQ(data::parse_history_years("5", 12), 5);
    EXPECT_EQ(data::parse_history_years("13", 12), std::nullopt);
    EXPECT_EQ(data::parse_history_years("0", 12), std::nullopt);
    EXPECT_EQ(data::parse_history_years("1.5", 12), std::nullopt);
    EXPECT_EQ(data::parse_history_years("-2", 12), std::nullopt);
}

}  // namespace
