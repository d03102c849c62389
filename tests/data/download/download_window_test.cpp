#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>

#include "common/cp950.h"
#include "common/text_file.h"
#include "data/download/download_state.h"
#include "data/download/f_board.h"
#include "data/download/f_download.h"
#include "data/download/f_download_opt.h"
#include "data/download/sha256.h"
#include "fake_programs.h"
#include "support/data_folder.h"
#include "support/http_server.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "ui_support/harness.h"

namespace {

namespace fs = std::filesystem;
using download_test::import_script;
using download_test::install_program;

std::string cells_page(const std::vector<std::string>& values) {
    std::string page = "<html><body><table>\r\n";
    for (const auto& v : values) page += "<tr><td>" + v + "</td></tr>\r\n";
    return page + "</table></body></html>\r\n";
}

struct Item {
    std::string seq, main_par, main_prg, alt_par, alt_prg, needs, kind;
};

std::string item_page(const std::vector<Item>& items) {
    std::string page = "<html><table>\r\n";
    for (const auto& i : items) {
        page += "<tr>";
        for (const auto& c : {i.seq, i.main_par, i.main_prg, std::string("m2"), i.alt_par, i.alt_prg, std::string("a2"),
                              i.needs, i.kind})
            page += "<TD>" + c + "</TD>";
        page += "</tr>\r\n";
    }
    return page + "</table></html>\r\n";
}

class DownloadWindowTest : public ui::test::WindowTest {
protected:
    test_support::ScopedPlatform plat;  // 2015-12-14 09:00: today is A41214
    test_support::DataFolder folder;
    test_support::HttpServer server;

    void SetUp() override {
        data::register_download_forms();
        data::download_shared() = data::DownloadShared{};
        // These runs go to the data server (the exchanges' source is the default).
        folder.write_file("sources.inf", "\"SOURCE\",\"server\"\r\n");
        set_sites(server.url("/"), server.url("/s2/"));
        server.route("/hello.htm", download_test::reply(200, cells_page({"ready"})));
        server.route("/rep2.asp", download_test::reply(200, "ok"));
        server.route("/err.asp", download_test::reply(200, "ok"));
    }

    void set_sites(const std::string& site1, const std::string& site2) {
        folder.exec(db::Database::comb, "delete from url");
        folder.insert(db::Database::comb, "url", {{"site_no", "site1"}, {"url", site1}});
        folder.insert(db::Database::comb, "url", {{"site_no", "site2"}, {"url", site2}});
    }

    // Opens the download window as the menu does and lets its run go to the
    // end; returns the window when it stayed open.
    data::F_download* run_download(std::chrono::milliseconds page_timeout = std::chrono::seconds(60)) {
        auto& f = ui::form<data::F_download>();
        f.page_pause_secs = 0;
        f.Inet1.timeout = page_timeout;
        f.Timer2.set_interval(20);
        data::start_download();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            auto* w = ui::find_form<data::F_download>();
            if (!w || w->run_finished()) return w;
            ui::do_events();
        }
        ADD_FAILURE() << "the download run did not end";
        return ui::find_form<data::F_download>();
    }

    // The options dialog's answer: switch off the given boxes, then press a
    // download button (or cancel).
    void answer_options(std::vector<int> off, const char* button = "C_ok") {
        ui::test::on_modal("F_download_opt", [off, button](ui::Form& form) {
            auto& o = static_cast<data::F_download_opt&>(form);
            for (int i : off) ui::test::click(*o.Chk_dl[i]);
            if (std::string(button) == "C_ok") ui::test::click(o.C_ok);
            else if (std::string(button) == "C_ok2") ui::test::click(o.C_ok2);
            else ui::test::click(o.C_cancle);
        });
    }

    std::vector<std::string> rows() {
        std::vector<std::string> out;
        auto c = folder.open(db::Database::comb);
        auto r = c.query("select p_date, p_seq, p_ok, p_prg from dload order by p_date, p_seq");
        while (r.next()) out.push_back(r.text(0) + "/" + r.text(1) + "/" + r.text(2) + "/" + r.text(3));
        return out;
    }

