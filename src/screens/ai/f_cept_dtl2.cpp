#include "screens/ai/f_cept_dtl2.h"

#include <array>
#include <exception>
#include <optional>

#include "chart/chart_access.h"
#include "common/cp950.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/folders.h"
#include "screens/ai/pick_tables.h"
#include "ui/palette.h"

namespace screens::ai {

namespace {

struct Column {
    const char* head;
    ui::Color back;
    double width;
};
constexpr std::array<Column, 8> kColumns = {{
    {"股票代號/名稱", ui::colors::navy, 1500},
    {"開盤價", ui::colors::blue, 800},
    {"最高價", ui::colors::magenta, 800},
    {"最低價", ui::colors::dark_green, 800},
    {"收盤價", ui::colors::maroon, 800},
    {"成交量", ui::colors::purple, 1000},
    {"漲跌", ui::colors::teal, 800},
    {"漲跌幅", ui::colors::red, 1000},
}};

ui::Color move_color(float value, float reference) {
    return value > reference ? ui::colors::red : value == reference ? ui::colors::navy : ui::colors::dark_green;
}

// One record's value: the text between its quotes.
std::string unquoted(std::string line) {
    line = common::trim(line);
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') return line.substr(1, line.size() - 2);
    return line;
}

}  // namespace

std::vector<std::string> split_cept_row(const std::string& value) {
    std::vector<std::string> parts(1);
    for (char ch : value) {
        if (ch == '/') parts.emplace_back();
        else parts.back() += ch;
    }
    return parts;
}

F_cept_dtl2::F_cept_dtl2() : ui::Form("F_cept_dtl2") {
    set_caption("族群概念股行情明細");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(7845, 6330);
    MSF1.set_cols(8);
    MSF1.set_fixed_cols(1);
    MSF1.on_click = [this] { MSF1_Click(); };
}

void F_cept_dtl2::set_grid_head() {
    MSF1.set_rows(1);
    MSF1.set_fixed_rows(1);
    MSF1.set_row_height(0, 270);
    for (int c = 0; c < 8; ++c) {
        const Column& col = kColumns[static_cast<std::size_t>(c)];
        MSF1.set_text_matrix(0, c, col.head);
        MSF1.set_cell_alignment(0, c, ui::CellAlign::center_center);
        MSF1.set_cell_back_color(0, c, col.back);
        MSF1.set_cell_fore_color(0, c, ui::colors::white);
    }
}

void F_cept_dtl2::Form_Load() {
    for (int c = 0; c < 8; ++c) MSF1.set_col_width(c, kColumns[static_cast<std::size_t>(c)].width);
    set_caption(chart::document().cept_group() + " 行情明細");
    set_grid_head();
    std::string text;
    try {
        const auto file = db::folders().native_data_file("cept.dat");
        if (!common::file_exists(file.string())) return;
        text = common::cp950_to_utf8_lenient(common::read_file_bytes(file.string()));
    } catch (const std::exception&) {
        return;
    }
    for (const std::string& line : common::split_lines(text)) {
        if (common::trim(line).empty()) continue;
        if (!add_row(unquoted(line))) break;
    }
}

bool F_cept_dtl2::add_row(const std::string& value) {
    const std::vector<std::string> f = split_cept_row(value);
    if (f.size() < 8 || f.size() > 10) return false;
    std::array<float, 9> v{};
    for (std::size_t i = 1; i < 8; ++i) {
        if (!common::is_numeric(f[i])) return false;
        v[i + 1] = static_cast<float>(common::val(f[i]));
    }
    const float open = v[2], high = v[3], low = v[4], close = v[5], volume = v[6], change = v[7];
    const float reference = close - change;
    const ui::Color change_color = change > 0    ? ui::colors::red
                                   : change == 0 ? ui::colors::navy
                                                 : ui::colors::dark_green;
    std::string change_text = common::single_text(change);
    if (change > 0) change_text = "△ " + change_text;
    else if (change < 0) change_text = "▽ " + common::left_chars(common::single_text(-change), 6);

    const int r = MSF1.rows();
    MSF1.set_rows(r + 1);
    struct Cell {
        std::string text;
        ui::Color color;
    };
    const Cell cells[8] = {
        {f[0], ui::colors::navy},
        {common::single_text(open), move_color(open, reference)},
        {common::single_text(high), move_color(high, reference)},
        {common::single_text(low), move_color(low, reference)},
        {common::single_text(close), change_color},
        {common::single_text(volume), ui::colors::black},
        {change_text, change_color},
        {common::single_text(v[8]) + "%", change_color},
    };
    for (int c = 0; c < 8; ++c) {
        const Cell& cell = cells[c];
        MSF1.set_text_matrix(r, c, cell.text);
        MSF1.set_cell_alignment(r, c, c == 0 ? ui::CellAlign::left_center : ui::CellAlign::right_center);
        MSF1.set_cell_fore_color(r, c, cell.color);
    }
    return true;
}

void F_cept_dtl2::MSF1_Click() {
    const int r = MSF1.row();
    if (MSF1.rows() <= 1 || r < 1) return;
    MSF1.set_col(0);
    hand_to_chart(MSF1.text_matrix(r, 0));
}

}  // namespace screens::ai
