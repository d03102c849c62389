// The report grid: sorting a column range, clip text of the selection,
// current-cell formats, per-cell font sizes, clicks on cells and the fixed
// header row.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "ui_support/harness.h"

namespace {

using ui::Grid;

class F_list : public ui::Form {
public:
    F_list() : ui::Form("F_list") { set_client_size(6000, 4000); }
    Grid MSF1{*this, "MSF1", {0, 0, 6000, 4000}};
};

class Grids : public ui::test::WindowTest {
protected:
    void SetUp() override {
        ui::register_form<F_list>("F_list");
        f = &ui::form<F_list>();
        g = &f->MSF1;
        g->set_cols(3);
        g->set_fixed_cols(0);
        g->set_rows(1);
        g->set_text_matrix(0, 0, "代號");
        g->set_text_matrix(0, 1, "成交量");
        g->set_text_matrix(0, 2, "名稱");
        for (const auto& r : std::vector<std::vector<std::string>>{{"2330", "12,000", "台積電"},
                                                                   {"1101", "900", "台泥"},
                                                                   {"2317", "-5", "鴻海"},
                                                                   {"2454", "12000.5", "聯發科"},
                                                                   {"000", "", "加權指數"}})
            g->add_item(r[0] + "\t" + r[1] + "\t" + r[2]);
    }
    std::vector<std::string> column(int c) const {
        std::vector<std::string> out;
        for (int r = g->fixed_rows(); r < g->rows(); ++r) out.push_back(g->text_matrix(r, c));
        return out;
    }
    F_list* f = nullptr;
    Grid* g = nullptr;
};

TEST_F(Grids, SortsTheRowsBelowTheHeaderByTheCurrentColumns) {
    struct Case {
        ui::GridSort mode;
        int col;
        std::vector<std::string> codes;
    } cases[] = {
        // Numbers as numbers ("12,000" is twelve thousand; an empty cell is 0).
        {ui::GridSort::numeric_ascending, 1, {"2317", "000", "1101", "2330", "2454"}},
        {ui::GridSort::numeric_descending, 1, {"2454", "2330", "1101", "000", "2317"}},
        // Codes as text: "000" first, "1101" before "2317".
        {ui::GridSort::text_ascending, 0, {"000", "1101", "2317", "2330", "2454"}},
        {ui::GridSort::generic_descending, 0, {"2454", "2330", "2317", "1101", "000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        g->set_row(1);
        g->set_col(c.col);
        g->sort(c.mode);
        EXPECT_EQ(column(0), c.codes);
        EXPECT_EQ(g->text_matrix(0, 0), "代號");  // the header row stays
    }
    // Rows move whole: the name goes with its code.
    g->sort_rows(0, 0, ui::GridSort::text_ascending);
    EXPECT_EQ(column(2), (std::vector<std::string>{"加權指數", "台泥", "鴻海", "台積電", "聯發科"}));
}

TEST_F(Grids, ClipTextOfTheSelectionAndFillingItBack) {
    g->set_row(1);
    g->set_col(0);
    g->set_row_sel(2);
    g->set_col_sel(1);
    EXPECT_EQ(g->clip(), "2330\t12,000\r1101\t900");
    g->set_row(4);
    g->set_col(1);
    g->set_row_sel(5);
    g->set_col_sel(2);
    g->set_clip("1\t一\r2\t二\r3\t三");  // the extra row falls outside the selection
    EXPECT_EQ(g->text_matrix(4, 1), "1");
    EXPECT_EQ(g->text_matrix(5, 2), "二");
    EXPECT_EQ(g->rows(), 6);
}

TEST_F(Grids, CurrentCellFormatsApplyToTheSelectionWhenRepeated) {
    const ui::Color sel = ui::RGB(190, 230, 250);
    g->set_row(2);
    g->set_col(0);
    g->set_cell_back_color(ui::colors::white);
    EXPECT_EQ(g->cell_back_color(2, 0), ui::colors::white);
    EXPECT_EQ(g->cell_back_color(2, 1), 0);  // untouched: the grid's colour
    g->set_col_sel(2);
    g->set_fill_style(ui::GridFill::repeat);
    g->set_cell_back_color(sel);
    g->set_cell_font_bold(true);
    g->set_cell_font_size(7);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(g->cell_back_color(2, c), sel);
        EXPECT_TRUE(g->cell_font_bold(2, c));
        EXPECT_EQ(g->cell_font_size(2, c), 7);
    }
    EXPECT_EQ(g->cell_back_color(3, 0), 0);
    EXPECT_EQ(g->cell_font_size(3, 0), 9);  // untouched: the grid's size
    // Sorting moves a cell's formats with its row.
    g->set_fill_style(ui::GridFill::single);
    g->sort_rows(0, 0, ui::GridSort::text_ascending);
    EXPECT_EQ(g->text_matrix(2, 0), "1101");
    EXPECT_EQ(g->cell_font_size(2, 0), 7);
    g->clear();
    EXPECT_EQ(g->text_matrix(1, 0), "");
    EXPECT_EQ(g->cell_back_color(2, 0), 0);
    EXPECT_EQ(g->cell_font_size(2, 0), 9);
    EXPECT_EQ(g->rows(), 6);
}

// Right edge of the dark text pixels of a cell in the view's picture.
int text_right_edge(Grid& g, int row, int col) {
    const QImage img = g.widget()->grab().toImage();
    int top = 1, left = 1;  // inside the frame
    for (int r = 0; r < row; ++r) top += ui::twips_to_pixels(g.row_height(r));
    for (int c = 0; c < col; ++c) left += ui::twips_to_pixels(g.col_width(c));
    const int bottom = top + ui::twips_to_pixels(g.row_height(row));
    const int right_end = left + ui::twips_to_pixels(g.col_width(col));
    int right = -1;
    for (int y = top; y < bottom && y < img.height(); ++y)
        for (int x = left; x < right_end && x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100) right = std::max(right, x);
    return right;
}

TEST_F(Grids, ACellAtItsOwnFontSizeIsDrawnAndMeasuredAtThatSize) {
    f->show();
    g->set_col_width(1, 500);
    for (int r : {1, 2}) {
        g->set_text_matrix(r, 1, "100%");
        g->set_cell_alignment(r, 1, ui::CellAlign::left_center);
    }
    g->set_row(2);
    g->set_col(1);
    g->set_cell_font_size(7);  // the current cell
    g->set_row(3);             // no focus mark on the probed cells
    g->set_col(0);
    EXPECT_EQ(g->cell_font_size(2, 1), 7);
    // In the grid's 9 points the text is cut in a 500-twip column; at 7 it fits.
    EXPECT_FALSE(g->cell_text_fits(1, 1));
    EXPECT_TRUE(g->cell_text_fits(2, 1));
    EXPECT_FALSE(g->text_fits(1, "100%"));  // the column test keeps the grid's font
    g->set_col_width(1, 1500);
    const int at_grid_size = text_right_edge(*g, 1, 1), at_seven = text_right_edge(*g, 2, 1);
    ASSERT_GT(at_seven, 0);
    EXPECT_LT(at_seven, at_grid_size - 4);
    // Size 0 gives the cell the grid's font back.
    g->set_cell_font_size(2, 1, 0);
    EXPECT_EQ(g->cell_font_size(2, 1), 9);
    EXPECT_EQ(text_right_edge(*g, 2, 1), at_grid_size);
}

TEST_F(Grids, ClicksPickTheCellUnderTheMouse) {
    f->show();
    std::vector<std::string> events;
    g->on_click = [&] { events.push_back("click " + std::to_string(g->row()) + "," + std::to_string(g->col())); };
    g->on_dbl_click = [&] { events.push_back("dbl " + g->text_matrix(g->row(), 2)); };
    g->set_col_width(-1, 1500);
    ui::test::click_cell(*g, 3, 2);
    EXPECT_EQ(g->row(), 3);
    EXPECT_EQ(g->col(), 2);
    ui::test::double_click_cell(*g, 2, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"click 3,2", "click 2,1", "dbl 台泥"}));
    EXPECT_EQ(g->mouse_row(), 2);
    // A click on the header row moves nothing.
    ui::test::click_cell(*g, 0, 1);
    EXPECT_EQ(g->row(), 2);
}

