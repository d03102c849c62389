#pragma once
// Spreadsheet export: sheets of text and number cells written to an .xlsx
// workbook. Rows and columns are numbered as the spreadsheet numbers them:
// row 1 is the first row, column 1 is column A.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Sheet {
public:
    struct Cell {
        int row = 1;
        int col = 1;
        bool is_number = false;
        std::string text;   // UTF-8, when !is_number
        double number = 0;  // when is_number
    };

    explicit Sheet(std::string name = "Sheet1") : name_(std::move(name)) {}

    // A later value for the same cell replaces the earlier one.
    void set_text(int row, int col, std::string text);
    void set_number(int row, int col, double value);
    // Width in characters of the default font, as the spreadsheet counts.
    void set_column_width(int col, double width);
    void set_bold_row(int row);

    const std::string& name() const { return name_; }
    const std::vector<Cell>& cells() const { return cells_; }
    const std::map<int, double>& column_widths() const { return widths_; }
    const std::vector<int>& bold_rows() const { return bold_rows_; }

private:
    void put(Cell cell);

    std::string name_;
    std::vector<Cell> cells_;
    std::map<std::pair<int, int>, size_t> index_;
    std::map<int, double> widths_;
    std::vector<int> bold_rows_;
};

// The row and column of an A1-style address ("B3" -> 3, 2); false when the
// text is not one.
bool parse_cell_address(std::string_view a1, int& row, int& col);

// Writes the sheets, in order, to an .xlsx file. The file appears only when
// the whole workbook was written. On failure returns false and says why in
// error (when given): a bad sheet name (empty, longer than 31 characters,
// holding one of []:*?/\ or used twice), a row or column out of range, or a
// file that cannot be written.
bool write_xlsx(const std::filesystem::path& file, const std::vector<Sheet>& sheets, std::string* error = nullptr);

}  // namespace platform
