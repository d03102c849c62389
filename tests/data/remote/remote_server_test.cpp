// The remote client against a real server: a throw-away PostgreSQL with the
// four tables of the catalogue "online", reached through its ODBC driver.

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <string>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include "data/remote/online_tables.h"
#include "support/pg_server.h"

namespace {

using remote::Fault;

remote::Connection connect(const remote::ServerSettings& s) {
    auto c = remote::Connection::open(s);
    if (!c) throw std::runtime_error(c.failure().message);
    return std::move(c).value();
}

int count_rows(remote::Connection& c, const std::string& sql) {
    auto r = c.query(sql);
    if (!r || !r->next()) return -1;
    return static_cast<int>(r->integer("n"));
}

TEST(RemoteServer, SlotsAndSectorsReadByKeyAndInTheRankingOrder) {
    test_support::PgServer pg;
    for (const char* key : {"0627sd01", "0627sd02", "0627td01"})
        pg.exec("insert into dbo.stock ( date_no , data ) values ( ? , ? )",
                {key, std::string("5000/50/20/30/") + key});
    pg.exec("insert into dbo.dayclass values ( 'B40626' , '水泥' , 3.5 , 1 , 2 , 3 , 4 , 5 )");
    pg.exec("insert into dbo.dayclass values ( 'B40627' , '半導體' , -1.25 , 10 , 2 , 30 , 0 , 1 )");
    pg.exec("insert into dbo.dayclass values ( 'B40627' , '金融' , 2.5 , 12 , 3 , 4 , 1 , 0 )");
    pg.exec("insert into dbo.dayclass values ( 'B40627' , '航運' , 0 , 5 , 5 , 5 , 0 , 0 )");

    auto c = connect(pg.settings());
    auto slot = remote::read_slot_data(c, remote::slot_key("0627", remote::Market::listed, 2));
    ASSERT_TRUE(slot) << slot.failure().message;
    EXPECT_EQ(slot->value_or("none"), "5000/50/20/30/0627sd02");
    auto otc = remote::read_slot_data(c, remote::slot_key("0627", remote::Market::otc, 1));
    ASSERT_TRUE(otc);
    EXPECT_EQ(otc->value_or("none"), "5000/50/20/30/0627td01");
    auto later = remote::read_slot_data(c, remote::slot_key("0627", remote::Market::listed, 3));
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->has_value()) << "a slot not yet published";

    auto sectors = remote::read_dayclass(c);
    ASSERT_TRUE(sectors) << sectors.failure().message;
    std::vector<std::string> names;
    for (const auto& s : *sectors) names.push_back(s.stk_date + " " + s.stk_name);
    EXPECT_EQ(names, (std::vector<std::string>{"B40627 金融", "B40627 航運", "B40627 半導體", "B40626 水泥"}));
    const remote::SectorRow& chips = (*sectors)[2];
    EXPECT_FLOAT_EQ(chips.stk_rate, -1.25f);
    EXPECT_EQ(chips.up1, 10);
    EXPECT_EQ(chips.evn, 2);
    EXPECT_EQ(chips.dw1, 30);
    EXPECT_EQ(chips.up2, 0);
    EXPECT_EQ(chips.dw2, 1);
}

TEST(RemoteServer, AValueThatDoesNotFitItsTypeIsABadAnswer) {
    test_support::PgServer pg;
    pg.exec("alter table dbo.dayclass alter column up1 type integer");
    pg.exec("insert into dbo.dayclass values ( 'B40627' , '金融' , 2.5 , 40000 , 3 , 4 , 1 , 0 )");
    auto c = connect(pg.settings());
    auto sectors = remote::read_dayclass(c);
    ASSERT_FALSE(sectors);
    EXPECT_EQ(sectors.failure().fault, Fault::bad_answer);
    EXPECT_NE(sectors.failure().message.find("up1"), std::string::npos) << sectors.failure().message;
}

TEST(RemoteServer, ANumberStoredAsTextReadsWithADecimalPointInAnyLocale) {
    test_support::PgServer pg;
    pg.exec("alter table dbo.dayclass alter column stk_rate type text");
    pg.exec("insert into dbo.dayclass values ( 'B40627' , '金融' , '-1.25' , 12 , 3 , 4 , 1 , 0 )");
    auto c = connect(pg.settings());
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale here";
    auto sectors = remote::read_dayclass(c);
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_TRUE(sectors) << sectors.failure().message;
    ASSERT_EQ(sectors->size(), 1u);
    EXPECT_FLOAT_EQ((*sectors)[0].stk_rate, -1.25f);
}

