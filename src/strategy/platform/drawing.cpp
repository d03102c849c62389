#include "strategy/platform/drawing.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/eval/eval_error.h"
#include "strategy/platform/statement_runner.h"
#include "strategy/program/token.h"

namespace strategy::platform {

namespace {

using eval::EvalError;

double number(const std::string& part) {
    if (!common::is_numeric(part)) throw EvalError(EvalError::type_mismatch, "參數不是數字: " + part);
    return common::val(part);
}

int whole(const std::string& part) { return static_cast<int>(common::round_even(number(part))); }

std::vector<std::string> parts_of(const std::string& params, std::size_t n) {
    std::vector<std::string> p = split_slash_params(params);
    p.resize(std::max(p.size(), n));
    return p;
}

int pane_of(const std::string& part) {
    const int pane = whole(part);
    if (pane < 0 || pane >= kPanes) throw EvalError(EvalError::subscript, "圖層 " + part);
    return pane;
}

}  // namespace

int ChartGeometry::bar_step() const { return static_cast<int>(common::round_even(chart_bar_w * 112)); }

void DrawingBlock::start_run() {
    for (auto& objs : draw_obj_buf) objs.clear();
    draw_obj_aux.clear();
    for (int i = 0; i < 14; ++i) show_val_names[static_cast<std::size_t>(i)].clear();
    pane_lo.fill(0);
    pane_hi.fill(0);
}

float Drawing::value(const std::string& part) const { return param_value(st_, part); }

double Drawing::bar_x(int pass_offset) const {
    const double slots = common::round_even(pass_offset + g_.chart_right_gap + 1);
    return g_.chart_main_w - 80 - slots * g_.chart_bar_w * 112;
}

double Drawing::point_x(int pass_offset, float offset) const {
    return bar_x(pass_offset) + g_.bar_span() / 2 + g_.bar_step() * static_cast<double>(offset);
}

double Drawing::main_y(float v) const { return g_.chart_main_h - (v - g_.chart_bottom_prc) * g_.chart_prc_scale; }

void Drawing::append(int pane, const DrawObject& o) {
    auto& objs = b_.draw_obj_buf[static_cast<std::size_t>(pane)];
    if (static_cast<int>(objs.size()) >= kMaxPaneObjects) throw EvalError(EvalError::subscript, "圖形物件超過 2550 個");
    objs.push_back(o);
}

void Drawing::widen(int pane, std::initializer_list<float> values) {
    const auto p = static_cast<std::size_t>(pane);
    if (b_.draw_obj_buf[p].size() == 1) b_.pane_lo[p] = b_.pane_hi[p] = *values.begin();
    for (float v : values) {
        b_.pane_lo[p] = std::min(b_.pane_lo[p], v);
        b_.pane_hi[p] = std::max(b_.pane_hi[p], v);
    }
}

void Drawing::show_value(int pane, const std::vector<std::string>& p, std::size_t at, float v, std::int32_t colour,
                         int pass_offset) {
    if (whole(p[at]) != 1) return;
    const int slot = pane * 3 + whole(p[at + 1]) - 1;
    if (slot < 0 || slot >= kShowSlots || pass_offset > kMaxShowOffset)
        throw EvalError(EvalError::subscript, "顯示數值位置超出範圍");
    const auto s = static_cast<std::size_t>(slot);
    b_.show_val_names[s] = p[at + 2];
    b_.show_vals[s][static_cast<std::size_t>(pass_offset)] = v;
    b_.show_val_colors[s] = colour;
}

void Drawing::straight_line(const std::string& params, int pass_offset, bool chart_run) {
    if (!chart_run) return;
    const std::vector<std::string> p = parts_of(params, 13);
    const float off1 = value(p[0]), v1 = value(p[1]), off2 = value(p[3]), v2 = value(p[4]);
    const int ext1 = whole(p[2]), ext2 = whole(p[5]);
    const double width = whole(p[6]), style = whole(p[7]);
    const auto colour = static_cast<std::int32_t>(number(p[8]));
    const int pane = pane_of(p[9]);
    show_value(pane, p, 10, v1, colour, pass_offset);
    const double x1 = point_x(pass_offset, off1), x2 = point_x(pass_offset, off2);
    if (pane > 0) {
        append(pane, {210, x1, v1, x2, v2, width, style, static_cast<double>(colour)});
        widen(pane, {v1});
        return;
    }
    const double y1 = main_y(v1), y2 = main_y(v2);
    const auto line = [&](double ax, double ay, double bx, double by) {
        append(0, {210, ax, ay, bx, by, width, style, static_cast<double>(colour)});
    };
    if (ext1 != 1 && ext2 != 1) {
        line(x1, y1, x2, y2);
        return;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return;
    const double left = 50, right = g_.chart_main_w - 80, top = 40, bottom = g_.chart_main_h - 30;
    double ax = 0, ay = 0, bx = 0, by = 0;  // the line at the two edges it meets
    if (std::fabs(static_cast<float>(dy)) < std::fabs(static_cast<float>(dx))) {
        const double fl = (x1 - left) / std::fabs(dx), fr = (right - x1) / std::fabs(dx);
        ax = left;
        bx = right;
        ay = dx >= 0 ? y1 - dy * fl : y1 + dy * fl;
        by = dx >= 0 ? y1 + dy * fr : y1 - dy * fr;
    } else {
        const double ft = (y1 - top) / std::fabs(dy), fb = (bottom - y1) / std::fabs(dy);
        ay = top;
        by = bottom;
        ax = dy >= 0 ? x1 - dx * ft : x1 + dx * ft;
        bx = dy >= 0 ? x1 + dx * fb : x1 - dx * fb;
    }
    if (ext1 == 1 && ext2 == 1) line(ax, ay, bx, by);
    else if (ext1 == 1 && ext2 == 0) line(ax, ay, x2, y2);
    else if (ext1 == 0 && ext2 == 1) line(x1, y1, bx, by);
}

void Drawing::step_line(const std::string& params, int pass_offset) {
    const std::vector<std::string> p = parts_of(params, 9);
    const float vc = value(p[0]), vp = value(p[1]);
    const double width = whole(p[2]), style = whole(p[3]);
    const auto colour = static_cast<std::int32_t>(number(p[4]));
    const int pane = pane_of(p[5]);
    show_value(pane, p, 6, vc, colour, pass_offset);
    const double x = bar_x(pass_offset), step = g_.bar_step(), c = colour;
    if (pane == 0) {
        const double yc = main_y(vc), yp = main_y(vp);
        append(0, {212, x, yc, x + step, yc, width, style, c});
        append(0, {212, x, yc, x, yp, width, style, c});
        append(0, {212, x - step, yp, x, yp, width, style, c});
        return;
    }
    append(pane, {212, x, vc, x - step, vp, width, style, c});
    widen(pane, {vc, vp});
}

void Drawing::show_text(const std::string& params, int pass_offset) {
    const std::vector<std::string> p = parts_of(params, 9);
    const float off = value(p[0]), v = value(p[1]);
    const double size = whole(p[2]), bold = whole(p[3]);
    const auto colour = static_cast<std::int32_t>(number(p[7]));
    const int pane = pane_of(p[8]);
    std::string text = p[5];
    if (text.starts_with("&")) {
        if (text.back() == '#') text = common::single_text(st_.custom.find_custom_slot(common::mid_chars(text, 2)));
        else if (text.size() >= 3 && text[1] == 'V' && text[2] >= 'a' && text[2] <= 'z')
            text = common::single_text(st_.scalar_vals[static_cast<std::size_t>(text[2] - 'a')]);
        else if (common::char_count(text) == 4 && text[2] >= '1' && text[2] <= '9')
            text = st_.str_vals[static_cast<std::size_t>(text[2] - '1')];
        else text = st_.str_vals[9];
    }
    if (static_cast<int>(b_.draw_obj_aux.size()) + 2 > kMaxAuxTexts)
        throw EvalError(EvalError::subscript, "文字超過 500 個");
    b_.draw_obj_aux.push_back(p[6]);
    const auto font_at = static_cast<double>(b_.draw_obj_aux.size());
    b_.draw_obj_aux.push_back(text);
    const double y = pane == 0 ? main_y(v) : v;
    append(pane, {215, point_x(pass_offset, off), y, size, bold, font_at, font_at + 1, static_cast<double>(colour)});
}

void Drawing::bar_shape(const std::string& params, int pass_offset) {
    const std::vector<std::string> p = parts_of(params, 8);
    const float v1 = value(p[0]), v2 = value(p[1]);
    const double fill = whole(p[2]);
    const auto colour = static_cast<std::int32_t>(number(p[3]));
    const int pane = pane_of(p[4]);
    show_value(pane, p, 5, v1, colour, pass_offset);
    const double x = bar_x(pass_offset), step = g_.bar_step();
    if (pane == 0) {
        append(0, {219, x, main_y(v1), x + step, main_y(v2), fill, 0, static_cast<double>(colour)});
        return;
    }
    append(pane, {219, x, v1, x + step, v2, fill, 0, static_cast<double>(colour)});
    widen(pane, {v1, v2});
}

void Drawing::pane_title(const std::string& params, int pass_offset) {
    if (pass_offset != 0) return;
    const std::string digit = common::left_chars(params, 1);
    const int pane = digit.size() == 1 && digit[0] >= '0' && digit[0] <= '3' ? digit[0] - '0' : -1;
    if (pane < 0) throw EvalError(EvalError::subscript, "圖層 " + digit);
    b_.script_pane_texts[static_cast<std::size_t>(pane)] = common::mid_chars(params, 2, 10);
}

void Drawing::scale_sub_panes() {
    for (std::size_t p = 1; p < kPanes; ++p) {
        const double range = static_cast<double>(b_.pane_hi[p]) - b_.pane_lo[p];
        const double scale = range == 0 ? 0 : g_.chart_pane_h / (range * 1.4);
        const double bottom = b_.pane_lo[p] - range * 0.2;
        const auto to_twips = [&](double v) {
            return range == 0 ? g_.chart_pane_h / 2 : g_.chart_pane_h - (v - bottom) * scale;
        };
        for (DrawObject& o : b_.draw_obj_buf[p]) {
            o[2] = to_twips(o[2]);
            if (o[0] != 215) o[4] = to_twips(o[4]);
        }
    }
}

}  // namespace strategy::platform
