#pragma once
// The flex grid of the reports and lists.
//
// Rows and columns are numbered from 0; the first fixed_rows rows and
// fixed_cols columns are the fixed (header) cells, which do not scroll. Text
// and cell formats are addressed either by (row, col) or, as the original's
// Cell... properties, through the current cell (row(), col()); the current-
// cell setters apply to the whole selected range when fill_style is
// GridFill::repeat. Column widths and row heights are in twips. A cell colour
// of 0 means the grid's default colour (as in the original; use colors::grid_black
// for a near-black cell).
//
// Bulk fills switch redraw off (set_redraw(false)) and on again at the end.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/control.h"

namespace ui {

// Cell alignment, numbered as the settings and the original number them.
enum class CellAlign {
    left_top = 0,
    left_center = 1,
    left_bottom = 2,
    center_top = 3,
    center_center = 4,
    center_bottom = 5,
    right_top = 6,
    right_center = 7,
    right_bottom = 8,
    general = 9  // text left, numbers right
};

// Sort modes of sort(): generic guesses text or number per cell.
enum class GridSort {
    none = 0,
    generic_ascending = 1,
    generic_descending = 2,
    numeric_ascending = 3,
    numeric_descending = 4,
    text_ascending_nocase = 5,
    text_descending_nocase = 6,
    text_ascending = 7,
    text_descending = 8
};

enum class GridFill { single = 0, repeat = 1 };
enum class GridSelection { free = 0, by_row = 1, by_column = 2 };
enum class GridHighlight { never = 0, always = 1, with_focus = 2 };

class Grid : public Control {
public:
    Grid(Container& parent, std::string name, const Rect& r = {});
    ~Grid() override;

    // ---- shape
    int rows() const;
    int cols() const;
    void set_rows(int n);  // keeps the cells that remain
    void set_cols(int n);
    int fixed_rows() const;
    int fixed_cols() const;
    void set_fixed_rows(int n);
    void set_fixed_cols(int n);
    double col_width(int col) const;            // twips
    void set_col_width(int col, double twips);  // col -1: every column
    // Whether `text` in the grid's font shows whole in a cell of column
    // `col`, inside the cell's text margins (false for a column that does
    // not exist).
    bool text_fits(int col, const std::string& text) const;
    // Whether the cell's own text shows whole in the cell's own font (size
    // and bold), inside its text margins (false for a cell that does not
    // exist).
    bool cell_text_fits(int row, int col) const;
    // Sets the grid's font to `family` at the largest size from `largest`
    // points down by half points, not below `smallest`, at which each
    // (column, text) of `widest` fits (text_fits); returns that size.
    double fit_font(const std::string& family, const std::vector<std::pair<int, std::string>>& widest,
                    double largest = 9, double smallest = 7);
    double row_height(int row) const;
    void set_row_height(int row, double twips);  // row -1: every row

    // ---- text
    std::string text_matrix(int row, int col) const;
    void set_text_matrix(int row, int col, const std::string& text);
    std::string text() const;  // the current cell
    void set_text(const std::string& text);
    // Adds a row at index (-1: at the end) with tab-separated cell texts.
    void add_item(const std::string& tab_separated, int index = -1);
    void remove_item(int row);
    // Clears every cell's text and format (the shape stays).
    void clear();
    long row_data(int row) const;
    void set_row_data(int row, long data);

    // ---- cell formats by (row, col)
    Color cell_fore_color(int row, int col) const;
    Color cell_back_color(int row, int col) const;
    bool cell_font_bold(int row, int col) const;
    // Points: the cell's own size, else the grid's font size.
    double cell_font_size(int row, int col) const;
    CellAlign cell_alignment(int row, int col) const;
    void set_cell_fore_color(int row, int col, Color c);
    void set_cell_back_color(int row, int col, Color c);
    void set_cell_font_bold(int row, int col, bool on);
    void set_cell_font_size(int row, int col, double pt);  // 0: the grid's size
    void set_cell_alignment(int row, int col, CellAlign a);
    // ---- cell formats of the current cell (or the selection with repeat)
    Color cell_fore_color() const { return cell_fore_color(row(), col()); }
    Color cell_back_color() const { return cell_back_color(row(), col()); }
    bool cell_font_bold() const { return cell_font_bold(row(), col()); }
    double cell_font_size() const { return cell_font_size(row(), col()); }
    void set_cell_fore_color(Color c);
    void set_cell_back_color(Color c);
    void set_cell_font_bold(bool on);
    void set_cell_font_size(double pt);
    void set_cell_alignment(CellAlign a);
    GridFill fill_style() const;
    void set_fill_style(GridFill f);

    // ---- column alignment
    CellAlign col_alignment(int col) const;
    void set_col_alignment(int col, CellAlign a);  // col -1: every column
    void set_fixed_alignment(int col, CellAlign a);

    // ---- grid colours
    void set_back_color(Color c) override;
    void set_fore_color(Color c) override;
    void set_back_color_fixed(Color c);
    void set_fore_color_fixed(Color c);
    void set_back_color_sel(Color c);
    void set_fore_color_sel(Color c);
    void set_grid_color(Color c);
    void set_grid_lines(bool on);
    void set_highlight(GridHighlight h);
    void set_selection_mode(GridSelection s);

    // ---- current cell, selection, scrolling
    int row() const;
    int col() const;
    void set_row(int r);  // also collapses the selection to the row
    void set_col(int c);
    int row_sel() const;
    int col_sel() const;
    void set_row_sel(int r);
    void set_col_sel(int c);
    int top_row() const;  // first non-fixed row shown
    void set_top_row(int r);
    int left_col() const;
    void set_left_col(int c);
    int mouse_row() const;
    int mouse_col() const;
    // Rows that fit below the fixed rows.
    int visible_rows() const;

    // ---- sorting and clip text
    // Sorts the non-fixed rows by the columns col() to col_sel() (the first
    // one deciding first), as the original's sort by the current columns.
    void sort(GridSort mode);
    // Sorts the non-fixed rows by columns col1 to col2.
    void sort_rows(int col1, int col2, GridSort mode);
    // Text of the selected range: cells separated by tabs, rows by CR.
    std::string clip() const;
    // Fills the selected range from clip text (extra text is ignored).
    void set_clip(const std::string& text);

    bool redraw() const;
    void set_redraw(bool on);

    // Events: on_click (mouse released on a cell), on_dbl_click, the key
    // events of Control, and:
    std::function<void()> on_enter_cell;  // the current cell changed
    std::function<void()> on_sel_change;  // the selection changed
    std::function<void()> on_scroll;      // top_row or left_col changed

    // ---- internal (the view widget)
    struct Data;
    Data& data() const { return *d_; }

private:
    std::unique_ptr<Data> d_;
};

}  // namespace ui
