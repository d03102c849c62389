#pragma once
// What every AI pick window shares over the pick tables dbo.ai (daily) and
// dbo.ai2 (weekly) of the remote catalogue: the date conversion, the text
// line of an open pick, the stock names of user.fan, the connection to the
// picks server and the export of a list into the shared stock list.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/connection.h"
#include "data/remote/online_tables.h"
#include "ui/controls.h"

namespace screens::ai {

// A ROC screen date ("1130304", "991231") as the tables' Gregorian
// "yyyymmdd" ("20240304", "20101231"): every digit before the last four is
// the ROC year. Nothing for text that is not such a date.
std::optional<std::string> roc_to_ymd(std::string_view roc);
// A ROC date number (1130304) the same way.
std::optional<std::string> roc_to_ymd(int roc_number);

// A price as the lists show it: its plain text after as many blanks as make
// six characters (a longer text is neither padded nor cut).
std::string pad_price(float price);

// One open pick as a list shows it: date, code, name, entry and stop (padded
// to six), then the remark.
std::string pick_line(const remote::PickRow& row, const std::string& name);

// The names of stkname of user.fan by code, each looked up once while the
// object lives; a code stkname does not know has an empty name. Throws
// db::Error when user.fan cannot be read.
class StockNames {
public:
    StockNames();
    const std::string& name_of(const std::string& code);

private:
    db::Connection user_;
    std::map<std::string, std::string> names_;
};

// Opens the picks server of the data folder's settings.
remote::Result<remote::Connection> open_picks_server();

// The message for a failure of the picks server.
std::string server_problem(const remote::Failure& f);

// Exports stocks ("code name" each) into stk_list entries 1.., at most
// `limit` of them; entry 0 becomes a copy of entry 1 and the entries after
// the last written one up to 1400 are emptied. With no stocks it shows
// "無任何股票!!" and changes nothing; else it confirms with "匯出完成!".
void export_stocks(const std::vector<std::string>& stocks, std::size_t limit);
// The same without messages: entries 1.. take the stocks (at most the
// list's 2000), entry 0 a copy of entry 1 (empty with no stocks), and the
// entries after them up to 1400 are emptied.
void fill_stk_list(const std::vector<std::string>& stocks);

// The date picker for a date button: a picked day becomes its caption.
void pick_date_for(ui::CommandButton& button);

// Brings the chart window to the front with the keyboard, when it is open.
void activate_chart();
// Hands a stock ("code  name") to the chart window: stk_list entry 0,
// pan_command "rep_dbclick", then the chart window is activated.
void hand_to_chart(const std::string& stock);

}  // namespace screens::ai
