// The transfer control's handler over a local page server: the cells of an
// answer in new1.txt, the 10,000-cell cap, and the message of a failure.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <filesystem>
#include <string>
#include <vector>

#include "chart/online/new_quotes.h"
#include "common/cp950.h"
#include "data/download/page_cells.h"
#include "support/http_server.h"
#include "ui/dialogs.h"

namespace {

class NewQuotes : public ChartWindowTest {
protected:
    NewQuotes() { add_two_stocks(); }

    // Fetches `path` of the page server through Inet1's handler with rt_busy
    // set, as a caller would.
    void transfer(const std::string& url) {
        open();
        s.feed.rt_busy = -1;
        auto req = platform::http().start_get(url, std::chrono::milliseconds{5000});
        req->on_state_changed([&](platform::HttpState st) { chart::Inet1_StateChanged(s.feed, *req, st); });
        ASSERT_TRUE(req->wait(std::chrono::milliseconds{10000}));
    }

    std::vector<std::string> new1() const { return data::read_cell_file(folder.root() / "new1.txt"); }
    bool has_new() const { return std::filesystem::exists(folder.root() / "new.txt"); }

    test_support::HttpServer pages;
    chart::ChartState& s = chart::chart_state();
};

TEST_F(NewQuotes, TheAnswersCellsGoToNew1OneALine) {
    test_support::HttpReply page;
    page.body = common::utf8_to_cp950(
        "<table><tr><td> 2330 </td><TD>台積電</TD><td>5\r\n83</td><th>no</th><td><b>1,234</b></TD></tr></table>");
    pages.route("/q.htm", page);
    transfer(pages.url("/q.htm"));
    // Trimmed, both cases, line breaks dropped, inner tags dropped; the text
    // after the last cell gives one more, empty, cell.
    EXPECT_EQ(new1(), (std::vector<std::string>{"2330", "台積電", "583", "1,234", ""}));
    EXPECT_FALSE(has_new());
    EXPECT_EQ(s.feed.rt_busy, 0);
    EXPECT_TRUE(ui::test::messages().empty());
}

TEST_F(NewQuotes, AtMostTenThousandCellsAreKept) {
    test_support::HttpReply page;
    for (int i = 0; i < 10050; ++i) page.body += "<td>" + std::to_string(i) + "</td>";
    pages.route("/big.htm", page);
    transfer(pages.url("/big.htm"));
    const auto cells = new1();
    ASSERT_EQ(cells.size(), data::download_cell_limit);
    EXPECT_EQ(cells.back(), "9999");
    EXPECT_FALSE(has_new());
}

TEST_F(NewQuotes, AFailureShowsItsCodeAndTextAndWritesNothing) {
    ui::test::answer_next_message(ui::Button::ok);
    transfer(pages.url("/missing.htm"));
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "Error: 404: 找不到網頁");
    EXPECT_EQ(ui::test::messages()[0].icon, ui::Icon::critical);
    EXPECT_EQ(s.feed.rt_busy, 0);
    EXPECT_FALSE(has_new());
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "new1.txt"));

    // No answer at all: the transfer's own error.
    int dead_port = 0;
    {
        test_support::HttpServer gone;
        dead_port = gone.port();
    }
    ui::test::answer_next_message(ui::Button::ok);
    transfer("http://127.0.0.1:" + std::to_string(dead_port) + "/q.htm");
    ASSERT_EQ(ui::test::messages().size(), 2u);
    EXPECT_EQ(ui::test::messages()[1].text.rfind("Error: ", 0), 0u);
    EXPECT_EQ(s.feed.rt_busy, 0);
}

}  // namespace
