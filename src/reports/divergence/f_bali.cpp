#include "reports/divergence/f_bali.h"

#include <algorithm>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "platform/paths.h"
#include "reports/export/stock_list_export.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace reports::divergence {

namespace {

constexpr int kLargeCaps = 50;
constexpr double kRowHeight = 280;

constexpr const char* kHeads[12] = {"股票代號", "收盤價", "漲跌幅", "成交量", "趨勢", "多切",
                                    "進出",     "今日",   "指標",   "均背",   "作價", "通道"};
constexpr double kWidths[12] = {1100, 650, 600, 700, 500, 500, 500, 500, 450, 450, 450, 500};

void warn(const std::string& text, const char* title) {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, title);
}

ui::CellAlign column_alignment(int col) {
    if (col == 0) return ui::CellAlign::left_center;
    return col <= 3 ? ui::CellAlign::right_center : ui::CellAlign::center_center;
}

// "1070625" -> "107/06/25", "941010" -> "94/10/10".
std::string slashed(const std::string& text) {
    if (text.size() < 5) return text;
    const std::size_t y = text.size() - 4;
    return text.substr(0, y) + "/" + text.substr(y, 2) + "/" + text.substr(y + 2);
}

std::string html_escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += ch;
        }
    }
    return out;
}

std::string td(const std::string& text) { return "<td>" + html_escaped(text) + "</td>"; }

}  // namespace

F_bali::F_bali() : ui::Form("F_bali", ui::FormKind::document) {
    set_caption("量價指標背離彙整");
    set_client_size(15240, 9930);
    set_back_color(ui::colors::white);
    Label5.set_font_size(20.25);
    Label5.set_font_bold(true);
    Label5.set_fore_color(ui::RGB(0, 64, 64));
    Label5.set_transparent(true);
    Chk_flt4.set_value(1);
    Chk_flt5.set_value(1);
    T_qty.set_text("1000");
    T_stkc.set_text("5");
    // The unit labels take the height of their text, on the frame's colour.
    for (ui::Label* l : {&Label1, &Label2}) {
        l->set_transparent(true);
        l->set_auto_size(true);
    }
    C_date.set_back_color(ui::colors::light_yellow);
    C_start.set_back_color(ui::colors::light_green);
    C_none.set_back_color(ui::colors::light_pink);
    C_tmp.set_back_color(ui::colors::peach);
    C_excel.set_back_color(ui::colors::white);
    for (auto [shape, colour] :
         {std::pair{&Shape1, ui::colors::dark_green}, std::pair{&Shape2, ui::colors::dark_red}}) {
        shape->set_fill_style(ui::FillStyle::solid);
        shape->set_fill_color(colour);
        shape->set_border_color(colour);
    }
    for (ui::Label* l : {&Label3, &Label4}) {
        l->set_alignment(ui::Align::center);
        l->set_font_size(14.25);
        l->set_font_bold(true);
    }
    for (ui::Label* l : {&Label3, &Label4, &L_sell, &L_buy}) {
        l->set_fore_color(ui::colors::white);
        l->set_transparent(true);
    }
    for (ui::Grid* g : {&MSF1, &MSF2}) {
        g->set_font_name("新細明體");
        g->set_font_size(9);
        g->set_back_color(ui::colors::white);
        g->on_click = [this, g] { MSF_Click(*g); };
        g->on_dbl_click = [this, g] { MSF_DblClick(*g); };
    }
    C_start.on_click = [this] { C_start_Click(); };
    C_none.on_click = [this] { C_start_Click(); };
    C_date.on_click = [this] { C_date_Click(); };
    C_tmp.on_click = [this] { C_tmp_Click(); };
    C_excel.on_click = [this] { C_excel_Click(); };
    T_qty.on_key_press = [this](int&) { check_number(T_qty, "成交量必須為數字!!"); };
    T_stkc.on_key_press = [this](int&) { check_number(T_stkc, "股價必須為數字!!"); };
}

void F_bali::Form_Load() {
    try {
        if (const auto d = db::latest_trading_date()) report_date_key_ = common::trim(*d);
    } catch (const std::exception&) {
        // Without comb.fan the date stays empty and the grids show headers only.
    }
    report_date_text_ = common::date_key_to_picked(report_date_key_).value_or(report_date_key_);
    C_date.set_caption(report_date_text_);
    read_tw50();
    set_grid_head();
    C_start_Click();
}

void F_bali::read_tw50() {
    tw50_codes_.clear();
    const std::string path = db::folders().native_data_file("tw50.sel").string();
    if (!common::file_exists(path)) return;
    try {
        for (const std::string& entry : common::read_stock_list(path)) {
            if (static_cast<int>(tw50_codes_.size()) == kLargeCaps) break;
            tw50_codes_.push_back(common::left_chars(entry, 4));
        }
    } catch (const std::exception&) {
        // An unreadable list marks no stock.
    }
}

