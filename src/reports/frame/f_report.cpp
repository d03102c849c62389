#include "reports/frame/f_report.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "app/f_save_stock.h"
#include "app/repdesk.h"
#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/paths.h"
#include "reports/frame/rep_files.h"
#include "ui/dialogs.h"
#include "ui/main_frame.h"
#include "ui/palette.h"

namespace reports {

namespace {

// A share's row: a four-character code and a blank (index codes have three
// characters, empty rows none).
bool is_share_text(const std::string& stock) {
    return common::char_count(common::trim(common::left_chars(stock, 5))) == 4;
}

// Rows of 310 twips come out at 21 whole pixels, and 26 of them overrun the
// grid's 546 pixels by its border, which brings scroll bars that cover the
// last row and the first column; at 20 pixels the whole page shows.
constexpr double kRowHeight = 300;
// The grids' design font, and the smallest size it may step down to so that
// the widest price shows whole.
constexpr const char* kGridFont = "新細明體";
constexpr double kGridFontSize = 9;
constexpr double kSmallestGridFontSize = 7;
constexpr int kGridRowCount = kGridRows + 1;  // the header row and 25 list rows
constexpr const char* kRepdesk = "repdesk.inf";

}  // namespace

ReportWindow::ReportWindow(const ReportDef& def) : ui::Form(def.form, ui::FormKind::document), def_(def) {
    set_caption(def.shown_caption());
    set_client_size(15240, 9930);
    L_title.set_caption(def.shown_caption());
    L_title.set_font({"標楷體", 15.75, true});
    for (ui::Label* l : {&L_title, &Label4, &Label2, &L_total_page}) l->set_transparent(true);
    for (ui::Shape* s : {&Shape4, &Shape3}) {
        s->set_fill_style(ui::FillStyle::solid);
        s->set_fill_color(ui::colors::gray);
        s->set_border_color(ui::colors::gray);
    }
    T_page.set_text("1");
    for (auto& v : rep_sel) v.assign(kRepSelEntries + 1, std::string());

    C_req.on_click = [this] { C_req_Click(); };
    C_setup.on_click = [this] { C_setup_Click(); };
    C_exit.on_click = [this] { C_exit_Click(); };
    C_top.on_click = [this] { go_rep_page(0); };
    C_forward.on_click = [this] { go_rep_page(1); };
    C_next.on_click = [this] { go_rep_page(2); };
    C_last.on_click = [this] { go_rep_page(3); };
    T_page.on_key_press = [this](int& key) { T_page_KeyPress(key); };
    for (int k = 0; k < 2; ++k) {
        MSF[static_cast<std::size_t>(k)].on_click = [this, k] { MSF_Click(k); };
        MSF[static_cast<std::size_t>(k)].on_dbl_click = [this, k] { MSF_DblClick(k); };
    }
    C_all.on_click = [this] { C_all_Click(); };
    C_page.on_click = [this] { C_page_Click(); };
    C_cls.on_click = [this] { C_cls_Click(); };
    C_none.on_click = [this] { C_none_Click(); };
    C_inv.on_click = [this] { C_inv_Click(); };
    C_tmp.on_click = [this] { C_tmp_Click(); };
    C_pnt.on_click = [this] { C_pnt_Click(); };
}

std::string ReportWindow::data_file(const std::string& name) const {
    return db::folders().native_data_file(name).string();
}

RepQuery ReportWindow::shown_query() const {
    const bool range = rep_range == "1";
    return {rep_date, range, range ? rep_date2 : rep_date, rep_top, rep_market, rep_ratio};
}

bool ReportWindow::single_list() const { return is_single_list(def_, shown_query()); }

void ReportWindow::Form_Load() {
    apply_rep_desk();
    for (ui::Grid& g : MSF) {
        g.set_rows(kGridRowCount);
        g.set_fixed_rows(1);
        g.set_fixed_cols(0);
        g.set_row_height(-1, kRowHeight);
    }
    try {
        rep_date2 = db::trading_date_back(0).value_or("");
        rep_date = def_.start_days_back ? db::trading_date_back(def_.start_days_back).value_or("") : rep_date2;
    } catch (const std::exception& e) {
        ui::message_box("無法讀取最近交易日：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
    // Widths are whole pixels inside the grid's one-pixel border, rounded
    // down, so that the columns of a full row never need a scroll bar.
    const int inner_px = ui::twips_to_pixels(MSF[0].width()) - 2;
    for (ui::Grid& g : MSF) {
        g.set_cols(def_.rep_cols());
        g.set_left_col(0);
        for (int c = 0; c < def_.rep_cols(); ++c) {
            const ReportColumn& col = def_.columns[static_cast<std::size_t>(c)];
            g.set_col_width(c, ui::pixels_to_twips(static_cast<int>(col.width * inner_px)));
            if (col.align == ColumnAlign::left) g.set_col_alignment(c, ui::CellAlign::left_center);
            if (col.align == ColumnAlign::right) g.set_col_alignment(c, ui::CellAlign::right_center);
            if (col.align == ColumnAlign::center) g.set_col_alignment(c, ui::CellAlign::center_center);
        }
    }
    fit_grid_font();
    // A report window fills the main window's client area.
    if (ui::MainFrame::current()) set_window_state(ui::WindowState::maximized);
    rep_market = def_.default_market;
    rep_top = def_.default_top;
    rep_ratio = def_.default_ratio;
    rep_range = param_layout(def_.params).always_range ? "1" : "0";
    rep_page = 0;
    set_rep_heads();
    try {
        run_rep();
    } catch (const std::exception& e) {
        rep_rows = 0;  // the cache files of an earlier run are not this report's
        ui::message_box("報表無法計算：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
    go_rep_page(0);
}

void ReportWindow::fit_grid_font() {
    std::vector<std::pair<int, std::string>> widest;
    for (int c = 0; c < def_.rep_cols(); ++c) {
        const std::string& text = def_.columns[static_cast<std::size_t>(c)].widest;
        if (!text.empty()) widest.emplace_back(c, text);
    }
    MSF[0].fit_font(kGridFont, widest, kGridFontSize, kSmallestGridFontSize);
    for (ui::Grid& g : MSF) g.set_font(MSF[0].font());
}

void ReportWindow::apply_rep_desk() {
    app::RepDesk desk;
    desk.back_color = ui::colors::white;
    desk.title_color = ui::colors::navy;
    desk.label_color = ui::colors::black;
    const std::string path = data_file(kRepdesk);
    if (common::file_exists(path)) {
        try {
            desk = app::read_repdesk(path);
        } catch (const std::exception& e) {
            ui::message_box("報表桌布設定檔 repdesk.inf 內容有誤，以預設顏色顯示。\n" + db::logged_message(e),
                            ui::Buttons::ok, ui::Icon::exclamation, "注意");
        }
    }
    rep_desk_mode = desk.mode;
    if (desk.colour_mode()) {
        rep_desk_color = desk.back_color;
        app::shell().rep_wallpaper.clear();
    } else {
        app::shell().rep_wallpaper = desk.picture;
    }
    if (!paint_desk())
        ui::message_box("報表桌布圖檔無法讀取：" + desk.picture, ui::Buttons::ok, ui::Icon::exclamation, "注意");
    rep_title_color = desk.title_color;
    L_title.set_fore_color(rep_title_color);
    rep_label_color = desk.label_color;
    for (ui::Label* l : {&Label4, &Label2, &L_total_page}) l->set_fore_color(rep_label_color);
}

bool ReportWindow::paint_desk() {
    clear_picture();
    if (rep_desk_mode == "1") {
        set_back_color(rep_desk_color);
        return true;
    }
    set_back_color(ui::colors::white);
    const auto native = platform::try_native_path(app::shell().rep_wallpaper);
    return native && load_picture(native->string());
}

void ReportWindow::set_rep_heads() {
    const RepQuery shown = shown_query();
    std::string title = report_title(def_.title_caption ? def_.title_caption(shown) : def_.caption, shown);
    if (no_figures_) title += "　" + def_.no_figures_text;
    L_title.set_caption(title);
    const bool by_market = (def_.market_option || def_.market_filter) && rep_market >= 1 && rep_market <= 4;
    const auto& names = def_.list_names[static_cast<std::size_t>(by_market ? rep_market - 1 : 0)];
    for (int k = 0; k < 2; ++k) {
        ui::Grid& g = MSF[static_cast<std::size_t>(k)];
        g.set_row(0);
        for (int c = 0; c < def_.rep_cols(); ++c) {
            const ReportColumn& col = def_.columns[static_cast<std::size_t>(c)];
            g.set_cell_fore_color(0, c, ui::colors::white);
            g.set_cell_back_color(0, c, palette::header_back);
            const std::string& header = k == 1 && !col.header2.empty() ? col.header2 : col.header;
            // The row number's "No." keeps the grid's own alignment.
            if (c > 0 || header != "No.") g.set_cell_alignment(0, c, ui::CellAlign::center_center);
            g.set_text_matrix(0, c, header.empty() ? names[static_cast<std::size_t>(k)] : header);
        }
    }
}

void ReportWindow::run_rep() {
    const RepQuery q = shown_query();
    // Until the lists are written the pages follow the query alone, so a
    // failed run still pages through empty lists.
    rep_rows = def_.row_bound == RowBound::ranking_count ? rep_top : 0;
    rep_pages = page_count(rep_rows, single_list() ? kMergedRows : kGridRows);
    L_total_page.set_caption(std::to_string(rep_pages));
    auto comb = db::open_db(db::Database::comb);
    const ReportLists lists = run_report(def_, q, comb);
    comb.close();
    write_report_cache(def_, lists, db::folders().native_data);
    no_figures_ = lists.no_figures;
    rep_rows = lists.rows;
    rep_pages = lists.pages;
    fit_rep_sel();
    L_total_page.set_caption(std::to_string(rep_pages));
}

int ReportWindow::rep_sel_size() const { return static_cast<int>(rep_sel[0].size()) - 1; }

void ReportWindow::fit_rep_sel() {
    // Every row of the longest list, however long, has its entry: in one
    // list over both grids each side holds 25 rows of every page.
    const int needed = single_list() ? rep_pages * kGridRows : rep_rows;
    const int size = std::max(kRepSelEntries, needed);
    if (size != rep_sel_size())
        for (auto& v : rep_sel) v.resize(static_cast<std::size_t>(size) + 1);
}

void ReportWindow::C_req_Click() {
    common::DialogVars& dv = common::dialog_vars();
    dv.query_ok = false;
    ui::show_form_modal(def_.query_form);
    if (!dv.query_ok) return;

    RepQuery q;
    ReportLists lists;
    try {
        // Every value of the file counts; those the report does not ask for
        // stay as shown.
        const std::string path = data_file(param_file_name(def_.number));
        q = def_.read_query ? def_.read_query(path, shown_query())
                            : query_from_params(read_rep_params(path, def_.params, params_of(shown_query())), path,
                                                def_.params, def_.max_top);
        if (q == shown_query()) return;
        // The new lists are computed and written before the window takes the
        // query: a failure leaves title, pages, selection and cache as they were.
        auto comb = db::open_db(db::Database::comb);
        lists = run_report(def_, q, comb);
        comb.close();
        write_report_cache(def_, lists, db::folders().native_data);
    } catch (const std::exception& e) {
        ui::message_box("查詢失敗，報表維持原內容。\n" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                        "注意");
        return;
    }
    rep_page = 0;
    take_query(q);
    for (auto& v : rep_sel) std::fill(v.begin(), v.end(), std::string());
    no_figures_ = lists.no_figures;
    rep_rows = lists.rows;
    rep_pages = lists.pages;
    fit_rep_sel();
    L_total_page.set_caption(std::to_string(rep_pages));
    set_rep_heads();
    go_rep_page(0);
}

void ReportWindow::take_query(const RepQuery& q) {
    rep_date = q.date;
    rep_range = q.range ? "1" : "0";
    rep_date2 = q.date2;
    rep_top = q.top;
    rep_market = q.market;
    rep_ratio = q.ratio;
}

void ReportWindow::go_rep_page(int mode) {
    int page = rep_page;
    switch (mode) {
    case 0:
        if (rep_page != 1) page = 1;
        break;
    case 1:
        if (rep_page >= 2) page = rep_page - 1;
        break;
    case 2:
        if (rep_page < rep_pages) page = rep_page + 1;
        break;
    case 3:
        // An empty result keeps its page 1.
        if (rep_pages >= 1 && rep_page != rep_pages) page = rep_pages;
        break;
    default: break;
    }
    if (page == rep_page) return;
    show_page(page, true);
}

void ReportWindow::show_page(int page, bool hide_grids) {
    if (hide_grids)
        for (ui::Grid& g : MSF) g.set_visible(false);
    for (ui::Grid& g : MSF) g.clear();
    set_rep_heads();
    rep_page = page;
    last_toggle_ = {-1, 0};
    T_page.set_text(std::to_string(rep_page));
    if (single_list()) {
        fill_rep_page_merged();
    } else {
        fill_rep_page(1);
        fill_rep_page(2);
    }
    if (hide_grids)
        for (ui::Grid& g : MSF) g.set_visible(true);
}

void ReportWindow::fill_cells(ui::Grid& g, int grid_row, const ReportRow& row, const std::string& entry) {
    for (int c = 0; c < def_.rep_cols() && c < static_cast<int>(row.size()); ++c) {
        const ReportCell& cell = row[static_cast<std::size_t>(c)];
        g.set_cell_fore_color(grid_row, c, cell.fore);
        g.set_cell_back_color(grid_row, c,
                              cell.back == palette::white && !entry.empty() ? palette::selection : cell.back);
        const bool percent = def_.columns[static_cast<std::size_t>(c)].fill_percent && !cell.text.empty();
        g.set_text_matrix(grid_row, c,
                          percent ? common::format_number(common::val(cell.text), "##0.00") + "%" : cell.text);
    }
}

void ReportWindow::fill_rep_page(int k) {
    const int first = (rep_page - 1) * kGridRows;  // list rows before the page
    const int count = std::min(rep_page * kGridRows, rep_rows) - first;
    if (count <= 0) return;
    const auto rows = read_page_cache(data_file(cache_file_name(def_.number, k)), def_.rep_cols(), first, count);
    auto& sel = rep_sel[static_cast<std::size_t>(k - 1)];
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const int entry = first + static_cast<int>(j) + 1;
        fill_cells(MSF[static_cast<std::size_t>(k - 1)], static_cast<int>(j) + 1, rows[j],
                   entry <= rep_sel_size() ? sel[static_cast<std::size_t>(entry)] : std::string());
    }
}

void ReportWindow::fill_rep_page_merged() {
    const int first = (rep_page - 1) * kMergedRows;
    const int count = std::min(rep_page * kMergedRows, rep_rows) - first;
    if (count <= 0) return;
    const auto rows = read_page_cache(data_file(cache_file_name(def_.number, 1)), def_.rep_cols(), first, count);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MergedPlace p = merged_place(first + static_cast<int>(i) + 1);
        const auto& sel = rep_sel[static_cast<std::size_t>(p.grid)];
        fill_cells(MSF[static_cast<std::size_t>(p.grid)], p.grid_row, rows[i],
                   p.entry <= rep_sel_size() ? sel[static_cast<std::size_t>(p.entry)] : std::string());
    }
}

void ReportWindow::redraw_rep_page() {
    // The page shown, not the page box: a number typed there without Enter
    // names no page the command worked on.
    for (ui::Grid& g : MSF) g.set_visible(false);
    show_page(rep_page, false);
    for (ui::Grid& g : MSF) g.set_visible(true);
}

void ReportWindow::T_page_KeyPress(int& key_ascii) {
    if (key_ascii != ui::keys::enter) return;
    const std::string box = T_page.text();
    if (box.empty()) return;
    if (!common::is_numeric(box)) {
        ui::message_box(def_.page_message, ui::Buttons::ok, ui::Icon::exclamation, "注意");
        T_page.set_focus();
        return;
    }
    const double v = common::val(box);
    if (v == rep_page || v < 1 || v > rep_pages) return;
    show_page(static_cast<int>(common::round_even(v)), false);
}

void ReportWindow::C_setup_Click() {
    app::shell().wallpaper_for_desk = 0;
    ui::show_form_modal("F_repdesk_setup");
    apply_rep_desk();
}

void ReportWindow::C_exit_Click() { unload(); }

// ---- row commands

std::string* ReportWindow::sel_entry(int grid, int j) {
    const int entry = (rep_page - 1) * kGridRows + j;
    if (entry < 1 || entry > rep_sel_size()) return nullptr;
    return &rep_sel[static_cast<std::size_t>(grid)][static_cast<std::size_t>(entry)];
}

void ReportWindow::toggle_row(int index, int r) {
    ui::Grid& g = MSF[static_cast<std::size_t>(index)];
    std::string* entry = sel_entry(index, r);
    const bool selected = g.cell_back_color(r, 0) == palette::selection;
    for (int c = def_.rep_cols() - 1; c >= 0; --c) {
        // 0 is the grid's default, white: the cells of an empty row.
        const ui::Color back = g.cell_back_color(r, c);
        if (selected && back == palette::selection) g.set_cell_back_color(r, c, palette::white);
        if (!selected && (back == palette::white || back == 0)) g.set_cell_back_color(r, c, palette::selection);
    }
    if (entry) *entry = selected ? std::string() : g.text_matrix(r, 1);
}

void ReportWindow::MSF_Click(int index) {
    ui::Grid& g = MSF[static_cast<std::size_t>(index)];
    const int r = g.row();
    g.set_col(0);
    last_toggle_ = {-1, 0};
    if (r < 1) return;
    if (def_.ignore_empty_rows && g.text_matrix(r, 1).empty()) return;
    toggle_row(index, r);
    last_toggle_ = {index, r};

    common::DialogVars& dv = common::dialog_vars();
    if (!dv.quick_view_on) return;
    const std::string stock = g.text_matrix(r, 1);
    if (!is_share_text(stock)) return;
    dv.quick_view_stk = stock;
    dv.quick_view_date = rep_date;
    if (ui::is_form_registered("F_fast_show")) ui::show_form("F_fast_show");
}

void ReportWindow::MSF_DblClick(int index) {
    ui::Grid& g = MSF[static_cast<std::size_t>(index)];
    // The first press of a double click arrives as a click: its toggle is
    // taken back, so handing a stock to the chart leaves the selection alone.
    if (last_toggle_ == std::pair{index, g.row()}) toggle_row(index, g.row());
    last_toggle_ = {-1, 0};
    if (g.row() < 1) return;
    const std::string stock = g.text_matrix(g.row(), 1);
    // A row without a stock (below the end of the list) hands nothing over.
    if (common::trim(stock).empty() || (def_.ignore_empty_rows && !is_share_text(stock))) return;
    common::stock_list().stk_list[0] = stock;
    app::shell().pan_command = "rep_dbclick";
    if (ui::Form* pan = ui::find_form("f_pan")) pan->activate();
}

void ReportWindow::C_all_Click() {
    auto stock_of = [](const ReportRow& row) { return row.size() > 1 ? row[1].text : std::string(); };
    if (single_list()) {
        const auto rows = read_page_cache(data_file(cache_file_name(def_.number, 1)), def_.rep_cols(), 0, rep_rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const MergedPlace p = merged_place(static_cast<int>(i) + 1);
            if (p.entry <= rep_sel_size())
                rep_sel[static_cast<std::size_t>(p.grid)][static_cast<std::size_t>(p.entry)] = stock_of(rows[i]);
        }
    } else {
        for (int k = 1; k <= 2; ++k) {
            const auto rows = read_page_cache(data_file(cache_file_name(def_.number, k)), def_.rep_cols(), 0,
                                              std::min(rep_rows, rep_sel_size()));
            auto& sel = rep_sel[static_cast<std::size_t>(k - 1)];
            for (std::size_t i = 0; i < rows.size(); ++i) sel[i + 1] = stock_of(rows[i]);
        }
    }
    redraw_rep_page();
}

void ReportWindow::C_page_Click() {
    for (int k = 0; k < 2; ++k)
        for (int j = 1; j <= kGridRows; ++j)
            if (std::string* e = sel_entry(k, j)) *e = MSF[static_cast<std::size_t>(k)].text_matrix(j, 1);
    redraw_rep_page();
}

void ReportWindow::C_cls_Click() {
    for (int k = 0; k < 2; ++k)
        for (int j = 1; j <= kGridRows; ++j)
            if (std::string* e = sel_entry(k, j)) e->clear();
    redraw_rep_page();
}

void ReportWindow::C_none_Click() {
    for (auto& v : rep_sel) std::fill(v.begin(), v.end(), std::string());
    redraw_rep_page();
}

void ReportWindow::C_inv_Click() {
    for (int k = 0; k < 2; ++k)
        for (int j = 1; j <= kGridRows; ++j)
            if (std::string* e = sel_entry(k, j))
                *e = e->empty() ? MSF[static_cast<std::size_t>(k)].text_matrix(j, 1) : std::string();
    redraw_rep_page();
}

void ReportWindow::C_tmp_Click() {
    const std::size_t n = static_cast<std::size_t>(std::clamp(rep_rows, 0, rep_sel_size()));
    // A stock selected in both lists is saved once, where list 1 has it.
    std::vector<std::string> entries;
    std::unordered_set<std::string> saved;
    for (const auto& list : rep_sel)
        for (std::size_t i = 1; i <= n; ++i)
            if (!list[i].empty() && saved.insert(list[i]).second) entries.push_back(list[i]);
    if (entries.empty()) {
        ui::message_box("沒有選擇任何股票!!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    const auto path = app::ask_list_file_to_save("*.sel", saved_list_name(def_.saved_list_word(), shown_query()));
    if (!path || !app::save_list_file(*path, entries)) return;
    ui::message_box("存檔完畢", ui::Buttons::ok, ui::Icon::exclamation, "訊息");
}

void ReportWindow::C_pnt_Click() {
    if (!ui::choose_printer()) return;
    if (!print_page_plain_or_not()) ui::message_box("列印失敗!!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
}

bool ReportWindow::print_page_plain_or_not() {
    std::vector<ui::Control*> hidden{&C_req,  &C_setup, &C_exit, &C_top,  &C_forward,    &C_next,
                                     &C_last, &C_pnt,   &C_tmp,  &C_all,  &C_none,       &C_page,
                                     &C_cls,  &C_inv,   &Label4, &Label2, &L_total_page, &T_page};
    for (ui::Control* c : hidden) c->set_visible(false);
    bool plain = false;
    // The buttons and the desk come back whatever the printing did.
    struct Restore {
        ReportWindow& w;
        const std::vector<ui::Control*>& hidden;
        const bool& plain;
        ~Restore() {
            if (plain) {
                w.L_title.set_fore_color(w.rep_title_color);
                w.paint_desk();
            }
            for (ui::Control* c : hidden) c->set_visible(true);
        }
    } restore{*this, hidden, plain};
    plain = ui::message_box("不列印背景?", ui::Buttons::yes_no, ui::Icon::question, "注意") == ui::Button::yes;
    if (plain) {
        L_title.set_fore_color(palette::header_back);
        clear_picture();
        set_back_color(ui::colors::white);
    }
    return ui::print_form(*this);
}

void register_report(const ReportDef& def) {
    if (def.rep_cols() < 1 || def.rep_cols() > kMaxReportCols || !def.compute)
        throw std::logic_error("report " + def.form + ": 1 to 12 columns and a computation are needed");
    ui::register_form_as<ReportWindow>(def.form, [&def] { return std::make_unique<ReportWindow>(def); });
}

}  // namespace reports
