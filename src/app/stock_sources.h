#pragma once
// The stock sources of the pickers, without windows: the user's concept
// groups (table concept of user.fan), the sector classes (class_def) and the
// rule that turns a class into stocks, the stock-list files of the data
// folder, and the code-or-name lookup find_stk. Every function opens its
// database, reads and closes it again; database failures throw db::Error,
// file failures common::FileError / common::EncodingError.
//
// A stock entry is the stock text "code  name" (common::stock_text).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/databases.h"

namespace app {

// The distinct group names of concept, in the order the query yields them.
std::vector<std::string> concept_groups();

// The members of a group, each left-joined to stkname: "code  name", or
// "code  " for a member stkname does not know.
std::vector<std::string> concept_members(std::string_view cept_name);

// One row per class_def row: cls_no, two blanks, cls_name.
std::vector<std::string> class_rows();

// The codes a special class probes in stkname, in order ("FE": 91 futures
// codes, "FS": "901".."920", "PT": "000".."099"); empty for any other code.
std::vector<std::string> special_class_codes(std::string_view cls_no);

// The stocks of a class, by the class code (the first two characters of a
// class row):
//   "00".."99" (character order): the four-character codes of stkname that
//       begin with the two characters, in table order;
//   "FE", "FS", "PT": the probed codes that stkname has, in probe order;
//   "--": every listed and over-the-counter share (market <> 0) by code;
//   anything else: none.
std::vector<std::string> class_stocks(std::string_view cls_no);

// The entries of a stock-list file of the data folder, unchanged, in order.
// The name must be a plain file name (no path).
std::vector<std::string> list_file_entries(std::string_view file_name);

struct FoundStock {
    std::string stk_no;
    std::string stk_name;
    std::string text() const;  // "code  name"
};

// The first stkname row whose code equals the text or whose name contains
// it (the text's own "%" and "_" match only themselves). An empty text finds
// nothing. The pickers look up in user.fan.
std::optional<FoundStock> find_stk(std::string_view text, db::Database d = db::Database::user);

}  // namespace app