    static std::vector<std::string> log_lines(const data::F_download& f) {
        std::vector<std::string> out;
        for (int i = 0; i < f.List1.list_count(); ++i) out.push_back(f.List1.list(i));
        return out;
    }
};

TEST_F(DownloadWindowTest, ARunImportsThePendingItemsOfTwoDates) {
    folder.insert(db::Database::comb, "dload", {{"p_date", "A41211"}, {"p_seq", 100}, {"p_ok", "Y"}});
    folder.insert(db::Database::comb, "dload", {{"p_date", "A41214"}, {"p_seq", 5555}, {"p_ok", "N"}});
    install_program(folder.data(), "imp_a", import_script());
    install_program(folder.data(), "imp_b", import_script());
    const std::string imp_c = import_script();
    server.route("/imp_c", download_test::reply(200, imp_c));
    server.route("/imp_c.sha256", download_test::reply(200, data::sha256_hex(imp_c) + "\n"));

    server.route("/down_date.htm", download_test::reply(200, cells_page({"A41211", "A41214"})));
    server.route("/s2/down_date.htm", download_test::reply(200, cells_page({"A41210", "A41211"})));
    server.route("/dlist_1211.htm",
                 download_test::reply(200, item_page({
                                               {"400", "once", "imp_a", "ok", "imp_b", "0", "Daily"},
                                               {"1200", "ok", "imp_a", "ok", "imp_b", "0", "Last one"},
                                           })));
    server.route("/dlist_1214.htm",
                 download_test::reply(200, item_page({
                                               {"400", "ok", "imp_a", "ok", "imp_b", "0", "Daily"},
                                               {"1200", "ok", "imp_a", "ok", "imp_b", "0", "Last one"},
                                               {"2200", "ok", "imp_c", "ok", "imp_b", "0", "Daily"},
                                               {"2950", "fail", "imp_a", "ok", "imp_b", "0", "Update"},
                                               {"3000", "ok", "imp_a", "ok", "imp_b", "2950", "Daily"},
                                               {"4900", "ok", "imp_a", "ok", "imp_b", "0", "Daily"},
                                           })));
    answer_options({9});  // report data (4900) switched off; main site

    auto* f = run_download();
    ASSERT_NE(f, nullptr);  // a manual run leaves its window open

    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "A41211/100/Y/",
                          "A41211/400/Y/imp_b",   // failed once with imp_a, then the alternative
                          "A41211/1200/Y/imp_a",  // superseded by the later "Last one"
                          "A41214/400/Y/imp_a", "A41214/1200/Y/imp_a",
                          "A41214/2200/Y/imp_c",  // fetched and checked against the checksum
                          "A41214/2950/N/",       // an update that failed: stays pending
                          "A41214/3000/N/",       // held: its prerequisite failed
                          "A41214/4900/Y/",       // switched off in the options
                      }));
    EXPECT_EQ(test_support::read_file(folder.root() / "runs.log"),
              "imp_a A41211 400 once\n"
              "imp_b A41211 400 ok\n"
              "imp_a A41214 400 ok\n"
              "imp_a A41214 1200 ok\n"
              "imp_c A41214 2200 ok\n"
              "imp_a A41214 2950 fail\n");

    const auto asked = server.requests();
    auto asked_for = [&asked](const std::string& prefix) {
        return std::count_if(asked.begin(), asked.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    };
    // The newest date of the log (the pending row of A41214) goes in dmp.
    EXPECT_EQ(asked_for("/down_date.htm?dmp=A41214"), 1);
    EXPECT_EQ(asked_for("/s2/down_date.htm?dmp=A41214"), 1);
    EXPECT_EQ(asked_for("/dlist_1211.htm?dmp=A41214"), 1);
    EXPECT_EQ(asked_for("/dlist_1214.htm?dmp=A41214"), 1);
    EXPECT_EQ(asked_for("/rep2.asp?pdte=A41211&pseq=400"), 1);
    EXPECT_EQ(asked_for("/rep2.asp?pdte=A41214&pseq=400"), 1);
    EXPECT_EQ(asked_for("/err.asp?pdte=A41214&pseq=2950"), 1);
    EXPECT_EQ(asked_for("/rep2.asp"), 2);
    EXPECT_EQ(asked_for("/err.asp"), 1);

    const auto lines = log_lines(*f);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "主機連線中...");
    EXPECT_EQ(lines[1], "連線完成...");
    // The run ends with what it imported, what failed and what is left.
    EXPECT_EQ(lines[lines.size() - 2], "下載程序結束!! (at 09:00:00)");
    EXPECT_EQ(lines.back(),
              "本次下載: 匯入 4 項 (A41211 400、A41214 400、A41214 1200、A41214 2200)，失敗 1 項，"
              "尚待下載 2 項。新資料已匯入，請執行「技術資料重算」以更新自訂的篩選指標。");
    EXPECT_TRUE(data::download_shared().new_data_imported);  // the open chart reloads its stock
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "下載成功"), 4);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "下載失敗，重新下載..."), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "---下載失敗---"), 1);
    EXPECT_EQ(test_support::read_file(folder.data() / "ndown.inf"), "9\r\n");
    EXPECT_TRUE(ui::test::messages().empty());
}