TEST(RemoteServer, StoringAPickOverwritesItsOpenRowOfThatDateAndKeepsAClosedOne) {
    test_support::PgServer pg;
    auto c = connect(pg.settings(remote::Server::picks));
    using remote::PickStored;
    const remote::PickRow first{"20250627", "2330", 1, 583.5f, 560.25f, "", "N"};
    auto added = remote::store_pick(c, remote::PickTable::daily, first);
    ASSERT_TRUE(added) << added.failure().message;
    EXPECT_EQ(*added, PickStored::added);

    // Stored again as a short pick: the one open row takes the new values.
    const remote::PickRow again{"20250627", "2330", -1, 590.0f, 601.5f, "ignored", "Y"};
    auto second = remote::store_pick(c, remote::PickTable::daily, again);
    ASSERT_TRUE(second) << second.failure().message;
    EXPECT_EQ(*second, PickStored::replaced);
    EXPECT_EQ(count_rows(c, "select count(*) as n from dbo.ai"), 1);
    auto shorts = remote::read_open_picks(c, remote::PickTable::daily, -1);
    ASSERT_TRUE(shorts) << shorts.failure().message;
    ASSERT_EQ(shorts->size(), 1u);
    const remote::PickRow& row = shorts->front();
    EXPECT_EQ(row.stk_date, "20250627");
    EXPECT_EQ(row.stk_no, "2330") << "the padded code comes back trimmed";
    EXPECT_EQ(row.trd, -1);
    EXPECT_FLOAT_EQ(row.in_prc, 590.0f);
    EXPECT_FLOAT_EQ(row.out_prc, 601.5f);
    EXPECT_EQ(row.ps, "");
    EXPECT_EQ(row.closed, "N");

    // Closed and remarked by someone else: a new store keeps that row.
    pg.exec("update dbo.ai set closed = 'Y' , ps = 'stopped' where stk_no = '2330'");
    auto third = remote::store_pick(c, remote::PickTable::daily, first);
    ASSERT_TRUE(third) << third.failure().message;
    EXPECT_EQ(*third, PickStored::kept);
    EXPECT_EQ(count_rows(c, "select count(*) as n from dbo.ai where closed = 'Y' and ps = 'stopped' and trd = -1"), 1);

    // Another date of the same stock is a row of its own, never the other's.
    ASSERT_TRUE(remote::store_pick(c, remote::PickTable::daily, {"20250630", "2330", 1, 600, 580, "", "N"}));
    EXPECT_EQ(count_rows(c, "select count(*) as n from dbo.ai"), 2);
    auto longs = remote::read_open_picks(c, remote::PickTable::daily, 1);
    ASSERT_TRUE(longs);
    ASSERT_EQ(longs->size(), 1u);
    EXPECT_EQ(longs->front().stk_date, "20250630");
    auto weekly = remote::read_open_picks(c, remote::PickTable::weekly, -1);
    ASSERT_TRUE(weekly);
    EXPECT_TRUE(weekly->empty()) << "the weekly table is its own";
}

TEST(RemoteServer, OpenPicksComeNewestFirstThenByCodeAndByDateWhenOneIsGiven) {
    test_support::PgServer pg;
    auto c = connect(pg.settings(remote::Server::picks));
    const remote::PickRow picks[] = {
        {"20250626", "2330", 1, 580, 570, "", "N"},  {"20250627", "2454", 1, 1200, 1150, "", "N"},
        {"20250627", "1101", 1, 40.5f, 39, "", "N"}, {"20250627", "2603", -1, 200, 210, "", "N"},
        {"20250625", "2330", 1, 575, 565, "", "N"},
    };
    for (const auto& p : picks) ASSERT_TRUE(remote::store_pick(c, remote::PickTable::weekly, p));

    auto all = remote::read_open_picks(c, remote::PickTable::weekly, 1);
    ASSERT_TRUE(all) << all.failure().message;
    std::vector<std::string> order;
    for (const auto& p : *all) order.push_back(p.stk_date + " " + p.stk_no);
    EXPECT_EQ(order, (std::vector<std::string>{"20250627 1101", "20250627 2454", "20250626 2330", "20250625 2330"}));

    auto day = remote::read_open_picks(c, remote::PickTable::weekly, 1, std::string("20250625"));
    ASSERT_TRUE(day);
    ASSERT_EQ(day->size(), 1u);
    EXPECT_FLOAT_EQ(day->front().in_prc, 575.0f);
}