bool F_bali::is_large_cap(const std::string& stock) const {
    const std::string code = common::left_chars(stock, 4);
    return std::find(tw50_codes_.begin(), tw50_codes_.end(), code) != tw50_codes_.end();
}

void F_bali::set_grid_head() {
    for (ui::Grid* g : {&MSF1, &MSF2}) {
        if (g->cols() != 12) g->set_cols(12);
        if (g->rows() < 1) g->set_rows(1);
        g->set_fixed_rows(1);
        g->set_fixed_cols(0);
        g->set_row_height(0, kRowHeight);
        for (int c = 0; c < 12; ++c) {
            g->set_col_width(c, kWidths[c]);
            g->set_col_alignment(c, column_alignment(c));
            g->set_fixed_alignment(c, ui::CellAlign::center_center);
            g->set_text_matrix(0, c, kHeads[c]);
        }
    }
}

void F_bali::read_entries() {
    entries_.clear();
    bool over = false;
    try {
        auto comb = db::open_db(db::Database::comb);
        auto r = comb.query(std::string("select b.stk_no, n.stk_name, ") + kMarkColumns +
                                " from bali b left join stkname n on n.stk_no = b.stk_no"
                                " where b.stk_date = ? and b.qp_mark is not null order by b.stk_no limit ?",
                            {report_date_key_, kMaxRows + 1});
        while (r.next()) {
            if (static_cast<int>(entries_.size()) == kMaxRows) {
                over = true;
                break;
            }
            Entry e;
            e.stock = r.text(0) + " " + r.text(1);
            for (int c = 2; c < 12; ++c)
                if (!r.is_null(c)) e.marks += r.text(c);
            entries_.push_back(std::move(e));
        }
    } catch (const std::exception&) {
        entries_.clear();
        return;
    }
    try {
        auto user = db::open_db(db::Database::user);
        for (Entry& e : entries_) {
            const std::string code = common::trim(common::left_chars(e.stock, 4));
            if (code.empty() || !user.table_exists(code)) continue;
            auto r = user.query("select stk_c, stk_diff, stk_qty from " + db::quote_name(code) + " where stk_date = ?",
                                {report_date_key_});
            if (!r.next()) continue;
            e.day.close = static_cast<float>(r.real(0));
            e.day.change = change_percent(r.real(0), r.real(1));
            e.day.volume = static_cast<float>(r.real(2));
        }
    } catch (const std::exception&) {
        // Without user.fan every stock shows zeros.
    }
    if (over) warn("當日資料超過2000筆，只取前2000筆!", "注意");
}

bool F_bali::passes_filters(const Entry& e) const {
    if (common::char_count(common::trim(common::left_chars(e.stock, 4))) != 4) return true;
    if (Chk_flt4.checked() && common::val(T_qty.text()) > e.day.volume) return false;
    if (Chk_flt5.checked() && common::val(T_stkc.text()) > e.day.close) return false;
    return true;
}

void F_bali::fill(ui::Grid& g, Side side, const std::vector<std::size_t>& rows) {
    g.set_visible(false);
    g.clear();
    g.set_rows(static_cast<int>(rows.size()) + 1);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Entry& e = entries_[rows[k]];
        const int row = static_cast<int>(k) + 1;
        const RenderedRow out = render_row(side, e.stock, e.marks, e.day, is_large_cap(e.stock));
        for (int c = 0; c < 12; ++c) {
            const Cell& cell = out.cells[static_cast<std::size_t>(c)];
            g.set_text_matrix(row, c, cell.text);
            if (cell.fore) g.set_cell_fore_color(row, c, *cell.fore);
            if (cell.back) g.set_cell_back_color(row, c, *cell.back);
        }
        bull_count_ += out.bull;
        bear_count_ += out.bear;
    }
    g.set_row_height(-1, kRowHeight);
    g.set_visible(true);
}

void F_bali::C_start_Click() {
    C_start.set_enabled(false);
    read_entries();
    const std::string day = slashed(report_date_text_);
    Label3.set_caption(day + "　高　檔　背　離");
    Label4.set_caption(day + "　低　檔　背　離");
    sel_stks_.clear();
    std::vector<std::size_t> high, low;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!passes_filters(entries_[i])) continue;
        const Placement p = place(entries_[i].marks);
        if (p.high) high.push_back(i);
        if (p.low) low.push_back(i);
    }
    bull_count_ = bear_count_ = 0;
    fill(MSF1, Side::high, high);
    fill(MSF2, Side::low, low);
    set_grid_head();
    L_buy.set_caption("本日多訊: " + std::to_string(bull_count_) + "檔");
    L_sell.set_caption("本日空訊: " + std::to_string(bear_count_) + "檔");
    C_start.set_enabled(true);
}

