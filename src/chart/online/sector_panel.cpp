#include "chart/online/sector_panel.h"

#include <exception>

#include "chart/chart_state.h"
#include "chart/online/slot_feed.h"
#include "chart/online/quote_grid.h"
#include "chart/shell/f_pan.h"
#include "common/format.h"
#include "common/dates.h"
#include "data/remote/odbc_connection.h"
#include "data/remote/settings.h"
#include "ui/palette.h"

namespace chart {

namespace {

void put(ui::Grid& g, int row, int col, const std::string& text, ui::CellAlign align, ui::Color color) {
    g.set_text_matrix(row, col, text);
    g.set_cell_alignment(row, col, align);
    g.set_cell_fore_color(row, col, color);
}

// Tells a fault of the panel once, on the panel's title line.
void show_class_fault(f_pan& w, FeedState& feed, const std::string& text) {
    std::string& now = feed.class_fault;
    if (now == text) return;
    now = text;
    if (!text.empty()) w.L_class.set_caption(text);
}

}  // namespace

std::string slashed_roc_date(const std::string& digits) {
    if (digits.size() != 7) return {};
    return digits.substr(0, 3) + "/" + digits.substr(3, 2) + "/" + digits.substr(5, 2);
}

void fill_class_grid(f_pan& w, const std::vector<remote::SectorRow>& rows) {
    if (rows.empty()) return;
    const std::string day = rows.front().stk_date;
    if (const std::string t = slashed_roc_date(common::date_key_to_picked(day).value_or("")); !t.empty())
        w.L_class.set_caption(t + " 類股漲跌幅排行");
    ui::Grid& g = w.MSF_class;
    if (g.rows() < kSectorRows + 1) g.set_rows(kSectorRows + 1);
    int r = 0;
    for (const remote::SectorRow& row : rows) {
        if (row.stk_date != day || r >= kSectorRows) break;
        ++r;
        // The machine's locale never changes the decimal point.
        const std::string rate = common::format_number(static_cast<double>(row.stk_rate), "0.00") + "%";
        const ui::Color rate_color = row.stk_rate > 0   ? ui::market::rise
                                     : row.stk_rate < 0 ? ui::market::fall_text
                                                        : ui::colors::blue;
        put(g, r, 0, row.stk_name, ui::CellAlign::left_center, ui::colors::navy);
        put(g, r, 1, rate, ui::CellAlign::center_center, rate_color);
        put(g, r, 2, std::to_string(row.up1), ui::CellAlign::left_center, ui::market::rise);
        put(g, r, 3, std::to_string(row.evn), ui::CellAlign::left_center, ui::colors::navy);
        put(g, r, 4, std::to_string(row.dw1), ui::CellAlign::left_center, ui::market::fall_text);
        put(g, r, 5, std::to_string(row.up2), ui::CellAlign::left_center, ui::market::rise);
        put(g, r, 6, std::to_string(row.dw2), ui::CellAlign::left_center, ui::market::fall_text);
    }
    // Rows of an earlier, longer day would read as today's.
    for (int k = r + 1; k < g.rows(); ++k) {
        for (int c = 0; c < g.cols(); ++c) g.set_text_matrix(k, c, "");
    }
}

void class_show(f_pan& w, FeedState& feed) {
    try {
        auto settings = remote::server_settings(remote::Server::sectors);
        if (!settings) {
            show_class_fault(w, feed, kSlotLinkFault);
            return;
        }
        auto c = remote::Connection::open(*settings);
        if (!c) {
            show_class_fault(w, feed, kSlotLinkFault);
            return;
        }
        auto rows = remote::read_dayclass(*c);
        if (!rows) {
            show_class_fault(w, feed, kNoSectorDay);
            return;
        }
        fill_class_grid(w, *rows);
        show_class_fault(w, feed, "");
    } catch (const std::exception&) {
        show_class_fault(w, feed, kNoSectorDay);
    }
}

}  // namespace chart