TEST_F(DownloadWindowTest, WithTheServerDownTheRunSaysSoAndChangesNothing) {
    std::string dead;
    {
        test_support::HttpServer gone;
        dead = gone.url("/");
    }
    set_sites(dead, dead + "s2/");
    folder.insert(db::Database::comb, "dload", {{"p_date", "A41211"}, {"p_seq", 400}, {"p_ok", "N"}});
    install_program(folder.data(), "imp_a", import_script());
    const auto before = rows();
    answer_options({});
    for (int i = 0; i < 3; ++i) ui::test::answer_next_message(ui::Button::ok);

    EXPECT_EQ(run_download(), nullptr);  // the window closed

    const auto& shown = ui::test::messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text.rfind("Error: ", 0), 0u);
    EXPECT_EQ(shown[0].icon, ui::Icon::critical);
    EXPECT_EQ(shown[2].text, "無法連線，請先確認網路功能是否正常!!");
    EXPECT_EQ(shown[2].icon, ui::Icon::none);
    EXPECT_EQ(rows(), before);
    EXPECT_FALSE(fs::exists(folder.root() / "sys0.inf"));
    EXPECT_FALSE(fs::exists(folder.root() / "runs.log"));
}

TEST_F(DownloadWindowTest, InAutomaticModeFailuresAreLoggedAndTheWindowClosesForTheNextRun) {
    data::download_shared().auto_download = true;

    // No server: no box waits for anyone; the window closes.
    std::string dead;
    {
        test_support::HttpServer gone;
        dead = gone.url("/");
    }
    set_sites(dead, dead);
    EXPECT_EQ(run_download(), nullptr);
    EXPECT_TRUE(ui::test::messages().empty());
    EXPECT_TRUE(ui::test::modal_windows().empty());  // no options dialog either
    const std::string log = common::read_text_file((folder.data() / "download.log").string());
    EXPECT_NE(log.find("無法連線，請先確認網路功能是否正常!!"), std::string::npos);
    EXPECT_NE(log.find("Error: "), std::string::npos);

    // An unexpected error (a date list longer than any the run takes) ends
    // the run with a log line and closes the window, so the next automatic
    // start opens a new one.
    set_sites(server.url("/"), server.url("/s2/"));
    folder.insert(db::Database::comb, "dload", {{"p_date", "A41211"}, {"p_seq", 100}, {"p_ok", "Y"}});
    server.route("/down_date.htm", download_test::reply(200, cells_page(std::vector<std::string>(61, "A41211"))));
    EXPECT_EQ(run_download(), nullptr);
    EXPECT_NE(common::read_text_file((folder.data() / "download.log").string()).find("下載程序發生錯誤"),
              std::string::npos);

    // Before any confirmed options dialog the item lists come from the
    // backup address.
    server.route("/down_date.htm", download_test::reply(200, cells_page({"A41211"})));
    EXPECT_EQ(run_download(), nullptr);
    EXPECT_EQ(server.hits("/s2/dlist_1211.htm"), 1);
    EXPECT_EQ(server.hits("/dlist_1211.htm"), 0);
}