TEST(RemoteServer, AFailedWriteInATransactionLeavesTheTableAsItWas) {
    test_support::PgServer pg;
    auto c = connect(pg.settings(remote::Server::picks));
    ASSERT_TRUE(remote::store_pick(c, remote::PickTable::daily, {"20250626", "2330", 1, 1, 1, "", "N"}));
    ASSERT_TRUE(remote::store_pick(c, remote::PickTable::daily, {"20250627", "2330", 1, 2, 2, "", "N"}));
    // A code longer than its column: the server refuses the insert.
    auto refused = remote::store_pick(c, remote::PickTable::daily, {"20250627", "2330001", -1, 3, 3, "", "N"});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().fault, Fault::bad_answer);

    const remote::Status s = c.transaction([](remote::Connection& t) -> remote::Status {
        if (auto r = t.exec("delete from dbo.ai"); !r) return r.failure();
        return t.exec("insert into dbo.nowhere values ( 1 )").ok() ? remote::done()
                                                                   : remote::Failure{Fault::bad_answer, "no table"};
    });
    EXPECT_FALSE(s);
    auto rows = remote::read_open_picks(c, remote::PickTable::daily, 1);
    ASSERT_TRUE(rows) << rows.failure().message;
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_FLOAT_EQ((*rows)[0].in_prc, 2);
    EXPECT_FLOAT_EQ((*rows)[1].in_prc, 1);
}

// A loopback socket on a port of its own: listening, it accepts connections
// and never answers; closed, the port refuses them.
class SilentPeer {
public:
    SilentPeer(bool listen = true) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || (listen && ::listen(fd_, 8) != 0) ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot listen");
        port_ = ntohs(a.sin_port);
    }
    ~SilentPeer() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(RemoteServer, WrongPortPasswordOrCatalogueAndASilentPeerFailQuicklyWithTheirOwnFault) {
    test_support::PgServer pg;
    SilentPeer silent;
    const SilentPeer closed(false);
    const std::string password = pg.settings().password;
    struct Case {
        const char* name;
        remote::ServerSettings s;
        Fault fault;
    };
    std::vector<Case> cases;
    auto with = [&](auto change) {
        remote::ServerSettings s = pg.settings();
        change(s);
        return s;
    };
    cases.push_back({"wrong port", with([&](auto& s) { s.port = closed.port(); }), Fault::unreachable});
    cases.push_back({"wrong password", with([](auto& s) { s.password = "not-the-password"; }), Fault::login_refused});
    cases.push_back({"wrong login", with([](auto& s) { s.user = "nobody"; }), Fault::login_refused});
    cases.push_back({"no such catalogue", with([](auto& s) { s.catalogue = "offline"; }), Fault::login_refused});
    cases.push_back({"silent peer", with([&](auto& s) {
                         s.port = silent.port();
                         s.timeout_seconds = 1;
                     }),
                     Fault::timed_out});
    cases.push_back({"no driver", with([](auto& s) { s.driver = "/nonexistent/driver.so"; }), Fault::not_configured});
    for (const Case& c : cases) {
        const auto t0 = std::chrono::steady_clock::now();
        auto r = remote::Connection::open(c.s);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.failure().fault, c.fault) << c.name << ": " << r.failure().message;
        EXPECT_LT(seconds, c.s.timeout_seconds + 2.0) << c.name << " waited past its time-out";
        EXPECT_EQ(r.failure().message.find(password), std::string::npos) << c.name;
        EXPECT_EQ(r.failure().message.find(c.s.password), std::string::npos) << c.name;
        const std::string names = c.fault == Fault::not_configured ? c.s.driver : std::to_string(c.s.port);
        EXPECT_NE(r.failure().message.find(names), std::string::npos) << c.name << ": " << r.failure().message;
    }
}

TEST(RemoteServer, AServerStoppedBetweenOperationsGivesAnErrorAndWorksAgainAfterItsRestart) {
    test_support::PgServer pg;
    pg.exec("insert into dbo.stock values ( '0627sd01' , '1/2/3/4/5/6/7/' )");
    auto read = [&]() -> remote::Result<std::optional<std::string>> {
        auto c = remote::Connection::open(pg.settings());
        if (!c) return c.failure();
        return remote::read_slot_data(*c, "0627sd01");
    };
    ASSERT_TRUE(read());

    auto held = connect(pg.settings());
    pg.stop();
    auto away = read();
    ASSERT_FALSE(away);
    EXPECT_EQ(away.failure().fault, Fault::unreachable) << away.failure().message;
    auto broken = remote::read_slot_data(held, "0627sd01");
    ASSERT_FALSE(broken) << "a connection whose server went away";
    EXPECT_EQ(broken.failure().fault, Fault::unreachable) << broken.failure().message;

    pg.start();
    auto back = read();
    ASSERT_TRUE(back) << back.failure().message;
    EXPECT_EQ(back->value_or(""), "1/2/3/4/5/6/7/");
}

}  // namespace
