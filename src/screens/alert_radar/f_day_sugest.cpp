#include "screens/alert_radar/f_day_sugest.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/stock.h"
#include "data/db/databases.h"
#include "screens/alert_radar/f_sugest.h"
#include "screens/alert_radar/sugest_chart.h"
#include "screens/daily_watch/signal_tables.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace screens::alert_radar {

namespace {

constexpr ui::Color kHeadBack = ui::RGB(80, 80, 150);
constexpr ui::Color kStockBack = ui::colors::periwinkle;
constexpr ui::Color kStarRed = ui::colors::scarlet;
constexpr ui::Color kAdviceBlue = ui::RGB(0, 64, 128);
constexpr int kEnter = 13;
constexpr double kHeadHeight = 300, kRowHeight = 300, kFillerHeight = 310;
constexpr int kShownRows = 30;
// The row count is a 16-bit number.
constexpr long kMaxRows = 32766;

struct Column {
    const char* header;
    double width;
};
constexpr Column kColumns[] = {{"股　　票", 1800}, {"強　　度", 1200}, {"操　作　建　議", 6550}};

std::string stars(long count) {
    std::string s;
    for (long k = 0; k < count; ++k) s += "☆";
    return s;
}

}  // namespace

void open_sugest_history(const std::string& stock_text, const std::string& date_key) {
    app::ShellState& shell = app::shell();
    shell.sugest_stk = stock_text;
    shell.sugest_date = date_key;
    ui::unload_form("F_sugest");
    ui::show_form("F_sugest");
}

F_day_sugest::F_day_sugest() : ui::Form("F_day_sugest", ui::FormKind::document) {
    set_caption("個股預警雷達");
    set_client_size(10335, 10695);
    set_back_color(ui::colors::navy);
    L_date.set_transparent(true);
    L_date.set_font_size(15.75);
    L_date.set_font_bold(true);
    L_date.set_fore_color(ui::colors::pale_cyan);
    for (ui::Label* l : {&Label1, &Label2}) {
        l->set_transparent(true);
        l->set_fore_color(ui::colors::white);
    }
    C_date.set_back_color(ui::colors::yellow);
    C_find.set_back_color(ui::colors::yellow);
    C_start.set_back_color(ui::colors::mint);
    Label3.set_back_color(ui::colors::red);
    Label3.set_fore_color(ui::colors::white);
    Label3.set_font_size(9.75);
    Label3.set_font_bold(true);
    MSF1.set_cols(3);
    MSF1.set_fixed_cols(0);
    MSF1.set_fixed_rows(1);

    C_date.on_click = [this] { C_date_Click(); };
    C_find.on_click = [this] { C_find_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
    T_stkno.on_key_press = [this](int& key) { T_stkno_KeyPress(key); };
    MSF1.on_click = [this] { MSF1_Click(); };
}

void F_day_sugest::Form_Load() {
    list_date.clear();
    try {
        auto user = db::open_db(db::Database::user);
        list_date = daily_watch::newest_date(user, common::kReferenceStock);
    } catch (const std::exception& e) {
        report_read_failure("無法讀取交易日：", e);
    }
    shown_date = daily_watch::shown_from_key(list_date);
    C_date.set_caption(shown_date);
    set_grid_head();
    load_sugest_day();
}

void F_day_sugest::set_grid_head() {
    MSF1.set_rows(1);
    MSF1.clear();
    MSF1.set_row_height(0, kHeadHeight);
    for (int c = 0; c < 3; ++c) {
        MSF1.set_col_width(c, kColumns[c].width);
        MSF1.set_text_matrix(0, c, kColumns[c].header);
        MSF1.set_cell_fore_color(0, c, ui::colors::white);
        MSF1.set_cell_back_color(0, c, kHeadBack);
        MSF1.set_cell_alignment(0, c, ui::CellAlign::center_center);
    }
}

void F_day_sugest::load_sugest_day() {
    L_date.set_caption(daily_watch::slashed_from_key(daily_watch::key_from_shown(shown_date)) + " 個股雷達預警");
    struct Row {
        std::string text;
        long star;
        std::string msg;
    };
    std::vector<Row> rows;
    long n = 0;
    try {
        auto comb = db::open_db(db::Database::comb);
        const auto count = comb.scalar("select count(*) from sugest where stk_date = ?", {list_date});
        n = std::min<long>(count ? static_cast<long>(count->as_integer()) : 0, kMaxRows);
        auto r = comb.query(
            "select a.stk_no, b.stk_name, a.star, a.msg from sugest a left join stkname b"
            " on a.stk_no = b.stk_no where a.stk_date = ? order by a.stk_no limit ?",
            {list_date, static_cast<std::int64_t>(n)});
        while (r.next())
            rows.push_back({daily_watch::row_text(r.text(0), r.text(1)), static_cast<long>(r.integer(2)), r.text(3)});
    } catch (const std::exception& e) {
        report_read_failure("無法讀取個股雷達預警：", e);
    }
    MSF1.set_visible(false);
    MSF1.set_rows(static_cast<int>(std::max<long>(n, kShownRows)) + 1);
    for (int j = 1; j <= static_cast<int>(rows.size()); ++j) {
        const Row& row = rows[j - 1];
        MSF1.set_row_height(j, kRowHeight);
        MSF1.set_cell_alignment(j, 0, ui::CellAlign::left_center);
        MSF1.set_cell_fore_color(j, 0, ui::colors::white);
        MSF1.set_cell_back_color(j, 0, kStockBack);
        MSF1.set_text_matrix(j, 0, row.text);
        MSF1.set_cell_fore_color(j, 1, kStarRed);
        MSF1.set_text_matrix(j, 1, stars(row.star));
        MSF1.set_cell_fore_color(j, 2, kAdviceBlue);
        MSF1.set_text_matrix(j, 2, row.msg);
    }
    for (int j = static_cast<int>(rows.size()) + 1; j <= kShownRows; ++j) MSF1.set_row_height(j, kFillerHeight);
    MSF1.set_visible(true);
}

void F_day_sugest::C_date_Click() {
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (picked.empty()) return;
    C_date.set_caption(picked);
    shown_date = picked;
    list_date = daily_watch::key_from_shown(picked);
    set_grid_head();
    load_sugest_day();
}

void F_day_sugest::MSF1_Click() {
    const int r = MSF1.row();
    MSF1.set_col(0);
    if (r < 1) return;
    const std::string text = MSF1.text_matrix(r, 0);
    // Filler rows name no stock.
    const std::string code = common::stock_code_of(text);
    if (code.empty() || !listed_stock_or_say(code)) return;
    open_sugest_history(text, list_date);
}

void F_day_sugest::C_find_Click() { pick_stock_code(T_stkno); }

void F_day_sugest::C_start_Click() {
    C_start.set_enabled(false);
    const auto found = listed_stock_or_say(T_stkno.text());
    C_start.set_enabled(true);
    if (found) open_sugest_history(*found, list_date);
}

void F_day_sugest::T_stkno_KeyPress(int& key_ascii) {
    if (key_ascii != kEnter) return;
    key_ascii = 0;
    C_start_Click();
}

}  // namespace screens::alert_radar
