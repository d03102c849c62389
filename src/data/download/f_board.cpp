#include "data/download/f_board.h"

#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/download/download_state.h"
#include "data/download/page_cells.h"
#include "platform/http.h"

namespace data {

F_board::F_board() : ui::Form("F_board") {
    set_caption("站務公告");
    set_client_size(9600, 4860);
    set_back_color(ui::colors::navy);
    Label1.set_fore_color(ui::colors::yellow);
    Label1.set_transparent(true);
    MSF1.set_cols(3);
    MSF1.set_rows(1);
    MSF1.set_fixed_rows(1);
    MSF1.set_fixed_cols(0);
    MSF1.set_back_color_fixed(ui::colors::dark_green);
    Timer1.on_tick = [this] { Timer1_Timer(); };
}

void F_board::Form_Load() {
    Timer1.set_interval(20);
    Timer1.set_enabled(true);
}

void F_board::Form_Deactivate() { unload(); }

std::string F_board::board_url() {
    try {
        const auto s = read_download_settings();
        if (!s.board_url.empty()) return s.board_url;
        auto c = db::open_db(db::Database::comb);
        if (auto v = c.scalar("select url from url where site_no = 'site1'")) return default_board_url(v->as_text());
    } catch (const std::exception&) {}
    return {};
}

void F_board::Timer1_Timer() {
    Timer1.set_interval(0);
    fetch_board_page(board_url());
    fill_grid();
}

void F_board::fetch_board_page(const std::string& url) {
    board_cells.clear();
    board_cell_count = 0;
    if (url.empty()) return;
    try {
        const auto r = platform::http().download(url, db::folders().native_root_file("tmp.txt"));
        if (!r.ok()) return;
        show_board_cells();
    } catch (const std::exception&) {
        board_cells.clear();
        board_cell_count = 0;
    }
}

void F_board::show_board_cells() {
    board_cells.clear();
    board_cell_count = 0;
    const auto bytes = common::read_file_bytes(db::folders().native_root_file("tmp.txt").string());
    board_cells = parse_board_cells(decode_page_text(bytes));
    board_cell_count = static_cast<int>(board_cells.size());
}

void F_board::fill_grid() {
    MSF1.set_visible(false);
    MSF1.set_redraw(false);
    static const char* headers[] = {"日期", "標示", "公　告　內　容"};
    static const double widths[] = {900, 450, 7850};
    for (int c = 0; c < 3; ++c) {
        MSF1.set_col_width(c, widths[c]);
        MSF1.set_cell_alignment(0, c, ui::CellAlign::center_center);
        MSF1.set_cell_fore_color(0, c, ui::colors::white);
        MSF1.set_text_matrix(0, c, headers[c]);
    }
    MSF1.set_rows(board_cell_count / 2 + 1);
    for (int i = 1; i <= board_cell_count; i += 2) {
        const std::string& date = board_cells[i - 1];
        if (date.empty()) break;
        const int row = i / 2 + 1;
        if (row >= MSF1.rows()) break;
        MSF1.set_text_matrix(
            row, 0,
            common::left_chars(date, 2) + "/" + common::mid_chars(date, 3, 2) + "/" + common::mid_chars(date, 5, 2));
        MSF1.set_cell_alignment(row, 0, ui::CellAlign::center_center);
        MSF1.set_cell_fore_color(row, 0, ui::colors::navy);
        MSF1.set_text_matrix(row, 1, "");
        MSF1.set_cell_alignment(row, 1, ui::CellAlign::center_center);
        MSF1.set_cell_fore_color(row, 1, ui::colors::magenta);
        MSF1.set_text_matrix(row, 2, i < board_cell_count ? board_cells[i] : std::string());
        MSF1.set_cell_alignment(row, 2, ui::CellAlign::left_center);
        MSF1.set_cell_fore_color(row, 2, ui::colors::red);
    }
    if (board_cell_count > 10) MSF1.set_top_row(board_cell_count - 10);
    MSF1.set_redraw(true);
    MSF1.set_visible(true);
}

}  // namespace data
