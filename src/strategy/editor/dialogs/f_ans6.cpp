#include "strategy/editor/dialogs/f_ans6.h"

#include "common/numbers.h"
#include "common/strings.h"
#include "ui/palette.h"

namespace strategy {

namespace {
// Black cells: a colour of 0 would mean the grid's default.
constexpr std::size_t kShownChars = 30;
}  // namespace

Ans6Link& ans6_link() {
    static Ans6Link link;
    return link;
}

Ans6Cell ans6_cell(const std::string& marked, double reference) {
    const char mark = marked.empty() ? ' ' : marked[0];
    if (mark != '@' && mark != '^' && mark != '%' && mark != '#' && mark != '$') return {marked, ui::colors::white};
    const std::string text = common::mid_chars(marked, 2, kShownChars);
    const double number = common::val(text);
    const auto by_sign = [](double v) {
        return v > 0 ? ui::colors::red : v < 0 ? ui::colors::green : ui::colors::white;
    };
    switch (mark) {
    case '@': return {text, by_sign(number - reference)};
    case '^': return {text, by_sign(number)};
    case '%': return {text + "%", by_sign(number)};
    default: return {text, ui::colors::white};
    }
}

F_ans6::F_ans6() : ui::Form("F_ans6") {
    set_caption("即時篩選結果");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(7170, 11175);
    MSF1.set_cols(kCols);
    MSF1.set_rows(1);
    MSF1.set_fixed_rows(1);
    MSF1.set_fixed_cols(0);
    MSF1.set_back_color(ui::colors::grid_black);
    MSF1.set_grid_color(ui::colors::silver);
    MSF1.set_back_color_fixed(ui::colors::button_face);
    MSF1.set_fore_color_fixed(ui::colors::button_text);
    MSF1.set_back_color_sel(ui::colors::highlight);
    MSF1.set_fore_color_sel(ui::colors::highlight_text);
    MSF1.on_click = [this] { MSF1_Click(); };
    Timer1.on_tick = [this] { Timer1_Timer(); };
}

void F_ans6::Form_Load() { ans6_link().ans6_open = -1; }

void F_ans6::Form_Unload(bool& cancel) {
    (void)cancel;
    ans6_link().ans6_open = 0;
}

void F_ans6::Timer1_Timer() {
    Timer1.set_interval(0);
    MSF1.set_col_width(0, 1500);
    for (int c = 1; c < kCols; ++c) MSF1.set_col_width(c, 900);
    clear_rows();
    for (int c = 0; c < kCols; ++c) MSF1.set_text_matrix(0, c, "");
    MSF1.set_row_height(0, 270);
    std::array<std::string, kDisplayFields> fields{};
    if (ans6_link().display_fields) fields = ans6_link().display_fields();
    for (int c = 0; c < kCols; ++c) {
        MSF1.set_text_matrix(0, c, c == 0 ? "股票" : fields[static_cast<std::size_t>(c - 1)]);
        MSF1.set_cell_fore_color(0, c, ui::colors::grid_black);
        MSF1.set_cell_alignment(0, c, ui::CellAlign::center_center);
    }
}

void F_ans6::clear_rows() { MSF1.set_rows(1); }

void F_ans6::add_row(const ScanHitRow& hit) {
    if (hit.stock.starts_with('~')) return;
    const int row = MSF1.rows();
    MSF1.set_rows(row + 1);
    MSF1.set_text_matrix(row, 0, hit.stock);
    MSF1.set_cell_alignment(row, 0, ui::CellAlign::left_center);
    MSF1.set_cell_fore_color(row, 0, ui::colors::white);
    MSF1.set_cell_back_color(row, 0, hit.is_new ? ui::colors::red : ui::colors::grid_black);
    for (int c = 1; c < kCols; ++c) {
        const Ans6Cell cell = ans6_cell(hit.values[static_cast<std::size_t>(c - 1)], hit.reference);
        MSF1.set_text_matrix(row, c, cell.text);
        MSF1.set_cell_alignment(row, c, ui::CellAlign::center_center);
        MSF1.set_cell_fore_color(row, c, cell.color);
    }
}

void F_ans6::show_rows(const std::vector<ScanHitRow>& hits) {
    MSF1.set_redraw(false);
    clear_rows();
    for (const ScanHitRow& hit : hits) add_row(hit);
    MSF1.set_redraw(true);
}

void F_ans6::MSF1_Click() {
    const std::string stock = MSF1.text_matrix(MSF1.row(), 0);
    if (ans6_link().float6) ans6_link().float6(stock);
}

}  // namespace strategy
