#pragma once
// The two stock lists of the scan universe: the data server's list pages,
// the cells read from them, the list files stk1000.inf and stk2000.inf of the
// data folder (one quoted code per line, in position order), and the scan
// list that narrows a scan to the stocks of a chosen stock list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "strategy/platform/universe.h"

namespace strategy::platform {

inline constexpr std::size_t kMaxListCells = 2000;
inline constexpr const char* kSharedListName = "股票暫存區";

enum class ListKind { first = 1, second = 2 };

// The texts of the page's lower-case td cells, in page order, at most 2,000:
// tags inside a cell are dropped, CR and LF too; a "<td" closes the open cell
// and starts the next one, "</td" closes it.
std::vector<std::string> extract_list_cells(std::string_view page);

// The list of one page's cells: every cell that, without surrounding blanks,
// is a code of four digits, in page order. The first list needs a page of at
// least 1,000 cells, the second of at least 2; a shorter page gives nothing
// (the universe and the list file stay as they were). Otherwise the codes
// fill the list's positions (1..1000 or 1001..2000; codes beyond them are
// left out), universe_count becomes the last position filled and the list
// file is replaced. Throws common::FileError when the file cannot be written.
bool parse_stk_list(const std::vector<std::string>& cells, ListKind kind, Universe& u, const std::string& list_file);

// The codes of a list file (four-digit codes only); nothing when the file is
// missing or cannot be read.
std::optional<std::vector<std::string>> read_list_file(const std::string& path);

// Fills the list's positions from codes and sets universe_count to the last
// position filled.
void fill_list(const std::vector<std::string>& codes, ListKind kind, Universe& u);

// The first four characters of a stock-list entry as a code number; nothing
// when they are no whole number from 0 to 10000.
std::optional<int> entry_code_number(std::string_view entry);

// include_flags from the scan list: every position when `list_name` is
// empty; else the stocks of the shared stock list (kSharedListName, its
// entries given) or of the stock-list file of that name in `data_dir` (a bare
// file name). Entries count up to the first one that does not begin with a
// code. False when the file is missing or unreadable: then every position is
// left out.
bool load_include_list(Universe& u, std::string_view list_name, const std::vector<std::string>& shared_list,
                       const std::string& data_dir);

// The number of positions include_flags leaves in the scan.
int included_count(const Universe& u);
// Why a scan over the scan list `list_name` has no stock: the list is empty
// or none of its codes is in the universe.
std::string empty_scan_list_message(std::string_view list_name);

}  // namespace strategy::platform
