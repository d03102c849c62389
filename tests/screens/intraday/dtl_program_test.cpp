// The intraday programs dtl_3 and dtl_4 of this build, started through the
// mailbox as the stock intraday viewer starts them, against a site folder of
// the data folder, a local web site, and a sample data folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/records.h"
#include "data/db/folders.h"
#include "sample_data/builder.h"
#include "sample_data/intraday_site.h"
#include "screens/intraday/fetch/trade_fetch.h"
#include "screens/intraday/fetch/trade_page.h"
#include "screens/intraday/intraday_mailbox.h"
#include "screens/intraday/tick_day.h"
#include "screens/intraday/trade_page_fixture.h"
#include "support/data_folder.h"
#include "support/http_server.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

namespace {

using namespace screens::intraday;
using namespace std::chrono_literals;
using intraday_test::page_of_2330;

// The viewer's wait in real time, the test clock kept in step with it.
class RealTimeHost : public MailboxHost {
public:
    explicit RealTimeHost(test_support::FakeClock& clock) : clock_(clock) {}
    void pause(std::chrono::milliseconds ms) override {
        std::this_thread::sleep_for(ms);
        clock_.advance(static_cast<double>(ms.count()) / 1000.0);
    }
    bool cancel_requested() override { return false; }
    bool confirm(const std::string&) override { return false; }

private:
    test_support::FakeClock& clock_;
};

const PollTiming kTiming{50ms, 60s};

test_support::HttpReply reply(int status, std::string body) {
    test_support::HttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

void install_programs(const std::filesystem::path& data_dir) {
    sample::install_intraday_programs(data_dir, TOVEK_INTRADAY_PROGRAMS, [](const std::string&) {});
}

class DtlProgramTest : public ::testing::Test {
protected:
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    RealTimeHost host{platform.clock};

    void SetUp() override {
        install_programs(folder.data());
        folder.create_code_table(db::CodeTable::tick, "2330");
        // An older day, and rows of the day that the fetch replaces.
        folder.exec(db::Database::detail,
                    "insert into \"2330\" (stk_date, stk_time, ok_price, qty, bs, con_buy, con_sale) values "
                    "('A41216','100000',90,1,1,90,90), ('A41217','090000',1,1,1,1,1)");
    }
    void set_sources(const std::string& line1, const std::string& line2) {
        common::RecordWriter w;
        w.text_line(line1).text_line(line2);
        w.save(folder.file(kTradeSourcesFile).string());
    }
    void write_site_page(const std::string& site, const std::string& name, const std::string& text) {
        folder.write_file(site + "\\" + name, text);
    }
    std::string stored_day(const std::string& date) {
        std::string out;
        for (const Trade& t : read_trades("2330", date))
            out += t.stk_time + " " + t.price_text + " " + t.qty_text + " " + std::to_string(t.bs) + " " + t.buy_text +
                   " " + t.sale_text + ";";
        return out;
    }
    std::string row_ans() {
        auto c = folder.open(db::Database::temp);
        return c.scalar("select ans from ans where prg = 'P01' order by rowid limit 1")->as_text();
    }
};

TEST_F(DtlProgramTest, EachSiteFetchesTheDayFromItsSourceAndAnswersAfterStoringIt) {
    // Site 1 reads a folder of the data folder (dtl.inf line 1); site 2 has
    // no line of its own and reads the download's address of site 2.
    test_support::HttpServer server;
    server.route("/tovek/dtl_2330.htm", reply(200, trade_page_text(page_of_2330())));
    set_sources("site", "");
    folder.insert(db::Database::comb, "url", {{"site_no", "site2"}, {"url", server.url("/tovek/")}});
    write_site_page("site", "dtl_2330.htm", trade_page_text(page_of_2330()));

    const std::string day = "090030 100 10 1 99.5 100;100000 110 600 1 109.5 110;133000 104 824 -1 104 104.5;";
    for (int site : {1, 2}) {
        const RequestResult r = request_trades("2330", site, host, kTiming);
        ASSERT_EQ(r.end, RequestEnd::answered) << site << ": " << r.message;
        EXPECT_EQ(r.answer.trade_date, "A41217");
        EXPECT_FLOAT_EQ(r.answer.low, 99.5f);
        EXPECT_FLOAT_EQ(r.answer.close, 104);
        EXPECT_FLOAT_EQ(r.answer.change, 4);
        EXPECT_EQ(r.answer.volume, 1434);
        EXPECT_FLOAT_EQ(r.answer.ref_price, 100);
        EXPECT_EQ(stored_day("A41217"), day) << site << ": the day's rows are the page's";
        EXPECT_EQ(stored_day("A41216"), "100000 90 1 1 90 90;") << "another day stays";
    }
    EXPECT_EQ(server.hits("/tovek/dtl_2330.htm"), 1);
}

TEST_F(DtlProgramTest, WhatCannotBeFetchedOrReadIsAnsweredEAndStoresNothing) {
    test_support::HttpServer server;
    TradePage other = page_of_2330();
    other.code = "1101";
    TradePage bad = page_of_2330();
    bad.trades[1].price = "11O";
    std::string cut = trade_page_text(page_of_2330());
    cut.resize(cut.size() / 2);
    server.route("/bad/dtl_2330.htm", reply(200, trade_page_text(bad)));
    server.route("/cut/dtl_2330.htm", reply(200, cut));
    server.route("/busy/dtl_2330.htm", reply(503, "busy"));
    write_site_page("other", "dtl_2330.htm", trade_page_text(other));
    const std::string sources[] = {
        server.url("/bad/"), server.url("/cut/"), server.url("/busy/"), server.url("/none/"), "other", "missing", "",
    };
    const std::string before = stored_day("A41217");
    for (const std::string& source : sources) {
        set_sources(source, "");
        const RequestResult r = request_trades("2330", 1, host, kTiming);
        EXPECT_EQ(r.end, RequestEnd::failed) << source;
        EXPECT_EQ(r.message, kTransferError) << source;
        EXPECT_EQ(stored_day("A41217"), before) << source;
    }
}

TEST_F(DtlProgramTest, ASlowSiteEndsTheViewersWaitAndItsLateAnswerIsNotTaken) {
    test_support::HttpServer server;
    test_support::HttpReply slow = reply(200, trade_page_text(page_of_2330()));
    slow.delay = 3s;
    server.route("/tovek/dtl_2330.htm", slow);
    set_sources(server.url("/tovek/"), "");
    const RequestResult r = request_trades("2330", 1, host, {50ms, 1s});
    EXPECT_EQ(r.end, RequestEnd::timed_out);
    EXPECT_EQ(r.message, kTransferTimeout);
    // The program goes on and answers the request the viewer gave up.
    for (int i = 0; i < 400 && row_ans() == "N"; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(row_ans(), "Y");

    server.route("/tovek/dtl_2330.htm", reply(503, "busy"));
    EXPECT_EQ(request_trades("2330", 1, host, kTiming).end, RequestEnd::failed) << "the old Y is not taken";
}

TEST(DtlProgramSample, ASampleFolderAnswersTheQueryOfAShareWithTheTradesItHolds) {
    test_support::ScopedPlatform platform;
    test_support::TempDir dir;
    sample::Options o;
    o.stocks = 3;
    o.days = 30;
    o.tick_days = 1;
    o.intraday_programs = TOVEK_INTRADAY_PROGRAMS;
    const auto built = sample::build_data_folder(dir.path(), o);
    const db::DataFolders saved = db::folders();
    db::folders().set_root("C:\\", dir.path());

    const std::string key = [] {
        auto c = db::open_db(db::Database::user);
        return c.scalar("select max(stk_date) from \"2330\"")->as_text();
    }();
    const std::vector<Trade> held = read_trades("2330", key);
    ASSERT_FALSE(held.empty());

    RealTimeHost host(platform.clock);
    const RequestResult r = request_trades("2330", 1, host, kTiming);
    ASSERT_EQ(r.end, RequestEnd::answered) << r.message;
    EXPECT_EQ(r.answer.trade_date, key);
    auto c = db::open_db(db::Database::user);
    auto bar = c.query("select stk_c, stk_qty from \"2330\" where stk_date = ?", {key});
    ASSERT_TRUE(bar.next());
    EXPECT_FLOAT_EQ(r.answer.close, static_cast<float>(bar.real("stk_c")));
    EXPECT_EQ(r.answer.volume, static_cast<std::int32_t>(bar.real("stk_qty")));
    bar.close();
    const std::vector<Trade> fetched = read_trades("2330", key);
    ASSERT_EQ(fetched.size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(fetched[i].stk_time, held[i].stk_time);
        EXPECT_FLOAT_EQ(fetched[i].ok_price, held[i].ok_price);
        EXPECT_EQ(fetched[i].qty, held[i].qty);
        EXPECT_EQ(fetched[i].bs, held[i].bs);
    }
    db::folders() = saved;
}

}  // namespace