// What a failed fetch puts in the log and the boxes is in the program's
// words: no text of the transfer or the system.
TEST_F(DownloadWindowTest, AFailedFetchIsToldInTheProgramsWords) {
    std::string dead;
    {
        test_support::HttpServer gone;
        dead = gone.url("/");
    }
    test_support::HttpReply slow = download_test::reply(200, cells_page({"ready"}));
    slow.delay = std::chrono::seconds(5);
    const std::string imp_c = import_script();
    folder.insert(db::Database::comb, "dload", {{"p_date", "A41211"}, {"p_seq", 100}, {"p_ok", "Y"}});
    server.route("/down_date.htm", download_test::reply(200, cells_page({"A41211"})));
    server.route("/s2/down_date.htm", download_test::reply(200, cells_page({"A41211"})));
    const std::string items = item_page({{"2200", "ok", "imp_c", "ok", "imp_c", "0", "Daily"}});
    server.route("/dlist_1211.htm", download_test::reply(200, items));
    server.route("/s2/dlist_1211.htm", download_test::reply(200, items));
    server.route("/imp_c", download_test::reply(200, imp_c));
    struct Case {
        const char* name;
        std::function<void()> make;
        int boxes;                      // the message boxes it shows
        std::vector<std::string> told;  // parts of what the log and the boxes say
    };
    const Case cases[] = {
        {"refused connection",
         [&] { set_sites(dead, dead + "s2/"); },
         3,
         {"Error: 7: 無法連線到主機", "無法連線，請先確認網路功能是否正常!!"}},
        {"time-out",
         [&] {
             server.route("/hello.htm", slow);
             server.route("/s2/hello.htm", slow);
         },
         3,
         {"Error: 28: 連線逾時"}},
        {"page not found",
         [&] {
             server.route("/hello.htm", download_test::reply(404, ""));
             server.route("/s2/hello.htm", download_test::reply(503, ""));
         },
         3,
         {"Error: 404: 找不到網頁", "Error: 503: 主機暫時無法服務"}},
        {"bad checksum",
         [&] { server.route("/imp_c.sha256", download_test::reply(200, std::string(64, 'a') + "\n")); },
         0,
         {"A412112200 imp_c: 下載的程式與伺服器的檢查碼不符", "A412112200程式遺失"}},
        {"checksum not served",
         [&] { server.route("/imp_c.sha256", download_test::reply(500, "")); },
         0,
         {"A412112200 imp_c: Error: 500: 主機發生內部錯誤"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_sites(server.url("/"), server.url("/s2/"));
        server.route("/hello.htm", download_test::reply(200, cells_page({"ready"})));
        server.route("/s2/hello.htm", download_test::reply(200, cells_page({"ready"})));
        c.make();
        const std::size_t seen = ui::test::messages().size();
        answer_options({});
        for (int i = 0; i < c.boxes; ++i) ui::test::answer_next_message(ui::Button::ok);
        auto* f = run_download(std::chrono::milliseconds(300));
        std::vector<std::string> told;
        for (std::size_t i = seen; i < ui::test::messages().size(); ++i) told.push_back(ui::test::messages()[i].text);
        if (f != nullptr) {
            for (const auto& line : log_lines(*f)) told.push_back(line);
            f->unload();
        }
        std::string all;
        for (const auto& t : told) all += t + "\n";
        for (const auto& part : c.told) EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
        for (std::string t : told) {
            // The texts the run itself is given to say, and the program's name.
            for (const char* own : {"Error: ", "(started at ", "(at ", "imp_c"})
                for (std::size_t at; (at = t.find(own)) != std::string::npos;) t.erase(at, std::strlen(own));
            EXPECT_EQ(test_support::foreign_words_in(t, folder.root()), "") << t;
        }
    }
}

TEST_F(DownloadWindowTest, CancelledOptionsCloseTheWindowAndAMissingAddressIsReported) {
    folder.write_file("ndown.inf", "2\r\n");
    answer_options({0}, "C_cancle");
    EXPECT_EQ(run_download(), nullptr);
    EXPECT_EQ(test_support::read_file(folder.data() / "ndown.inf"), "2\r\n");
    EXPECT_TRUE(server.requests().empty());

    folder.exec(db::Database::comb, "delete from url where site_no = 'site2'");
    answer_options({});
    ui::test::answer_next_message(ui::Button::ok);
    EXPECT_EQ(run_download(), nullptr);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "網址資料庫錯誤，請聯絡服務人員!!");
}

TEST_F(DownloadWindowTest, NoStartDateKeepsTheWindowOpen) {
    answer_options({});
    ui::test::answer_next_message(ui::Button::ok);
    auto* f = run_download();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "No Start Date !!");
}

