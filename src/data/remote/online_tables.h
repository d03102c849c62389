#pragma once
// The tables of the shared catalogue "online" and the statements the program
// sends to them. Every statement text is fixed here (values are bound), and
// each runs unchanged on SQL Server and on PostgreSQL with a schema "dbo".
//
//   dbo.stock     date_no, data: one row per market and five-minute slot,
//                 written by the quote service; read here.
//   dbo.dayclass  stk_date, stk_name, stk_rate, up1, evn, dw1, up2, dw2: the
//                 day's sector ranking, written by the server side; read here.
//   dbo.ai        stk_date, stk_no, trd, in_prc, out_prc, ps, closed: the daily
//   dbo.ai2       and weekly AI picks; read and written here.
//
// Text read back is trimmed of the blanks a padded column adds.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/remote/odbc_connection.h"

namespace remote {

// The row key of dbo.stock: the day as "mmdd", "sd" for the listed market or
// "td" for the OTC market, and the slot number (1..54) as two digits:
// slot_key("0627", Market::listed, 1) is "0627sd01".
enum class Market { listed, otc };
std::string slot_key(std::string_view mmdd, Market market, int slot);

inline constexpr std::string_view slot_select = "select date_no , data from dbo.stock where date_no = ?";
inline constexpr std::string_view dayclass_select = "select * from dbo.dayclass order by stk_date desc , stk_rate desc";

// The `data` of the slot row with the key; nothing when the row is not there
// (yet).
Result<std::optional<std::string>> read_slot_data(Connection& c, const std::string& key);

// One record of a slot row's data: seven numbers, each followed by "/":
// open x 100, (high - open) x 100, (open - low) x 100, (close - low) x 100,
// the slot's volume, and the units of the latest trade and of the one
// before. Prices are decoded in single precision, each step stored as a
// float: 5000/50/20/30 gives 50.00, 50.50, 49.80, 50.10.
struct SlotRecord {
    float open = 0, high = 0, low = 0, close = 0;
    float volume = 0;
    float unit_last = 0, unit_before = 0;
};

// Calls fn(n, record) for every record of the data in order, n counting
// from 1; the record is nothing when one of its seven values is not a
// number. A text without its final "/" gives the same records; values after
// the last whole record are dropped.
void for_each_slot_record(std::string_view data,
                          const std::function<void(int n, const std::optional<SlotRecord>& record)>& fn);

struct SectorRow {
    std::string stk_date;  // date key, six characters
    std::string stk_name;
    float stk_rate = 0;
    std::int16_t up1 = 0, evn = 0, dw1 = 0, up2 = 0, dw2 = 0;
};

// Every row of dbo.dayclass, newest date first and, within a date, the
// highest rate first. A value that does not fit its type is a bad answer.
Result<std::vector<SectorRow>> read_dayclass(Connection& c);

enum class PickTable {
    daily,   // dbo.ai
    weekly,  // dbo.ai2
};

struct PickRow {
    std::string stk_date;  // Gregorian "yyyymmdd"
    std::string stk_no;    // four characters
    std::int16_t trd = 0;  // 1 long, -1 short
    float in_prc = 0;
    float out_prc = 0;
    std::string ps;
    std::string closed;  // "N" while open
};

// The statement texts of the pick tables. The open-pick read of a side (1 or
// -1) is fixed text; with a date it adds "and stk_date = ?". The upsert's
// update binds stk_date, stk_no, trd, in_prc, out_prc, then the key's
// stk_date and stk_no; its insert binds the first five. The look-up gives
// the closed mark of the row of a date and code.
std::string open_picks_select(PickTable t, int side, bool with_date);
std::string pick_update(PickTable t);
std::string pick_insert(PickTable t);
std::string pick_lookup(PickTable t);

// The open picks of a side, newest date first, then by side and code; only
// those of `date` when one is given.
Result<std::vector<PickRow>> read_open_picks(Connection& c, PickTable t, int side,
                                             const std::optional<std::string>& date = std::nullopt);

// How a store ended.
enum class PickStored {
    added,     // no row of the pick's date and code: one was added
    replaced,  // the open row of the pick's date and code was overwritten
    kept,      // that row is closed: it was left as it is and nothing written
};

// Stores a pick: the row of the pick's date and code gets every column of the
// pick (ps empty and closed "N" whatever the pick holds); when there is no
// such row one is added. A closed row keeps its close and remark, and the
// pick is not written. One transaction; nothing changes on a failure. When
// another workstation adds the same date and code meanwhile (the tables are
// keyed on both), the store is tried once more and then overwrites that row.
Result<PickStored> store_pick(Connection& c, PickTable t, const PickRow& pick);

// Creates schema dbo and the four tables, where missing, on a PostgreSQL
// server standing in for the shared one (the tests' server and the sample
// remote data tool): the columns above, padded char(n) for the dates, the
// pick code and the closed mark, as such servers often have them; the pick
// tables keyed on (stk_date, stk_no). The production server is set up by
// others and never created from here.
Status create_stand_in_tables(Connection& c);

}  // namespace remote