TEST_F(Grids, TopRowScrollsBelowTheFixedRowsAndWidthsAreTwips) {
    f->show();
    EXPECT_EQ(g->left_col(), 0);  // without fixed columns column 0 shows
    g->set_rows(60);
    g->set_row_height(-1, 310);
    EXPECT_EQ(g->row_height(10), 315);  // 21 pixels
    g->set_col_width(1, 1500);
    EXPECT_EQ(g->col_width(1), 1500);
    g->set_top_row(20);
    EXPECT_EQ(g->top_row(), 20);
    g->set_top_row(0);
    EXPECT_EQ(g->top_row(), 1);  // never above the first row under the header
    g->set_top_row(59);
    EXPECT_LT(g->top_row(), 59);  // the last rows fill the view
    EXPECT_EQ(g->top_row() + g->visible_rows(), 60);
}

TEST_F(Grids, WithoutFixedColumnsTheFirstColumnIsShown) {
    f->show();
    EXPECT_EQ(g->left_col(), 0);
    g->set_fixed_cols(1);
    EXPECT_EQ(g->left_col(), 1);
    g->set_fixed_cols(0);
    EXPECT_EQ(g->left_col(), 0);
    g->set_fixed_rows(0);
    EXPECT_EQ(g->top_row(), 0);
    g->set_fixed_rows(1);
    EXPECT_EQ(g->top_row(), 1);
}

}  // namespace