TEST_F(DownloadWindowTest, InAutomaticModeNoStartDateClosesTheWindowAndTheNextStartRunsAgain) {
    int told = 0;
    data::download_shared().on_auto_failure_change = [&told] { ++told; };
    data::download_shared().auto_download = true;
    EXPECT_EQ(run_download(), nullptr);
    EXPECT_TRUE(ui::test::messages().empty());
    EXPECT_EQ(server.hits("/hello.htm"), 1);
    const std::string log = common::read_text_file((folder.data() / "download.log").string());
    EXPECT_NE(log.find("No Start Date !!"), std::string::npos);
    // The main window is told why the automatic run failed.
    EXPECT_EQ(data::download_shared().auto_failure, "No Start Date !!");
    EXPECT_EQ(data::download_shared().auto_failure_time, "2015-12-14 09:00:00");
    EXPECT_EQ(told, 1);

    // The clock's next start opens a new window, which runs again; the same
    // failure leaves the sign as it was.
    EXPECT_EQ(run_download(), nullptr);
    EXPECT_EQ(server.hits("/hello.htm"), 2);
    EXPECT_FALSE(data::download_shared().auto_failure.empty());

    // A run that ends well takes the sign away.
    folder.insert(db::Database::comb, "dload", {{"p_date", "A41211"}, {"p_seq", 100}, {"p_ok", "Y"}});
    server.route("/down_date.htm", download_test::reply(200, cells_page({"A41211"})));
    EXPECT_EQ(run_download(), nullptr);
    EXPECT_TRUE(data::download_shared().auto_failure.empty());
    EXPECT_TRUE(data::download_shared().auto_failure_time.empty());
    EXPECT_EQ(told, 2);
}

TEST_F(DownloadWindowTest, AnAutomaticRunWithAFailedItemOrAnUncheckedProgramLeavesTheSign) {
    data::download_shared().auto_download = true;
    folder.insert(db::Database::comb, "dload", {{"p_date", "A41211"}, {"p_seq", 100}, {"p_ok", "Y"}});
    install_program(folder.data(), "imp_a", import_script());
    server.route("/imp_u", download_test::reply(200, import_script()));  // no checksum published
    server.route("/down_date.htm", download_test::reply(200, cells_page({"A41211"})));
    server.route("/s2/dlist_1211.htm",
                 download_test::reply(200, item_page({
                                               {"400", "fail", "imp_a", "fail", "imp_a", "0", "Update"},
                                               {"2200", "ok", "imp_u", "ok", "imp_u", "0", "Daily"},
                                           })));
    EXPECT_EQ(run_download(), nullptr);
    const std::string& sign = data::download_shared().auto_failure;
    EXPECT_NE(sign.find("1 項資料下載失敗"), std::string::npos) << sign;
    EXPECT_NE(sign.find("1 項程式未經同意"), std::string::npos) << sign;
    const std::string log = common::read_text_file((folder.data() / "download.log").string());
    EXPECT_NE(log.find("本次下載: 匯入 0 項，失敗 1 項，未經同意未執行 1 項，尚待下載 2 項。"), std::string::npos)
        << log;
    EXPECT_FALSE(data::download_shared().new_data_imported);
}

