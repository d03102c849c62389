// The broker lists over mio.fan: which rows each list takes, in which order,
// the stock head rule, the ratio and cost texts and the colours of the nets.

#include <gtest/gtest.h>

#include "reports/broker/broker_lists.h"
#include "reports/frame/report_rows.h"
#include "support/data_folder.h"

namespace reports::broker {
namespace {

using test::texts;
using Texts = std::vector<std::string>;
constexpr const char* kDay = "B31220";

std::vector<std::string> column(const std::vector<ReportRow>& rows, std::size_t c) {
    std::vector<std::string> out;
    for (const ReportRow& r : rows) out.push_back(r[c].text);
    return out;
}

bool is_head(const ReportCell& c) { return c.fore == colour::white && c.back == colour::red; }

class BrokerListsTest : public ::testing::Test {
protected:
    BrokerListsTest() {
        folder.add_stock("1101", "台泥", 1);
        folder.add_stock("1102", "亞泥", 1);
        folder.add_stock("6488", "環球晶", 2);
        for (auto [n, name] : {std::pair{1, "元大"}, {2, "凱基"}, {3, "富邦"}, {7, "凱基"}, {0, "其他"}})
            folder.insert(db::Database::mio, "mname", {{"m_no", n}, {"m_name", name}});
    }
    void mdiff(const char* code, int m_no, db::Value d1, db::Value d3, db::Value ma10, const char* day = kDay) {
        folder.insert(
            db::Database::mio, "mdiff",
            {{"stk_date", day}, {"stk_no", code}, {"m_no", m_no}, {"diff_1", d1}, {"diff_3", d3}, {"ma10", ma10}});
    }
    BrokerNames names() {
        auto c = folder.open(db::Database::mio);
        return broker_names_of(read_brokers(c));
    }
    test_support::DataFolder folder;
};

TEST_F(BrokerListsTest, MainBrokersByStockAndByBroker) {
    mdiff("1101", 1, 250.0, 300.0, 1000.0);
    mdiff("1101", 3, 0.0, -36.0, 200.0);       // one-day net 0: only the three-day cells
    mdiff("1101", 9, -5.0, db::Value(), 0.0);  // unnamed broker, no average: no ratios
    mdiff("1102", 1, 10.0, 10.0, 1000.0);
    mdiff("6488", 2, 5.0, 5.0, 10.0);           // OTC
    mdiff("1102", 2, 1.0, 1.0, 1.0, "B31219");  // another day
    auto c = folder.open(db::Database::mio);
    const BrokerNames n = names();

    const auto listed = main_broker_rows(c, kDay, 1, MainOrder::by_stock, n);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(texts(listed[0]), (Texts{"1101 台泥", "元大", "250", "25%", "300", "30%", "1000"}));
    EXPECT_EQ(texts(listed[1]), (Texts{"1101 台泥", "富邦", "", "", "-36", "-18%", "200"}));
    EXPECT_EQ(texts(listed[2]), (Texts{"1101 台泥", "", "-5", "", "", "", "0"}));
    EXPECT_EQ(listed[3][0].text, "1102 亞泥");
    // Head rows where the stock changes; the other stock cells red on white.
    EXPECT_TRUE(is_head(listed[0][0]));
    EXPECT_EQ(listed[1][0].fore, colour::red);
    EXPECT_EQ(listed[1][0].back, colour::white);
    EXPECT_FALSE(is_head(listed[2][0]));
    EXPECT_TRUE(is_head(listed[3][0]));
    // Nets and ratios red above 0, green below; the average black, the broker dark red.
    EXPECT_EQ(listed[0][3].fore, colour::red);
    EXPECT_EQ(listed[1][5].fore, colour::green);
    EXPECT_EQ(listed[2][2].fore, colour::green);
    EXPECT_EQ(listed[0][6].fore, colour::black);
    EXPECT_EQ(listed[0][1].fore, colour::dark_red);

    const auto otc = main_broker_rows(c, kDay, 2, MainOrder::by_stock, n);
    EXPECT_EQ(column(otc, 0), (Texts{"6488 環球晶"}));

    // By broker: 1101/元大, 1102/元大, 1101/富邦, 1101/(9); a stock repeated
    // across two brokers is marked again.
    const auto by_broker = main_broker_rows(c, kDay, 1, MainOrder::by_broker, n);
    EXPECT_EQ(column(by_broker, 1), (Texts{"元大", "元大", "富邦", ""}));
    EXPECT_TRUE(is_head(by_broker[1][0]));
    EXPECT_TRUE(is_head(by_broker[2][0]));
    EXPECT_FALSE(is_head(by_broker[3][0]));  // 1101 after 1101
    EXPECT_TRUE(main_broker_rows(c, "B31218", 1, MainOrder::by_stock, n).empty());
}

TEST_F(BrokerListsTest, RatiosTitlesAndBrokerNumbers) {
    EXPECT_EQ(net_ratio_text(250, 1000), "25%");
    EXPECT_EQ(net_ratio_text(-36, 200), "-18%");
    EXPECT_EQ(net_ratio_text(5, 1000), "1%");  // halves away from zero
    EXPECT_EQ(net_ratio_text(-5, 1000), "-1%");
    EXPECT_EQ(title_date("941227"), "94/12/27");
    EXPECT_EQ(title_date("A30304"), "103/03/04");
    EXPECT_EQ(title_date(""), "//");
    const BrokerNames n = names();
    EXPECT_EQ(broker_number(n, "凱基"), 2);  // 2 and 7 share the name: the lower
    EXPECT_EQ(broker_number(n, "其他"), 0);  // number 0 cannot be queried
    EXPECT_EQ(broker_number(n, " "), 0);
    EXPECT_EQ(broker_number(n, "元"), 0);  // exact names only
}

TEST_F(BrokerListsTest, BrokerDayBuyAndSellLists) {
    auto c = folder.open(db::Database::mio);
    db::create_code_table(c, db::CodeTable::broker_day, "sn2");
    for (auto [code, buy, sale] :
         {std::tuple{"1101", 100.0, 100.0}, {"1102", 300.0, 50.0}, {"6488", 0.0, 80.0}, {"2330", 20.0, 500.0}}) {
        folder.insert(db::Database::mio, "sn2",
                      {{"stk_date", kDay}, {"stk_no", code}, {"m_buy", buy}, {"m_sale", sale}, {"m_diff", buy - sale}});
    }
    folder.insert(db::Database::mio, "sn2",
                  {{"stk_date", "B31219"}, {"stk_no", "1101"}, {"m_buy", 1.0}, {"m_sale", 0.0}, {"m_diff", 1.0}});

    const auto buy = broker_day_rows(c, 2, kDay, true, true);
    EXPECT_EQ(column(buy, 0), (Texts{"1102 亞泥", "1101 台泥"}));
    EXPECT_EQ(texts(buy[1]), (Texts{"1101 台泥", "100", "100", "0"}));  // equal: the buy list, a red 0
    EXPECT_EQ(buy[1][3].fore, colour::red);
    EXPECT_EQ(buy[0][0].fore, colour::dark_red);
    const auto sell = broker_day_rows(c, 2, kDay, false, true);
    EXPECT_EQ(column(sell, 0), (Texts{"2330 ", "6488 環球晶"}));  // largest sale first; no name
    EXPECT_EQ(sell[0][3].text, "-480");
    EXPECT_EQ(sell[0][3].fore, colour::green);
    EXPECT_EQ(column(broker_day_rows(c, 2, kDay, false, false), 0), (Texts{"2330 ", "6488 環球晶"}));
    EXPECT_EQ(column(broker_day_rows(c, 2, kDay, true, false), 0), (Texts{"1101 台泥", "1102 亞泥"}));
    EXPECT_TRUE(broker_day_rows(c, 3, kDay, true, true).empty());  // no day table
    EXPECT_EQ(read_dates(c, "sn2"), (Texts{kDay, "B31219"}));
    EXPECT_TRUE(read_dates(c, "sn3").empty());
}

TEST_F(BrokerListsTest, TenDayListOrdersAndCells) {
    auto add = [this](const char* code, int m_no, double cost, db::Value buy_rate, db::Value gain) {
        folder.insert(db::Database::mio, "mio10buy",
                      {{"stk_date", kDay},
                       {"stk_no", code},
                       {"m_no", m_no},
                       {"k_buy", 1200.0},
                       {"avg_buy", cost},
                       {"ma10", 800.0},
                       {"stk_c", 46.2},
                       {"buy_rate", buy_rate},
                       {"gain_rate", gain}});
    };
    add("1101", 1, 45.5, 12.5, 0.0);
    add("1101", 3, 0.5, 30.0, -8.25);
    add("6488", 2, 300.0, 5.0, 3.0);
    auto c = folder.open(db::Database::mio);
    const BrokerNames n = names();

    const auto by_stock = ten_day_rows(c, kDay, TenDayOrder::by_stock, n);
    EXPECT_EQ(texts(by_stock[0]), (Texts{"1101 台泥", "元大", "1200", "45.50", "800", "46.2", "12.5%", "0%"}));
    EXPECT_EQ(by_stock[1][3].text, "0.50");
    EXPECT_EQ(by_stock[0][7].fore, colour::red);  // a gain of 0 is red
    EXPECT_EQ(by_stock[1][7].fore, colour::green);
    EXPECT_EQ(by_stock[0][4].fore, colour::blue);
    EXPECT_TRUE(is_head(by_stock[0][0]));
    EXPECT_FALSE(is_head(by_stock[1][0]));

    const auto by_gain = ten_day_rows(c, kDay, TenDayOrder::by_gain_rate, n);
    EXPECT_EQ(column(by_gain, 7), (Texts{"-8.25%", "0%", "3%"}));
    EXPECT_TRUE(is_head(by_gain[1][0]));  // the same stock again, still marked
    const auto by_rate = ten_day_rows(c, kDay, TenDayOrder::by_buy_rate, n);
    EXPECT_EQ(column(by_rate, 6), (Texts{"30%", "12.5%", "5%"}));
    EXPECT_TRUE(is_head(by_rate[1][0]));
    EXPECT_EQ(column(ten_day_rows(c, kDay, TenDayOrder::by_broker, n), 1), (Texts{"元大", "凱基", "富邦"}));
}

}  // namespace
}  // namespace reports::broker
