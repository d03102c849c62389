#pragma once
// Grids copied into a spreadsheet workbook. A window gathers its grids' cell
// texts into sheets (cell texts exactly as shown, colours and widths left
// behind) and export_workbook() writes them as an .xlsx file into the data
// folder's "export" folder, tells the user where, and offers to open it in
// the desktop's spreadsheet program. Every failure is told to the user.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/spreadsheet.h"

namespace ui {
class Grid;
}

namespace reports {

// The texts of a grid's cells, [row][col], every row and column.
using CellTexts = std::vector<std::vector<std::string>>;
CellTexts grid_texts(const ui::Grid& g);

// Puts texts into a sheet: texts[r][c] lands in sheet row first_row + r,
// column first_col + c (1 is column A). Empty texts stay empty cells.
void put_texts(platform::Sheet& sheet, const CellTexts& texts, int first_row, int first_col = 1);

// The folder exports are written to: the data folder's "export".
std::filesystem::path export_folder();

// Writes the sheets to export_folder() / (base_name + "_" + yyyymmdd_hhmmss
// of the platform clock + ".xlsx"). A failure is shown ("錯誤") and gives
// nothing; otherwise the user is asked whether to open the file, and a file
// that cannot be opened is said so. Returns the path written.
std::optional<std::filesystem::path> export_workbook(const std::vector<platform::Sheet>& sheets,
                                                     const std::string& base_name);

}  // namespace reports
