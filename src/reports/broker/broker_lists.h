#pragma once
// The broker lists over mio.fan: the main brokers' nets of a day by stock
// and broker (F_big_mio), one broker's buys and sells of a day (F_day_mio)
// and the main brokers' ten-day buying (F_mio10buy). Each function reads
// one list's rows and returns its cells, every cell with its colours; the
// windows only show them. No Qt.
//
// Conventions shared by the three lists:
//  - broker numbers run 0 to 200; a row whose number has no name, or lies
//    outside that range, shows an empty broker cell;
//  - a stock shows as "code name" (the name from mio.fan's stkname; the
//    code and the blank without one);
//  - a missing (null) value leaves its cell empty;
//  - stock head rows: the stock cell of a row whose stock text differs from
//    the row above (the first row always) is white on red, any other stock
//    cell red on white.
// Every query binds its values; the one table name built at run time (a
// broker's day table "sn<number>") goes through db::quote_name. Throws
// db::Error.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/frame/report_def.h"

namespace reports::broker {

namespace colour {
constexpr Rgb red = rgb(255, 0, 0);
constexpr Rgb green = rgb(0, 128, 0);
constexpr Rgb dark_red = rgb(128, 0, 0);
constexpr Rgb magenta = rgb(255, 0, 255);
constexpr Rgb purple = rgb(128, 0, 255);
constexpr Rgb navy = rgb(0, 0, 128);
constexpr Rgb blue = rgb(0, 0, 192);
constexpr Rgb white = rgb(255, 255, 255);
constexpr Rgb black = rgb(0, 0, 0);
}  // namespace colour

inline constexpr int kMaxBroker = 200;
// broker_names: the name of each broker number 0 to 200, empty when mname
// has no row for it.
using BrokerNames = std::array<std::string, kMaxBroker + 1>;

struct Broker {
    int m_no = 0;
    std::string name;
};

// The rows of mname in the order the table returns them (numbers outside
// 0..200 left out), and the same as a table by number.
std::vector<Broker> read_brokers(db::Connection& mio);
BrokerNames broker_names_of(const std::vector<Broker>& brokers);

// The distinct stk_date values of a table of mio.fan, newest first; none
// when the table does not exist.
std::vector<std::string> read_dates(db::Connection& mio, std::string_view table);

// The lowest broker number from 1 to 200 whose name equals `text` exactly;
// 0 when none does or `text` is empty after trimming blanks.
int broker_number(const BrokerNames& names, const std::string& text);

// A date as the screen shows it, with slashes: "941227" -> "94/12/27",
// "B31220" -> "113/12/20". A text that is no date_key is split as the
// six-digit form would be.
std::string title_date(std::string_view key);
// A display date (six or seven ROC digits) with slashes: "930705" ->
// "93/07/05", "1131220" -> "113/12/20"; "" -> "//".
std::string slashed_date(std::string_view display);

// A net as a whole percent of a ten-day average volume, halves away from
// zero: 250 of 1,000 -> "25%", -36 of 200 -> "-18%".
std::string net_ratio_text(double net, double ma10);

// ---- the main brokers' nets of a day (F_big_mio)

enum class MainOrder { by_stock, by_broker };
// Seven cells a row: stock, broker, 1日, 比率, 3日, 比率, 10日均量; the rows of
// `date` whose stock belongs to `market` (1 listed, 2 OTC).
std::vector<ReportRow> main_broker_rows(db::Connection& mio, const std::string& date, int market, MainOrder order,
                                        const BrokerNames& names);

// ---- one broker's dealings of a day (F_day_mio)

// Four cells a row: stock, bought, sold, net. The buy list holds the stocks
// with a net of 0 or more, the sell list those below 0; by_net orders the
// buy list from the largest net down and the sell list from the most
// negative up, otherwise both go by stock code. No rows when the broker has
// no day table.
std::vector<ReportRow> broker_day_rows(db::Connection& mio, int m_no, const std::string& date, bool buy_list,
                                       bool by_net);

// ---- the main brokers' ten-day buying (F_mio10buy)

enum class TenDayOrder { by_stock, by_broker, by_buy_rate, by_gain_rate };
// Eight cells a row: stock, broker, 約當買超, 估算成本, 10日均量, 收盤價, 買超比,
// 盈虧比. Every stock cell is a head cell unless the order is by stock.
std::vector<ReportRow> ten_day_rows(db::Connection& mio, const std::string& date, TenDayOrder order,
                                    const BrokerNames& names);

}  // namespace reports::broker
