#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

namespace {

constexpr double kTildeWidth = 300;

}  // namespace

ArrayDialog::ArrayDialog(const std::string& name, const std::string& heading, int rows)
    : RadarDialog(name, kArrayWidth, rows_height(rows)) {
    L_title.set_visible(false);
    L_head.move(L_title.left(), L_title.top(), L_title.width(), L_title.height());
    style_label(L_head);
    L_head.set_caption(heading);
    L_head.set_alignment(ui::Align::center);
    L_head.set_fore_color(ui::colors::yellow);
}

void ArrayDialog::place_field(ui::Label& label, ui::Control& field, int row) {
    place_caption(label, row);
    field.move(kArrayFieldLeft, row_top(row), kArrayFieldWidth, kRowHeight);
}

void ArrayDialog::place_range(ui::Label& label, ui::Control& from, ui::Label& tilde, ui::Control& to, int row) {
    place_caption(label, row);
    const double width = (kArrayFieldWidth - kTildeWidth) / 2;
    from.move(kArrayFieldLeft, row_top(row), width, kRowHeight);
    place_caption(tilde, row, kArrayFieldLeft + width, kTildeWidth);
    tilde.set_alignment(ui::Align::center);
    to.move(kArrayFieldLeft + width + kTildeWidth, row_top(row), width, kRowHeight);
}

void ArrayDialog::place_caption(ui::Control& caption, int row, double left, double width) {
    style_label(caption);
    caption.move(left, row_top(row) + 30, width > 0 ? width : kArrayFieldLeft - left - 60, kRowHeight);
}

void ArrayDialog::place_array_label(ui::ComboBox& box, int row) {
    L_title.set_caption("陣列");
    L_title.set_visible(true);
    place_field(L_title, box, row);
}

void ArrayDialog::place_positions_output(ui::CheckBox& tick, ui::ComboBox& box, int row) {
    place_caption(tick, row, kArrayLabelLeft, kArrayWidth - 2 * kArrayLabelLeft);
    place_array_label(box, row + 1);
    L_title.set_alignment(ui::Align::right);
    tick.on_click = [&tick, &box] { box.set_enabled(tick.checked()); };
}

void ArrayDialog::reset_positions_output(ui::CheckBox& tick, ui::ComboBox& box) {
    tick.set_value(1);
    fill_arrays(box, 2);
    box.set_enabled(true);
}

void ArrayDialog::fill_arrays(ui::ComboBox& box, int shown) {
    fill(box, array_entries(), "陣列" + std::to_string(shown));
}

void ArrayDialog::fill_numbers(ui::ComboBox& box, const std::string& preset) { fill(box, variable_entries(), preset); }

}  // namespace radar::dialogs
