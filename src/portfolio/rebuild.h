#pragma once
// The rebuild of the trade book: every open quantity and close-out link is
// worked out again from the trades alone, as if the trades had been entered
// oldest trd_date first. No Qt here.
//
// Safety of the user's book:
//   - before anything is changed, the four book tables are copied into a new
//     file of their own, named by the date and time of the rebuild;
//   - the backup tables re_cucl / re_cucl_1 are refilled in one transaction,
//     so they hold either the old copy or the whole book, never a part;
//   - the replay (emptying trade_detail and trade1 and entering every saved
//     trade again) is a second transaction: a refused trade or a database
//     error rolls it back and leaves the book exactly as it was.
// Prices, quantities and rates are copied as stored; a saved code need not
// be in stkname.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/db/connection.h"
#include "portfolio/trade_ledger.h"

namespace portfolio {

// The running number of each trade date during a replay: 1 for a date not
// seen before, then one more at every call for that date.
class DateCounter {
public:
    int next(std::string_view key);

private:
    std::map<std::string, int, std::less<>> counts_;
};

// Copies trade_detail, trade1, re_cucl and re_cucl_1 into a new database
// file. The copy is written under a save's temporary name beside the file
// (common::kSaveTempMark) and renamed to it once complete, so the file is
// never there without its four tables. Throws db::Error when the file exists
// already or cannot be written (then no file is left under its name);
// common::FileError when the folder cannot be flushed after the rename.
void save_book_copy(db::Connection& c, const std::filesystem::path& file);

// The name of the dated copy of a rebuild at a time: "trade_book_20180625_093015.bak".
std::string book_copy_name(int year, int month, int day, int hour, int minute, int second);

// A saved trade the replay could not enter again.
struct Refusal {
    Dispatch end = Dispatch::no_rule;
    std::string trd_date;  // as saved
    int seq = 0;           // as saved
};

// The message of a refusal: the saved trade's screen date, a blank, "#", its
// saved seq and the reason ("1070625 #3扣帳無庫存數量!!").
std::string refusal_text(const Refusal& r);

// Saves the book into re_cucl / re_cucl_1 and replays it. Returns nothing
// when the book was rebuilt, the refused trade when a saved trade could not
// be entered again (the book is then as before). Throws db::Error on a
// database failure, also with the book as before. The backups hold the book
// as it was before this rebuild in every case once the first step is done.
std::optional<Refusal> rebuild_trades(db::Connection& c);

}  // namespace portfolio
