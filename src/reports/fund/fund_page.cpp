#include "reports/fund/fund_page.h"

#include <exception>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace reports::fund {

FundPage::FundPage(std::string name, const std::string& caption, double client_width, double client_height,
                   const FrameLayout& layout)
    : ui::Form(std::move(name), ui::FormKind::floating),
      Label1{*this, "Label1", "股票代號/名稱", layout.label1},
      T_stk{*this, "T_stk", layout.t_stk},
      C_find{*this, "C_find", "股", layout.c_find},
      C_start{*this, "C_start", "查詢", layout.c_start},
      band{*this, "Shape_band", ui::ShapeKind::rectangle, layout.band},
      L_stk{*this, "L_stk", "", layout.l_stk} {
    set_caption(caption);
    set_border_style(ui::BorderStyle::sizable);
    set_client_size(client_width, client_height);
    C_find.set_back_color(ui::colors::light_yellow);
    C_start.set_back_color(ui::colors::light_cyan);
    band.set_fill_style(ui::FillStyle::solid);
    band.set_fill_color(ui::colors::dark_green);
    band.set_border_color(ui::colors::dark_green);
    L_stk.set_back_color(ui::colors::dark_green);
    L_stk.set_fore_color(ui::colors::white);
    L_stk.set_font({kPageFont, 12, true});
    L_stk.set_alignment(layout.l_stk_centred ? ui::Align::center : ui::Align::left);
    T_stk.on_key_press = [this](int& key_ascii) { T_stk_KeyPress(key_ascii); };
    C_find.on_click = [this] { C_find_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
}

void FundPage::Form_Load() {
    center_on_screen();
    auto& picked = common::dialog_vars().picked_stk;
    const std::string& slot0 = common::stock_list().stk_list[0];
    if (!slot0.empty()) picked = common::trim(common::left_chars(slot0, 4));
    if (!picked.empty()) query_picked();
    else no_stock_on_load();
}

void FundPage::T_stk_KeyPress(int& key_ascii) {
    if (key_ascii == 13) C_start_Click();
}

void FundPage::C_find_Click() {
    common::dialog_vars().picked_stk.clear();
    if (ui::is_form_registered("F_sel_stock2")) ui::show_form_modal("F_sel_stock2");
    if (!common::dialog_vars().picked_stk.empty()) query_picked();
}

void FundPage::query_picked() {
    T_stk.set_text(common::left_chars(common::dialog_vars().picked_stk, 4));
    C_start_Click();
}

void FundPage::C_start_Click() {
    C_start.set_enabled(false);
    bool focus_placed = false;
    try {
        focus_placed = request();
    } catch (const std::exception& e) {
        ui::message_box("查詢失敗，頁面維持原內容。\n" + db::logged_message(e));
    }
    if (!focus_placed && common::dialog_vars().picked_stk.empty()) T_stk.set_focus();
    C_start.set_enabled(true);
}

bool FundPage::request() {
    db::Connection c = db::open_db(db::Database::comb);
    if (query(c) && empties_stock_box()) T_stk.set_text("");
    return false;
}

std::unique_ptr<ui::Label> FundPage::make_label(const std::string& name, const std::string& caption, const ui::Rect& r,
                                                ui::Color fore, ui::Align align, std::optional<ui::Color> back,
                                                bool bold) {
    auto l = std::make_unique<ui::Label>(*this, name, caption, r);
    l->set_font({kPageFont, 9.75, bold});
    l->set_fore_color(fore);
    l->set_alignment(align);
    if (back) l->set_back_color(*back);
    else l->set_transparent(true);
    return l;
}

void FundPage::add_cell(ControlArray<ui::Shape>& boxes, const std::string& box_name, ControlArray<ui::Label>& labels,
                        const std::string& label_name, const ui::Rect& box, const std::string& text, CellKind kind,
                        ui::Color figure_box) {
    const bool caption = kind == CellKind::caption, key = kind == CellKind::key;
    auto s = std::make_unique<ui::Shape>(*this, box_name, ui::ShapeKind::rectangle, box);
    s->set_fill_style(ui::FillStyle::solid);
    s->set_fill_color(caption ? ui::colors::peach : key ? ui::colors::light_yellow : figure_box);
    s->set_border_color(ui::colors::black);
    boxes.push_back(std::move(s));
    // The text stands in the middle of its box: 60 twips higher than the
    // design's 120 below the box top, where this font's taller glyphs would
    // sit on the box's lower edge.
    const ui::Color fore = caption ? ui::colors::violet : key ? ui::colors::rust : ui::colors::black;
    labels.push_back(make_label(label_name, text, {box.left + 60, box.top + 60, box.width - 120, 270}, fore,
                                kind == CellKind::figure ? ui::Align::right : ui::Align::center, std::nullopt, true));
}

std::string figure_text(const std::optional<double>& v, const char* pattern) {
    return v ? common::format_number(*v, pattern) : "-";
}

}  // namespace reports::fund