void F_bali::C_date_Click() {
    const auto day = app::pick_day();
    if (!day) return;
    C_date.set_caption(day->text);
    report_date_text_ = day->text;
    report_date_key_ = day->key;
}

void F_bali::MSF_Click(ui::Grid& g) {
    const int row = g.row();
    if (row < 1 || row >= g.rows()) return;
    const std::string stock = g.text_matrix(row, 0);
    const auto it = std::find(sel_stks_.begin(), sel_stks_.end(), stock);
    const bool select = it == sel_stks_.end();
    if (select && static_cast<int>(sel_stks_.size()) < kMaxRows) sel_stks_.push_back(stock);
    if (!select) sel_stks_.erase(it);
    for (int c = 1; c < 12; ++c) {
        const ui::Color now = g.cell_back_color(row, c);
        if (now == kBearChannel || now == kBullChannel) continue;
        g.set_cell_back_color(row, c, select ? ui::colors::light_cyan : ui::colors::white);
    }
    common::DialogVars& dv = common::dialog_vars();
    if (!dv.quick_view_on || common::char_count(common::trim(common::left_chars(stock, 5))) != 4) return;
    dv.quick_view_stk = stock;
    const std::string shown = C_date.caption();
    dv.quick_view_date = common::picked_to_date_key(shown).value_or(shown);
    if (ui::is_form_registered("F_fast_show")) ui::show_form("F_fast_show");
}

void F_bali::MSF_DblClick(ui::Grid& g) {
    const int row = g.row();
    if (row < 1 || row >= g.rows()) return;
    common::stock_list().stk_list[0] = g.text_matrix(row, 0);
    app::shell().pan_command = "rep_dbclick";
    if (ui::Form* pan = ui::find_form("f_pan")) pan->activate();
}

void F_bali::C_tmp_Click() {
    if (sel_stks_.empty()) {
        warn("無任何股票!!", "注意");
        return;
    }
    export_to_stk_list(sel_stks_);
    warn("匯出完成!", "訊息");
}

void F_bali::check_number(ui::TextBox& box, const char* message) {
    const std::string text = box.text();
    if (text.empty() || common::is_numeric(text)) return;
    warn(message, "注意");
    box.set_focus();
}

ExportRow export_row(const ui::Grid& g, int row) {
    ExportRow out;
    for (int c = 0; c < g.cols(); ++c) out.cells.push_back(g.text_matrix(row, c));
    if (row < g.fixed_rows()) return out;
    const ui::Color stock = g.cell_back_color(row, 0);
    if (stock == kBullStock) out.cells[0] = "▲" + out.cells[0];
    if (stock == kBearStock) out.cells[0] = "▼" + out.cells[0];
    const ui::Color channel = g.cell_back_color(row, 11);
    if (channel == kBullChannel) out.channel_suffix = "　";
    if (channel == kBearChannel) out.channel_suffix = "　　";
    return out;
}

ExportList export_list(const ui::Grid& g, const std::string& title) {
    ExportList list{title, {}};
    for (int r = 0; r < g.rows(); ++r) list.rows.push_back(export_row(g, r));
    return list;
}

std::string summary_html(const std::string& day, const ExportList& high, const ExportList& low) {
    std::string html = "<html><table>" + td(day);
    for (const ExportList* list : {&high, &low}) {
        html += td(std::to_string(list->rows.size()));
        for (const ExportRow& row : list->rows)
            for (std::size_t c = 0; c < row.cells.size(); ++c)
                html += td(c == 0 ? row.cells[0] + row.channel_suffix : row.cells[c]);
    }
    return html;
}

platform::Sheet summary_sheet(const ExportList& high, const ExportList& low) {
    platform::Sheet sheet;
    int row = 1;
    for (const ExportList* list : {&high, &low}) {
        put_texts(sheet, {{list->title}}, row);
        CellTexts texts;
        for (const ExportRow& r : list->rows) texts.push_back(r.cells);
        put_texts(sheet, texts, row + 1);
        row += static_cast<int>(texts.size()) + 2;
    }
    return sheet;
}

void F_bali::C_excel_Click() {
    const std::string day = common::trim(C_date.caption());
    const ExportList high = export_list(MSF1, Label3.caption());
    const ExportList low = export_list(MSF2, Label4.caption());
    const std::filesystem::path html = export_folder() / (day + "bali.htm");
    try {
        std::error_code ec;
        std::filesystem::create_directories(export_folder(), ec);
        common::write_text_file(html.string(), summary_html(day, high, low));
    } catch (const std::exception& e) {
        warn(common::save_error_text(e, platform::shown_path(html)), "錯誤");
    }
    export_workbook({summary_sheet(high, low)}, "量價指標背離彙整");
}

}  // namespace reports::divergence
