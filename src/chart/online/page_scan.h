#pragma once
// The table-cell scanner of the outside quote pages and of the commentary
// note page. A page is read one character at a time: a cell opens at a tag
// whose first two characters are one of the opening names (case-sensitive,
// "TD" is not "td"), its text is collected with carriage returns and line
// feeds dropped, and it ends at a three-character closing name ("/td").
//
// Tags are read by their first characters only, so a tag of exactly two
// characters ("</a>", "<br>", "<tr>") also swallows the text up to the next
// ">" and the tag ended there: the pages these readers take are laid out so
// that no value sits behind such a tag. When the page ends while a cell is
// sought, one more, empty, cell is stored.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

inline constexpr std::size_t kPageCellLimit = 30000;

struct PageScanRules {
    std::vector<std::string> open_names;   // two characters each
    std::vector<std::string> close_names;  // three characters each
    // Quote pages: an opening tag inside a cell stores the cell and begins
    // the next; cells are trimmed. Note page: an opening tag inside a cell
    // only ends it (the cell it opens is lost), "/" starts a tag as "<"
    // does, and cells keep their blanks.
    bool note_page = false;
};

// The cells of a page (UTF-8 text), cell 1 first at index 0; at most
// kPageCellLimit.
std::vector<std::string> scan_page_cells(std::string_view text, const PageScanRules& rules);

// Reads the work file `name` of the root folder as page text (code page
// 950), deletes it and scans it. Nothing when it is missing or could not be
// read; the file is gone in every case.
std::optional<std::vector<std::string>> scan_root_file_cells(const std::string& name, const PageScanRules& rules);

// Downloads `url` into a work file of the root folder whose name begins
// with `stem` and is used by this call alone, reads it as page text (code
// page 950), deletes it and scans it. Nothing when the page did not come
// (time-out, no success) or could not be read; the work file is gone in
// every case.
std::optional<std::vector<std::string>> fetch_page_cells(const std::string& url, const std::string& stem,
                                                         const PageScanRules& rules);

}  // namespace chart
