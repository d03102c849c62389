#include "reports/fund/quarter_sheet_page.h"

namespace reports::fund {

namespace {

constexpr double kColLeft[] = {240, 2520, 4440, 6360, 8280};
constexpr double kColWidth[] = {2295, 1935, 1935, 1935, 1935};

const FrameLayout kLayout{
    .label1 = {240, 180, 1215, 255},
    .t_stk = {1440, 120, 975, 330},
    .c_find = {2400, 120, 375, 375},
    .c_start = {4200, 120, 1215, 375},
    // The bands end where the table's header row begins.
    .band = {360, 600, 2175, 300},
    .l_stk = {360, 615, 2175, 285},
};

}  // namespace

QuarterSheetPage::QuarterSheetPage(std::string name, const std::string& caption, double client_height, SheetTable table,
                                   const std::vector<const char*>& row_labels)
    : FundPage(std::move(name), caption, 10410, client_height, kLayout),
      Label3{*this, "Label3", "年度", {2880, 180, 495, 255}},
      T_year{*this, "T_year", {3360, 120, 495, 330}},
      L_year{*this, "L_year", "", {2520, 600, 7575, 300}},
      Label2{*this, "Label2", "單位:千元", {9240, 660, 1095, 255}},
      table_(table) {
    L_year.set_back_color(ui::colors::apricot);
    L_year.set_font({kPageFont, 12, true});
    L_year.set_alignment(ui::Align::center);
    Label2.set_transparent(true);
    T_year.on_key_press = [this](int& key_ascii) {
        if (key_ascii == 13) C_start_Click();
    };

    const char* header[] = {"季別", "第一季", "第二季", "第三季", "第四季"};
    const int rows = static_cast<int>(row_labels.size());  // row_labels[0] unused
    Sh.resize(static_cast<std::size_t>(rows));
    Lb.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const std::string n = std::to_string(r);
        const auto i = static_cast<std::size_t>(r);
        for (int col = 0; col <= 4; ++col) {
            const bool head = r == 0, caption = col == 0;
            add_cell(Sh[i], r == 17 ? "sh17" : "Sh" + n, Lb[i], "Lb" + n,
                     {kColLeft[col], 900 + 360.0 * r, kColWidth[col], 375},
                     head      ? header[col]
                     : caption ? row_labels[i]
                               : "-",
                     head      ? CellKind::key
                     : caption ? CellKind::caption
                               : CellKind::figure,
                     ui::colors::white);
        }
    }
}

void QuarterSheetPage::set_row_visible(int r, bool on) {
    for (int col = 0; col <= 4; ++col) {
        Sh[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]->set_visible(on);
        Lb[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]->set_visible(on);
    }
}

bool QuarterSheetPage::query(db::Connection& c) {
    const auto s = query_quarter_sheet(c, table_, T_stk.text(), T_year.text());
    if (!s) return false;
    L_stk.set_caption(s->code + " " + s->name);
    L_year.set_caption(s->year + "年度");
    apply_layout(*s);
    const int lines = line_count();
    for (int n = 1; n <= lines; ++n) {
        for (std::size_t q = 1; q <= 4; ++q)
            Lb[static_cast<std::size_t>(n)][q]->set_caption(
                figure_text(s->cells[q][static_cast<std::size_t>(n)], pattern(n)));
    }
    return true;
}

}  // namespace reports::fund
