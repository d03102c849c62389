#include "reports/fund/f_report1.h"

#include <algorithm>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "ui/palette.h"

namespace reports::fund {

namespace {

constexpr ui::Color kTitleBack = ui::colors::apricot;
constexpr const char* kWhole = "###,###,###";
constexpr double kRowStep = 360;
constexpr double kRowHeight = 375;
// The width a revenue figure may take over its bar: the bars' pitch less a
// gap to the next figure.
constexpr double kFigureRoom = 565 - 60;

const FrameLayout kLayout{
    .label1 = {240, 180, 1215, 255},
    .t_stk = {1440, 120, 975, 330},
    .c_find = {2400, 120, 375, 375},
    .c_start = {2880, 120, 1215, 375},
    .band = {240, 540, 13695, 375},
    .l_stk = {240, 570, 13695, 315},
};

// A column of a table: its left edge and width.
struct Col {
    double left, width;
};

}  // namespace

ui::Color sign_color(double v) { return v > 0 ? ui::colors::red : v < 0 ? ui::market::fall_text : ui::colors::black; }

std::string rate_text(double v) { return v != 0 ? common::format_number(v, "###0.00") + "%" : "-"; }

F_report1::F_report1()
    : FundPage("F_report1", "月/季報營收資料", 14175, 8445, kLayout), P_mon{*this, "P_mon", {240, 960, 13695, 1935}} {
    P_mon.set_back_color(ui::colors::white);
    P_mon.set_auto_redraw(true);
    build_tables();
}

void F_report1::build_tables() {
    auto fixed = [this](const std::string& text, const ui::Rect& r, ui::Color back, bool bold, double pt = 9.75) {
        auto l = make_label("Label_fix", text, r, ui::colors::black, ui::Align::center, back, bold);
        l->set_border(true);
        if (pt != 9.75) l->set_font({kPageFont, pt, bold});
        fixed_labels.push_back(std::move(l));
    };
    auto unit = [this](double right, double top) {
        fixed_labels.push_back(make_label("Label_unit", "單位:仟元", {right - 1215, top + 60, 1155, 255},
                                          ui::colors::black, ui::Align::right, std::nullopt, false));
    };
    auto values = [this](ControlArray<ui::Label>& arr, const char* name, int count, Col col, double top,
                         ui::Color fore) {
        arr.resize(static_cast<std::size_t>(count + 1));
        for (int i = 1; i <= count; ++i) {
            auto l = make_label(name, "-", {col.left, top + kRowStep * (i - 1), col.width, kRowHeight}, fore,
                                ui::Align::right, ui::colors::white, false);
            l->set_border(true);
            arr[static_cast<std::size_t>(i)] = std::move(l);
        }
    };
    auto numbers = [&](Col col, int count, double top) {
        for (int i = 1; i <= count; ++i)
            fixed(std::to_string(i), {col.left, top + kRowStep * (i - 1), col.width, kRowHeight}, ui::colors::white,
                  true);
    };
    auto year_header = [this](ControlArray<ui::Label>& arr, const char* name, const char* text, const ui::Rect& r) {
        auto l = make_label(name, text, r, ui::colors::black, ui::Align::center, ui::colors::pale_yellow, true);
        l->set_border(true);
        arr.push_back(std::move(l));
    };

    // Monthly table.
    {
        const Col m0{240, 375}, rev0{600, 1095}, g0{1680, 855}, m1{2520, 375}, rev1{2880, 1095}, g1{3960, 855},
            ttl{4800, 1215}, g2{6000, 1095}, arv{7080, 1095};
        fixed("每 月 營 收 金 額", {240, 2880, 7935, kRowHeight}, kTitleBack, true, 11.25);
        unit(240 + 7935, 2880);
        year_header(L_y0, "L_y0", "91年度", {240, 3240, 2295, kRowHeight});
        year_header(L_y1, "L_y1", "92年度", {2520, 3240, 5655, kRowHeight});
        const std::pair<Col, const char*> heads[] = {{m0, "月"},        {rev0, "營收"}, {g0, "年增率"},
                                                     {m1, "月"},        {rev1, "營收"}, {g1, "年增率"},
                                                     {ttl, "累計營收"}, {g2, "年增率"}, {arv, "達成率"}};
        for (const auto& [col, text] : heads)
            fixed(text, {col.left, 3600, col.width, kRowHeight}, ui::colors::pale_yellow, true);
        numbers(m0, 12, 3960);
        numbers(m1, 12, 3960);
        values(L_mon0, "L_mon0", 12, rev0, 3960, ui::colors::violet);
        values(L_yrate1, "L_yrate1", 12, g0, 3960, ui::colors::black);
        values(L_mon1, "L_mon1", 12, rev1, 3960, ui::colors::violet);
        values(L_yrate2, "L_yrate2", 12, g1, 3960, ui::colors::black);
        values(L_ttl, "L_ttl", 12, ttl, 3960, ui::colors::dark_red);
        values(L_yrate3, "L_yrate3", 12, g2, 3960, ui::colors::black);
        values(L_arv1, "L_arv1", 12, arv, 3960, ui::colors::blue);
    }

    // Pre-tax and after-tax tables.
    const Col q0{8280, 375}, p0{8640, 1215}, g0{9840, 855}, q1{10680, 375}, p1{11040, 1215}, g1{12240, 855},
        arv{13080, 855};
    struct Quarterly {
        const char* title;
        const char* profit;
        double top;
        ControlArray<ui::Label>*prev, *prev_growth, *cur, *cur_growth, *achievement;
        const char *n_prev, *n_prev_growth, *n_cur, *n_cur_growth, *n_achievement;
    };
    const Quarterly tables[] = {
        {"每 季 稅 前 盈 餘", "稅前盈餘", 2880, &L_btex0, &L_yrate4, &L_btex1, &L_yrate5, &L_arv2, "L_btex0",
         "L_yrate4", "L_btex1", "L_yrate5", "L_arv2"},
        {"每 季 稅 後 盈 餘", "稅後盈餘", 5760, &L_atex0, &L_yrate6, &L_atex1, &L_yrate7, &L_arv3, "L_atex0",
         "L_yrate6", "L_atex1", "L_yrate7", "L_arv3"},
    };
    for (const Quarterly& t : tables) {
        fixed(t.title, {8280, t.top, 5655, kRowHeight}, kTitleBack, true, 11.25);
        unit(8280 + 5655, t.top);
        year_header(L_y0, "L_y0", "91年度", {8280, t.top + 360, 2415, kRowHeight});
        year_header(L_y1, "L_y1", "92年度", {10680, t.top + 360, 3255, kRowHeight});
        const std::pair<Col, const char*> heads[] = {{q0, "季"},     {p0, t.profit}, {g0, "年增率"}, {q1, "季"},
                                                     {p1, t.profit}, {g1, "年增率"}, {arv, "達成率"}};
        for (const auto& [col, text] : heads)
            fixed(text, {col.left, t.top + 720, col.width, kRowHeight}, ui::colors::pale_yellow, true);
        const double rows = t.top + 1080;
        numbers(q0, 4, rows);
        numbers(q1, 4, rows);
        values(*t.prev, t.n_prev, 4, p0, rows, ui::colors::violet);
        values(*t.prev_growth, t.n_prev_growth, 4, g0, rows, ui::colors::black);
        values(*t.cur, t.n_cur, 4, p1, rows, ui::colors::violet);
        values(*t.cur_growth, t.n_cur_growth, 4, g1, rows, ui::colors::black);
        values(*t.achievement, t.n_achievement, 4, arv, rows, ui::colors::deep_blue);
    }
}

bool F_report1::query(db::Connection& c) {
    const auto r = query_revenue(c, T_stk.text());
    if (!r) return false;
    L_stk.set_caption(r->code + " " + r->name);
    for (std::size_t t = 0; t < 3; ++t) {
        L_y1[t]->set_caption(std::to_string(r->year) + "年度");
        L_y0[t]->set_caption(std::to_string(r->year - 1) + "年度");
    }
    draw_chart(*r);
    fill_tables(*r);
    return true;
}

void F_report1::draw_chart(const RevenueReport& r) {
    ui::Canvas& p = P_mon;
    const double w = p.scale_width(), h = p.scale_height(), base = h - 250;
    p.cls();
    p.set_fore_color(ui::RGB(200, 0, 230));
    p.set_current_x(50);
    p.set_current_y(20);
    p.print("月營收(億)");
    // The caption's foot: a figure that would reach into the caption stands
    // below it.
    const double caption_right = 50 + p.text_width("月營收(億)"), caption_bottom = 20 + p.text_height();
    p.set_fore_color(ui::colors::black);
    p.line(0, base, w, base, ui::colors::deep_green);
    // Without a month above zero there is nothing to scale the bars by.
    if (r.series_max <= 0) return;

    // The bars rise from the base into the room under the caption's foot
    // and a figure's height, the highest one a tenth short of it: the line
    // through their tops stays under the caption, and each figure stands
    // whole over its bar, below the caption.
    const double figure_h = p.text_height();
    const double room = std::max(0.0, base - caption_bottom - figure_h);
    const double scale = room / (1.1 * r.series_max);
    const std::size_t first = r.series.size() > 24 ? r.series.size() - 24 : 0;
    const auto top_of = [&](std::size_t i) { return base - r.series[i].revenue * scale; };
    for (std::size_t i = first; i < r.series.size(); ++i) {
        const double k = static_cast<double>(i - first);
        const ChartMonth& m = r.series[i];
        const double top = top_of(i);
        p.filled_box(230 + 565 * k, top, 430 + 565 * k, h - 255, ui::RGB(238, 188, 255));
        if (i > first) p.line(565 * k - 220, top_of(i - 1), 565 * k + 345, top, ui::colors::violet);

        const bool january = common::right_chars(m.ym, 2) == "01";
        p.set_current_x((january ? 120 : 240) + 565 * k);
        p.set_current_y(h - 220);
        const std::string month = common::right_chars(m.ym, 2);
        const std::string year = m.ym.size() > 2 ? m.ym.substr(0, m.ym.size() - 2) : "";
        p.print(january ? year + "/" + month : month);
    }
    // The figures over the whole line: each on a patch of the chart's own
    // colour above its bar, which the line breaks for. Each keeps to its own
    // bar's slot, in a smaller size where it is wider, so that neighbours
    // stay apart.
    for (std::size_t i = first; i < r.series.size(); ++i) {
        const double k = static_cast<double>(i - first);
        const double top = top_of(i);
        const double x = 170 + 565 * k;
        double y = std::max(0.0, top - figure_h);
        if (x < caption_right && y < caption_bottom) y = caption_bottom;
        const std::string figure = common::format_number(r.series[i].revenue / 100000, "##0.0");
        const double foot = y + p.text_height(figure);
        p.filled_box(x, y, x + std::min(p.text_width(figure), kFigureRoom), foot, p.back_color());
        p.print_within(x, y, figure, ui::RGB(57, 138, 176), kFigureRoom);
        p.set_fore_color(ui::colors::black);
    }
}

void F_report1::fill_tables(const RevenueReport& r) {
    auto rate = [](ui::Label& l, double v) {
        l.set_fore_color(sign_color(v));
        l.set_caption(rate_text(v));
    };
    for (std::size_t i = 1; i <= 12; ++i) {
        const MonthEntry& prev = r.months[i];
        L_mon0[i]->set_caption(common::format_number(prev.revenue, kWhole));
        rate(*L_yrate1[i], prev.growth);

        const MonthEntry& cur = r.months[12 + i];
        if (cur.revenue != 0) {
            L_mon1[i]->set_caption(common::format_number(cur.revenue, kWhole));
            rate(*L_yrate2[i], cur.growth);
            L_ttl[i]->set_caption(common::format_number(common::round_even(cur.total), kWhole));
            rate(*L_yrate3[i], cur.total_growth);
            L_arv1[i]->set_caption(rate_text(cur.achievement));
        } else {
            for (auto* arr : {&L_mon1, &L_yrate2, &L_ttl, &L_yrate3, &L_arv1}) (*arr)[i]->set_caption("-");
        }
    }
    struct Table {
        const std::array<QuarterEntry, 13>& entries;
        ControlArray<ui::Label>&prev, &prev_growth, &cur, &cur_growth, &achievement;
    };
    const Table tables[] = {{r.pretax, L_btex0, L_yrate4, L_btex1, L_yrate5, L_arv2},
                            {r.aftertax, L_atex0, L_yrate6, L_atex1, L_yrate7, L_arv3}};
    for (const Table& t : tables) {
        for (std::size_t j = 1; j <= 4; ++j) {
            const QuarterEntry& prev = t.entries[4 + j];
            t.prev[j]->set_caption(common::format_number(prev.profit, kWhole));
            rate(*t.prev_growth[j], prev.growth);
            const QuarterEntry& cur = t.entries[8 + j];
            if (cur.profit != 0) {
                t.cur[j]->set_caption(common::format_number(cur.profit, kWhole));
                rate(*t.cur_growth[j], cur.growth);
                t.achievement[j]->set_caption(rate_text(cur.achievement));
            } else {
                for (auto* arr : {&t.cur, &t.cur_growth, &t.achievement}) (*arr)[j]->set_caption("-");
            }
        }
    }
}

}  // namespace reports::fund
