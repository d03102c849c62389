#include "script/editor/listing_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ui/dialogs.h"

namespace script::editor {

namespace {

constexpr double kCursorSlack = 100;
constexpr double kCursorWidth = 80;
constexpr double kCursorHeight = 150;
// The cursor block stands in the blank (one U+3000) before its place, so it
// never covers the token that starts there.
constexpr double kCursorLead = 130;
constexpr double kScrollUpAbove = 160;

}  // namespace

void ListingView::wrap_line_rows() {
    cur_line = std::clamp(cur_line, 1, lines_listed());
    const int entry_row = cur_row;
    cur_row = line_row;
    const int rows_before = display_row_count(rows_of(cur_line));
    const LineLayout layout = store_edit_line();
    draw_stored_line(cur_line, line_row);
    redraw_below(rows_before);
    if (layout.overflow) ui::message_box(kTooManyRows, ui::Buttons::ok, ui::Icon::none, {});
    place_cursor(layout, entry_row);
    scroll_to_cursor();
}

void ListingView::place_cursor(const LineLayout& layout, int entry_row) {
    // A real position, or for a placement request the last place that qualifies.
    const bool request = cur_tok < 0;
    struct Candidate {
        double x, y;
        int item, row;
    };
    std::optional<Candidate> found;
    const int places = static_cast<int>(layout.places.size());
    for (int k = 0; k < places; ++k) {
        const int s = line_row + layout.places[k].row;
        const double x = layout.places[k].x, y = row_text_y(s);
        if (!request) {
            // A cursor among the tokens an overflowing line cannot show stands after the last shown.
            if (k == cur_tok || (k == places - 1 && cur_tok > k)) {
                cursor_x = std::round(x);
                cursor_y = y;
                cur_row = s;
            }
        } else if (x - kCursorSlack <= cursor_x) {
            const bool on_row = cur_tok == -1 ? y < cursor_y : cur_tok == -3 ? s == entry_row : s == line_row;
            if (on_row) found = Candidate{x, y, k, s};
        }
    }
    if (!request) return;
    if (found) {
        cursor_x = std::round(found->x);
        cursor_y = found->y;
        cur_tok = found->item;
        cur_row = found->row;
    } else {
        cursor_x = kCursorHomeX;
        cur_tok = 0;
        cur_row = line_row;
        cursor_y = row_text_y(line_row);
    }
}

void ListingView::scroll_to_cursor() {
    // One row at most each way.
    if (cursor_y > host_.area_height() - kRowHeight) {
        ++top_row;
        redraw_listing();
        cursor_y -= kRowHeight;
        --line_row;
        --cur_row;
    }
    if (cursor_y < kScrollUpAbove && top_row > 1) {
        --top_row;
        redraw_listing();
        cursor_y += kRowHeight;
        ++line_row;
        ++cur_row;
    }
}

void ListingView::draw_row(int s, const std::string& text) {
    host_.fill_band(band_top(s), band_bottom(s, host_.text_height()));
    if (!text.empty()) print_row(s, text);
}

void ListingView::draw_stored_line(int line, int s) {
    const LineRows& l = rows_of(line);
    for (int r = 0; r < kMaxLineRows; ++r)
        if (r == 0 || !l[r].empty()) draw_row(s + r, l[r]);
}

int ListingView::draw_lines_from(int first_line, int s, int last_row) {
    for (int a = std::max(first_line, 1); a <= lines_listed(); ++a) {
        const LineRows& l = rows_of(a);
        for (int r = 0; r < kMaxLineRows; ++r) {
            if (r > 0 && l[r].empty()) continue;
            if (s > last_row) return s;
            draw_row(s++, l[r]);
        }
    }
    return s;
}

void ListingView::erase_rows(int s, int n) {
    host_.fill_band(band_top(s), band_bottom(s + n - 1, host_.text_height()));
}

void ListingView::redraw_listing() {
    host_.clear_area();
    int d = 0;
    for (int a = 1; a <= lines_listed(); ++a) {
        const LineRows& l = rows_of(a);
        for (int r = 0; r < kMaxLineRows; ++r) {
            if (r > 0 && l[r].empty()) continue;
            ++d;
            if (d >= top_row && d - top_row < shown_rows_) redraw_row(d - top_row + 1, l[r]);
        }
    }
}

int ListingView::listed_rows() const {
    int total = 0;
    for (int a = 1; a <= lines_listed(); ++a) total += display_row_count(rows_of(a));
    return total;
}

void ListingView::keep_view_in_listing() {
    const int total = listed_rows();
    if (top_row > total) top_row = std::max(1, total - shown_rows_ + 1);
}

void ListingView::blink_cursor() {
    const double left = cursor_x - kCursorLead;
    host_.invert_box(left, cursor_y, left + kCursorWidth, cursor_y + kCursorHeight);
}

void ListingView::move_up() {
    --cur_row;
    if (cur_row >= line_row) {
        cur_tok = -1;
        wrap_line_rows();
        return;
    }
    const int left = cur_line;
    if (cur_line <= 1) {
        cur_tok = 0;
    } else {
        draw_stored_line(cur_line, line_row);
        --cur_line;
        line_row -= display_row_count(rows_of(cur_line));
        cur_tok = -1;
    }
    check_line_no = left;
    check_left_line();
    load_line();
    wrap_line_rows();
}

void ListingView::move_down() {
    ++cur_row;
    const int k = cur_row - line_row;
    const LineRows& l = rows_of(cur_line);
    if (k >= 0 && k < kMaxLineRows && !l[k].empty()) {
        cur_tok = -3;
        wrap_line_rows();
        return;
    }
    const int left = cur_line;
    if (cur_line < lines_listed()) {
        draw_stored_line(cur_line, line_row);
        line_row += display_row_count(l);
        ++cur_line;
        cur_tok = -4;
    }
    check_line_no = left;
    check_left_line();
    load_line();
    wrap_line_rows();
}

}  // namespace script::editor
