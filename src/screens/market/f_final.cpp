#include "screens/market/f_final.h"

#include <algorithm>
#include <exception>

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "screens/ai/pick_tables.h"
#include "screens/market/market_text.h"

namespace screens::market {

namespace {

constexpr double kRowHeight = 280;
constexpr const char* kQuickView = "F_fast_show";

}  // namespace

F_final::F_final() : ui::Form("F_final", ui::FormKind::document) {
    set_caption("個股收盤行情");
    set_client_size(15240, 10125);
    for (int i = 0; i < kGroupButtons; ++i) {
        const int row = i < 19 ? 0 : 1;
        const int pos = i - row * 19;
        C_fast[static_cast<std::size_t>(i)] = std::make_unique<ui::CommandButton>(
            *this, "C_fast(" + std::to_string(i) + ")", kSectorGroups[static_cast<std::size_t>(i)].caption,
            ui::Rect{3600.0 + 600.0 * pos, row == 0 ? 120.0 : 360.0, 615, 255});
        C_fast[static_cast<std::size_t>(i)]->on_click = [this, i] { C_fast_Click(i); };
    }
    C_date.on_click = [this] { C_date_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
    MSF1.on_click = [this] { MSF1_Click(); };
    MSF1.on_dbl_click = [this] { MSF1_DblClick(); };
}

void F_final::Form_Load() {
    try {
        if (const auto newest = db::latest_trading_date()) {
            query_key = common::trim(*newest);
            query_date = screen_date_of_key(query_key);
        }
    } catch (const std::exception& e) {
        report_failure(e);
    }
    C_date.set_caption(query_date);
    for (int i = 0; i < kGroupButtons; ++i)
        sector_jumps[static_cast<std::size_t>(i)] = {kSectorGroups[static_cast<std::size_t>(i)].sector_no, 0};
    C_start_Click();
}

void F_final::C_date_Click() {
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (picked.empty()) return;
    C_date.set_caption(picked);
    query_date = picked;
    query_key = key_of_screen_date(picked);
}

void F_final::C_start_Click() {
    C_start.set_enabled(false);
    set_grid_head();
    count_day_rows();
    load_final_grid();
    C_start.set_enabled(true);
}

void F_final::set_grid_head() {
    write_grid_head(MSF1, kFinalColumns);
    MSF1.set_visible(true);
}

void F_final::count_day_rows() {
    std::int64_t n = 0;
    try {
        db::Connection c = db::open_db(db::Database::comb);
        if (const auto v = c.scalar("select count(*) from alldata where stk_date = ?", {query_key}))
            n = v->as_integer();
    } catch (const std::exception& e) {
        report_failure(e);
    }
    MSF1.set_visible(false);
    MSF1.set_rows(static_cast<int>(n) + 1);
    MSF1.set_row_height(-1, kRowHeight);
    MSF1.set_visible(true);
}

void F_final::load_final_grid() {
    MSF1.set_visible(false);
    for (SectorJump& j : sector_jumps) j.first_row = 0;
    int k = 0;
    try {
        db::Connection c = db::open_db(db::Database::comb);
        db::Rows r = query_final_day(c, query_key);
        const int market_col = r.column("market");
        while (r.next()) {
            ++k;
            // The count may differ from the rows the join returns.
            ensure_row(MSF1, k, kRowHeight);
            // Rows come in code order, so the first row of a group is where it starts.
            const int b = jump_button(group_of(r.text("stk_no")), static_cast<int>(r.integer(market_col)));
            if (b >= 0 && sector_jumps[static_cast<std::size_t>(b)].first_row == 0)
                sector_jumps[static_cast<std::size_t>(b)].first_row = static_cast<std::int16_t>(std::min(k, 32767));
            const FinalRow row = final_row(r, query_key);
            for (int col = 0; col < kFinalCols; ++col) put_cell(MSF1, k, col, row[static_cast<std::size_t>(col)]);
        }
    } catch (const std::exception& e) {
        report_failure(e);
    }
    if (k + 1 < MSF1.rows()) MSF1.set_rows(k + 1);
    MSF1.set_visible(true);
}

void F_final::C_fast_Click(int index) {
    if (index < 0 || index >= kGroupButtons) return;
    const int row = sector_jumps[static_cast<std::size_t>(index)].first_row;
    if (row > 0 && row < MSF1.rows()) MSF1.set_top_row(row);
}

void F_final::MSF1_Click() {
    common::DialogVars& dv = common::dialog_vars();
    if (!dv.quick_view_on) return;
    MSF1.set_col(0);
    const int r = MSF1.row();
    if (r < 1) return;
    const std::string text = MSF1.text_matrix(r, 0);
    if (common::char_count(common::trim(common::left_chars(text, 5))) != 4) return;
    dv.quick_view_stk = text;
    dv.quick_view_date = query_key;
    if (ui::is_form_registered(kQuickView)) ui::show_form(kQuickView);
}

void F_final::MSF1_DblClick() {
    MSF1.set_col(0);
    const int r = MSF1.row();
    if (r < 1) return;
    const std::string text = MSF1.text_matrix(r, 0);
    if (text.empty()) return;
    ai::hand_to_chart(text);
}

}  // namespace screens::market