TEST_F(DownloadWindowTest, OptionsDialogShowsTheLastConfirmedChoice) {
    ui::test::on_modal("F_download_opt", [](ui::Form& form) {
        auto& o = static_cast<data::F_download_opt&>(form);
        for (int i : {1, 4}) ui::test::click(*o.Chk_dl[i]);
        ui::test::click(o.C_ok2);
    });
    auto& shared = data::download_shared();
    ui::show_form_modal("F_download_opt");
    EXPECT_TRUE(shared.dl_opt_ok);
    EXPECT_EQ(shared.dl_site_choice, 2);
    EXPECT_TRUE(shared.dl_skip_on);
    EXPECT_EQ(test_support::read_file(folder.data() / "ndown.inf"), "1\r\n4\r\n");

    ui::test::on_modal("F_download_opt", [](ui::Form& form) {
        auto& o = static_cast<data::F_download_opt&>(form);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(o.Chk_dl[i]->value(), (i == 1 || i == 4) ? 0 : 1) << i;
        EXPECT_EQ(o.Chk_dl[9]->caption(), "報表資料　　　　　(外資持股、融資券)");
        for (int i : {1, 4}) ui::test::click(*o.Chk_dl[i]);
        ui::test::click(o.C_ok);
    });
    ui::show_form_modal("F_download_opt");
    EXPECT_FALSE(shared.dl_skip_on);
    EXPECT_EQ(shared.dl_site_choice, 1);
    EXPECT_EQ(test_support::read_file(folder.data() / "ndown.inf"), "");
}

TEST_F(DownloadWindowTest, AChoiceThatCannotBeSavedIsToldWithTheFileInDriveForm) {
    std::filesystem::create_directories(folder.data() / "ndown.inf");  // a folder where the file goes
    ui::test::on_modal("F_download_opt", [](ui::Form& form) {
        auto& o = static_cast<data::F_download_opt&>(form);
        ui::test::click(*o.Chk_dl[1]);
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(o.C_ok);
        o.unload();
    });
    ui::show_form_modal("F_download_opt");
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "無法取代檔案（同名的資料夾已存在）: C:\\tovek\\ndown.inf");
    EXPECT_FALSE(data::download_shared().dl_opt_ok);
}

class BoardTest : public DownloadWindowTest {
protected:
    data::F_board& open_board() {
        ui::show_form("F_board");
        auto& b = ui::form<data::F_board>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (b.Timer1.interval() != 0 && std::chrono::steady_clock::now() < until) ui::do_events();
        return b;
    }
};

TEST_F(BoardTest, ShowsTheDatedMessagesOfTheAnnouncementPage) {
    server.route(
        "/rda/board.htm",
        download_test::reply(200, common::utf8_to_cp950("<table><tr><td>931224</td><td>系統維護 12/25 停機</td></tr>"
                                                        "<tr><td>931219</td><td>新版上線</td></tr></table>\r\n")));
    auto& b = open_board();
    EXPECT_EQ(b.board_cell_count, 5);
    ASSERT_EQ(b.MSF1.rows(), 3);
    EXPECT_EQ(ui::test::cell(b.MSF1, 0, 2), "公　告　內　容");
    EXPECT_EQ(ui::test::cell(b.MSF1, 1, 0), "93/12/24");
    EXPECT_EQ(ui::test::cell(b.MSF1, 1, 2), "系統維護 12/25 停機");
    EXPECT_EQ(ui::test::cell(b.MSF1, 2, 0), "93/12/19");
    EXPECT_EQ(ui::test::cell(b.MSF1, 2, 2), "新版上線");
    EXPECT_EQ(b.MSF1.cell_fore_color(1, 0), ui::RGB(0, 0, 128));
    EXPECT_EQ(b.MSF1.cell_fore_color(1, 2), ui::RGB(255, 0, 0));
    EXPECT_TRUE(fs::exists(folder.root() / "tmp.txt"));
}

TEST_F(BoardTest, ClosesWhenAnotherWindowOfTheProgramBecomesActive) {
    open_board();
    ASSERT_TRUE(ui::is_form_loaded("F_board"));
    ui::show_form("F_download_opt");
    ui::do_events();
    EXPECT_FALSE(ui::is_form_loaded("F_board"));
}

TEST_F(BoardTest, AFailedDownloadShowsTheHeaderOnly) {
    auto& b = open_board();
    EXPECT_EQ(b.board_cell_count, 0);
    EXPECT_EQ(b.MSF1.rows(), 1);
    EXPECT_EQ(ui::test::cell(b.MSF1, 0, 0), "日期");
    EXPECT_TRUE(ui::test::messages().empty());
}

}  // namespace
