#include <gtest/gtest.h>

#include <filesystem>

#include "common/records.h"
#include "data/download/download_state.h"
#include "data/download/page_request.h"
#include "fake_programs.h"
#include "support/data_folder.h"
#include "support/http_server.h"

namespace {

using Cells = std::vector<std::string>;

std::string cells_page(const Cells& values) {
    std::string page = "<table><tr>";
    for (const auto& v : values) page += "<td>" + v + "</td>";
    return page + "</tr></table>";
}

class PageRequestTest : public ::testing::Test {
protected:
    test_support::DataFolder folder;
    test_support::HttpServer server;
    data::PageRequester req;
    std::vector<std::string> failures;

    void SetUp() override {
        req.on_failure = [this](const std::string& m) { failures.push_back(m); };
    }
};

TEST_F(PageRequestTest, AnswerCellsGoToNew1AndTheRawAnswerIsRemoved) {
    server.route("/hello.htm", download_test::reply(200, "<td>ready</td>\n"));
    const auto r = req.request_page(server.url("/hello.htm"));
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(req.req_busy);
    EXPECT_EQ(req.cells(), (Cells{"ready", ""}));
    EXPECT_EQ(req.list1_last_cell, "ready");
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "new.txt"));
    EXPECT_EQ(test_support::read_file(folder.root() / "new1.txt"), "\"ready\"\r\n\"\"\r\n");
}

TEST_F(PageRequestTest, ComparisonModeKeepsTheNewerDateList) {
    server.route("/a.htm", download_test::reply(200, cells_page({"B41214", "B41215"})));
    server.route("/older.htm", download_test::reply(200, cells_page({"B41211", "B41212"})));
    server.route("/same.htm", download_test::reply(200, cells_page({"B41213", "B41215"})));
    server.route("/newer.htm", download_test::reply(200, cells_page({"B41216"})));

    struct Case {
        const char* second;
        Cells kept;
    };
    const Case cases[] = {
        {"/older.htm", {"B41214", "B41215", ""}},
        {"/same.htm", {"B41214", "B41215", ""}},
        {"/newer.htm", {"B41216", ""}},
        {"/missing.htm", {"B41214", "B41215", ""}},  // a failed second request keeps the first list
    };
    for (const auto& c : cases) {
        req.req_kind = "1";
        ASSERT_TRUE(req.request_page(server.url("/a.htm")).ok);
        req.req_kind = "2";
        req.request_page(server.url(c.second));
        EXPECT_EQ(req.cells(), c.kept) << c.second;
        EXPECT_EQ(req.req_kind, "") << c.second;
    }
}

TEST_F(PageRequestTest, AFailedRequestYieldsNoCellsAndIsReported) {
    server.route("/a.htm", download_test::reply(200, cells_page({"old"})));
    ASSERT_TRUE(req.request_page(server.url("/a.htm")).ok);

    const auto r = req.request_page(server.url("/nothing.htm"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, 404);
    EXPECT_TRUE(req.cells().empty());
    EXPECT_FALSE(req.req_busy);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Error: 404: 找不到網頁");

    // No server at all.
    std::string dead;
    {
        test_support::HttpServer gone;
        dead = gone.url("/x.htm");
    }
    EXPECT_FALSE(req.request_page(dead).ok);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1].rfind("Error: ", 0), 0u);
}

TEST_F(PageRequestTest, FetchFileReturnsTheBytesOnlyForACompleteAnswer) {
    server.route("/p", download_test::reply(200, std::string("\x7f"
                                                             "ELF\0x",
                                                             6)));
    std::string bytes;
    EXPECT_TRUE(req.fetch_file(server.url("/p"), bytes).ok);
    EXPECT_EQ(bytes, std::string("\x7f"
                                 "ELF\0x",
                                 6));
    EXPECT_FALSE(req.fetch_file(server.url("/q"), bytes).ok);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(failures.empty());  // a file fetch reports through its result only
}

TEST_F(PageRequestTest, PagesAndFilesStopAtTheirLimits) {
    EXPECT_EQ(req.page_limit_bytes, 32u << 20);
    EXPECT_EQ(req.file_limit_bytes, 256u << 20);
    server.route("/big.htm", download_test::reply(200, cells_page(Cells(300000, "x"))));  // 3 MB
    req.page_limit_bytes = 1 << 20;
    const auto r = req.request_page(server.url("/big.htm"));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("超過 1 MB 的上限"), std::string::npos) << failures[0];
    EXPECT_TRUE(req.cells().empty());

    req.file_limit_bytes = 1 << 20;
    std::string bytes;
    const auto f = req.fetch_file(server.url("/big.htm"), bytes);
    EXPECT_FALSE(f.ok);
    EXPECT_NE(f.text.find("超過 1 MB 的上限"), std::string::npos) << f.text;
    EXPECT_TRUE(bytes.empty());
}

TEST_F(PageRequestTest, TheLimitsAreSettings) {
    EXPECT_EQ(data::read_download_settings().page_limit_mb, 32);
    common::RecordWriter w;
    w.text("page_limit_mb").text("2").end_line();
    w.text("file_limit_mb").text("0").end_line();  // out of range: the default stays
    w.save(data::settings_file());
    const auto s = data::read_download_settings();
    EXPECT_EQ(s.page_limit_mb, 2);
    EXPECT_EQ(s.file_limit_mb, 256);
}

}  // namespace
