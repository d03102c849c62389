#pragma once
// The eight daily system selection lists of comb.fan's bali for one trading
// date: the long and short picks of selection systems 1 to 3 (each in its
// daily or weekly variant), the key short signals and the weak-short-turned-
// long signals. A list line is the stored stk_no, a trend mark ("^" rising,
// "v" falling, else a blank), in the short lists a "*" for a stock of
// tw50.sel, and the stock's name. No Qt: F_signal shows what this loads.
//
// A price/volume filter reads each candidate's own day table in user.fan
// (the table named by its code; a code that is no stock code, or a stock
// without a row for the date, leaves the stock out). Values enter every
// statement as parameters.

#include <array>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace screens::system_lists {

inline constexpr int kSysLists = 8;
inline constexpr std::size_t kListLines = 1000;     // lines a list holds
inline constexpr std::size_t kListExport = 800;     // stocks a list exports
inline constexpr std::size_t kMergedExport = 2000;  // entries a merged export may fill

struct SysListDef {
    const char* day_column;   // the condition's column (the daily variant)
    const char* week_column;  // the weekly variant; nullptr for a list without one
    const char* value;        // the column's value of the list ("1", "-1", "P", "Y")
    bool long_side;
    int group;  // 0..2: the day/week pair of selection system 1..3; -1 none
};
// Lists 1..8 (element k - 1).
extern const std::array<SysListDef, kSysLists> kSysListDefs;

struct SysLine {
    std::string code;  // stk_no as stored in bali
    std::string name;  // stk_name, empty without a stkname row
    std::string text;  // the line the list box shows
};

struct SysListFilter {
    bool on = false;
    float prc0 = 0, prc1 = 9999;  // close bounds, both inclusive
    float qty = 0;                // lowest volume in lots
    bool trend = false;           // long lists only "U", short lists only "D"
};

struct SysListRequest {
    std::string key;                              // the list date as a date_key
    std::array<bool, 3> daily{true, true, true};  // per group: daily variant, else weekly
    SysListFilter filter;
    std::vector<std::string> tw50_codes;  // first four characters of tw50.sel's lines
};

// The lines of list `list` (1..8), at most kListLines, ordered by stk_no.
// Throws db::Error.
std::vector<SysLine> load_sys_list(db::Connection& comb, db::Connection& user, int list, const SysListRequest& r);

// The first four characters of each of the first 50 lines of a tw50.sel
// text (one quoted "code name" a line); empty lines are skipped.
std::vector<std::string> read_tw50_codes(const std::string& file_text);

// The stk_list entry of a line: code (its first four characters), one blank,
// the first four characters of the name.
std::string export_entry(const SysLine& line);
// The chart hand-off text of a line: code, two blanks, the first four
// characters of the name.
std::string chart_entry(const SysLine& line);

// The union of three lists in export form: the first list whole, then each
// line of the others whose code is not yet there; sorted by code (the first
// entry of a code kept), at most kMergedExport entries.
std::vector<std::string> merged_entries(const std::vector<SysLine>& a, const std::vector<SysLine>& b,
                                        const std::vector<SysLine>& c);

}  // namespace screens::system_lists
