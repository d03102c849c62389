#include "reports/broker/f_class_trade.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/format.h"
#include "data/db/databases.h"
#include "reports/broker/broker_window.h"
#include "ui/palette.h"

namespace reports::broker {

namespace {

constexpr double kPaneW = 7575;

constexpr std::array<const char*, 5> kPageCaptions{"大盤 電子 金融 塑膠", "水泥 化工 鋼鐵 運輸", "造紙 汽車 營建 紡織",
                                                   "機電 電器 玻璃 觀光", "食品 橡膠 百貨 其他"};
constexpr std::array<ui::Color, 5> kPageFaces{ui::colors::yellow, ui::colors::white, ui::colors::light_green,
                                              ui::colors::light_cyan, ui::colors::peach};
constexpr std::array<const char*, 4> kSlotCaptions{"左上", "左下", "右上", "右下"};

// A price as the read-outs show it: plain, at most seven significant digits.
std::string plain(float v) {
    std::ostringstream o;
    o.precision(7);
    o << v;
    return o.str();
}

ui::Color by_sign(double v, double ref) {
    return v > ref ? ui::colors::red : v < ref ? ui::colors::dark_green : ui::colors::black;
}

}  // namespace

F_class_trade::F_class_trade() : ui::Form("F_class_trade", ui::FormKind::document) {
    set_caption("類股趨勢");
    set_client_size(15120, 10590);
    set_back_color(ui::colors::navy);
    for (int p = 0; p < 5; ++p) {
        C_page[p] = std::make_unique<ui::CommandButton>(*this, "C_page" + std::to_string(p), kPageCaptions[p],
                                                        ui::Rect{-60.0 + 1800 * p, 120, 1815, 255});
        C_page[p]->set_back_color(kPageFaces[p]);
        C_page[p]->on_click = [this, p] { C_page_Click(p); };
    }
    for (int s = 0; s < 4; ++s) {
        Label2[s] = std::make_unique<ui::Label>(*this, "Label2_" + std::to_string(s), kSlotCaptions[s],
                                                ui::Rect{9600.0 + 1440 * s, 150, 495, 255});
        Label2[s]->set_back_color(ui::colors::yellow);
        Label2[s]->set_alignment(ui::Align::center);
        Cb_cls[s] =
            std::make_unique<ui::ComboBox>(*this, "Cb_cls" + std::to_string(s),
                                           ui::Rect{10080.0 + 1440 * s, 120, 735, 300}, ui::ComboStyle::dropdown_list);
        Cb_cls[s]->on_click = [this, s] { Cb_cls_Click(s); };

        Slot& sl = panes[s];
        const double left = s < 2 ? 0 : 7560, top = s % 2 == 0 ? 420 : 5520;
        const std::string n = std::to_string(s);
        sl.P_m = std::make_unique<ui::Canvas>(*this, "P_m" + n, ui::Rect{left, top, kPaneW, 2655});
        sl.P_kd = std::make_unique<ui::Canvas>(*this, "P_kd" + n, ui::Rect{left, top + 2640, kPaneW, 1215});
        sl.P_macd = std::make_unique<ui::Canvas>(*this, "P_macd" + n, ui::Rect{left, top + 3840, kPaneW, 1215});
        for (ui::Canvas* c : {sl.P_m.get(), sl.P_kd.get(), sl.P_macd.get()}) c->set_back_color(ui::colors::white);
        auto label = [&n](ui::Canvas& c, const char* name, const char* caption, ui::Rect r, ui::Color fore) {
            auto l = std::make_unique<ui::Label>(c, std::string(name) + n, caption, r);
            l->set_transparent(true);
            l->set_fore_color(fore);
            return l;
        };
        auto caption = [&](ui::Canvas& c, const char* name, const char* text, ui::Rect r, ui::Color fore,
                           ui::Color back) {
            auto l = label(c, name, text, r, fore);
            l->set_transparent(false);
            l->set_back_color(back);
            l->set_alignment(ui::Align::center);
            l->set_font_bold(true);
            l->set_font_size(11.25);
            return l;
        };
        sl.L_title = caption(*sl.P_m, "L_title", "大盤", {0, 0, 735, 255}, ui::colors::magenta, ui::colors::yellow);
        sl.L_date = label(*sl.P_m, "L_date", "930505", {840, 0, 735, 255}, ui::colors::violet);
        sl.L_date->set_font_bold(true);
        sl.L_date->set_font_size(9.75);
        const std::array<std::pair<const char*, std::unique_ptr<ui::Label>*>, 6> values{{{"開:", &sl.L_o},
                                                                                         {"高:", &sl.L_h},
                                                                                         {"低:", &sl.L_l},
                                                                                         {"收:", &sl.L_c},
                                                                                         {"差:", &sl.L_diff},
                                                                                         {"量:", &sl.L_qty}}};
        for (int i = 0; i < 6; ++i) {
            const double x = 1680 + 960.0 * i;
            sl.captions.push_back(label(*sl.P_m, ("Label" + std::to_string(13 + i) + "_").c_str(), values[i].first,
                                        {x, 0, 255, 195}, ui::colors::deep_blue));
            *values[i].second = label(*sl.P_m, ("L_v" + std::to_string(i) + "_").c_str(), "",
                                      {x + 240, 0, i == 5 ? 855.0 : 735.0, 195}, ui::colors::black);
        }
        sl.captions.push_back(caption(*sl.P_kd, "Label9_", "KD", {0, 0, 735, 255}, ui::colors::white, ui::colors::red));
        sl.L_k = label(*sl.P_kd, "L_k", "K:", {120, 360, 615, 255}, ui::colors::red);
        sl.L_d = label(*sl.P_kd, "L_d", "D:", {120, 660, 615, 255}, ui::colors::dark_green);
        sl.L_kd = label(*sl.P_kd, "L_kd", "S:", {120, 960, 615, 195}, ui::colors::black);
        sl.captions.push_back(
            caption(*sl.P_macd, "Label11_", "MACD", {0, 0, 735, 255}, ui::colors::white, ui::colors::deep_blue));
        sl.L_dif = label(*sl.P_macd, "L_dif", "D:", {120, 360, 615, 255}, ui::colors::red);
        sl.L_m = label(*sl.P_macd, "L_m", "M:", {120, 660, 615, 255}, ui::colors::dark_green);
        sl.L_dm = label(*sl.P_macd, "L_dm", "S:", {120, 960, 615, 195}, ui::colors::black);
    }
}

void F_class_trade::Form_Load() {
    try {
        auto user = db::open_db(db::Database::user);
        cls_date = read_cls_date(user);
    } catch (const std::exception& e) {
        report_read_failure(e);
    }
    cls_ready = false;
    for (const ClsIndex& c : kClsIndices)
        for (auto& cb : Cb_cls) cb->add_item(c.name);
    cls_page = 0;
    for (int s = 0; s < 4; ++s) refresh_slot(s, kClsPages[0][s]);
    cls_ready = true;
}

void F_class_trade::C_page_Click(int p) {
    if (p < 0 || p > 4) return;
    cls_page = p;
    cls_ready = false;
    for (int s = 0; s < 4; ++s) refresh_slot(s, kClsPages[p][s]);
    cls_ready = true;
}

void F_class_trade::Cb_cls_Click(int s) {
    if (!cls_ready) return;
    const int n = Cb_cls[s]->list_index();
    if (n >= 0 && n < static_cast<int>(kClsIndices.size())) refresh_slot(s, n);
    cls_ready = true;
}

void F_class_trade::refresh_slot(int s, int n) {
    clear_cls_panes(s);
    cls_index = n;
    try {
        auto user = db::open_db(db::Database::user);
        load_stk_bars(tables, user, kClsIndices[n].code, cls_date);
    } catch (const std::exception& e) {
        tables.bars = {};
        report_read_failure(e);
    }
    calc_kd(tables);
    calc_macd(tables);
    calc_sar(tables);
    draw_cls_charts(s);
}

void F_class_trade::clear_cls_panes(int s) {
    Slot& sl = panes[s];
    for (ui::Canvas* c : {sl.P_m.get(), sl.P_kd.get(), sl.P_macd.get()}) {
        c->cls();
        c->line(735, 0, 735, c->scale_height(), ui::colors::deep_blue);
    }
    ui::Canvas& kd = *sl.P_kd;
    const double w = kd.scale_width();
    kd.line(735, 50, w, 50, ui::colors::silver);
    kd.line(735, 1150, w, 1150, ui::colors::silver);
    kd.set_draw_style(ui::DrawStyle::dot);
    for (double y : {600.0, 270.0, 930.0}) kd.line(735, y, w, y, ui::colors::silver);
    kd.set_draw_style(ui::DrawStyle::solid);
}

void F_class_trade::draw_cls_charts(int s) {
    Slot& sl = panes[s];
    const auto& bars = tables.bars;
    const auto& kd = tables.kd;
    const auto& macd = tables.macd;
    const auto& sar = tables.sar;
    const double step = (sl.P_m->scale_width() - 735) / 61;
    const double b = std::nearbyint(step * 0.85);
    auto x = [step](int r) { return 735 + (r - 40) * step; };

    // Price pane.
    double H = 0, L = 99999, V = 0;
    int end = 41;  // the first row not drawn
    for (; end <= 100 && bars[end][col_c] != 0; ++end) {
        H = std::max<double>(H, bars[end][col_h]);
        L = std::min<double>(L, bars[end][col_l]);
        V = std::max<double>(V, bars[end][col_qty]);
    }
    ui::Canvas& pm = *sl.P_m;
    const double h = pm.scale_height();
    if (end > 41) {
        const double spread = H > L ? H - L : std::max(1.0, H * 0.01);  // one price: a band around it
        const double base = L - spread * 0.05;
        const double scale = h / (spread * 1.1);
        auto y = [&](double v) { return h - (v - base) * scale; };
        // Whole-number grid values need a whole step.
        const double g = std::max(1.0, cls_grid_step(base));
        // Each label stands beside its line, whole between the title row
        // and the pane's foot (the KD pane's title box lies under it): one
        // that cannot, its line too near the top or the foot, moves in as
        // far as its line stays beside it, else it is left out.
        const double label_h = pm.text_height();
        const double label_top = sl.L_title->top() + sl.L_title->height();
        pm.set_draw_style(ui::DrawStyle::dot);
        for (double v = std::floor(base / 100) * 100; v <= std::round(H * 1.05); v += g) {
            const double at = y(v);
            pm.line(735, at, pm.scale_width(), at, ui::colors::silver);
            const double top = std::min(std::max(at - 60, label_top), h - label_h);
            if (at < top || at > top + label_h) continue;
            pm.set_fore_color(ui::colors::black);
            pm.set_current_x(200);
            pm.set_current_y(top);
            const long whole = std::lround(v);
            pm.print((whole >= 0 ? " " : "") + std::to_string(whole));
        }
        pm.set_draw_style(ui::DrawStyle::solid);
        for (int r = 41; r < end; ++r) {
            const ui::Color c = bars[r][col_c] >= bars[r][col_o] ? ui::colors::red : ui::colors::dark_green;
            pm.filled_box(x(r) - b / 2, y(bars[r][col_o]), x(r) + b / 2, y(bars[r][col_c]), c);
            pm.line(x(r), y(bars[r][col_h]), x(r), y(bars[r][col_l]), c);
        }
        const ui::Color magenta = ui::colors::magenta;
        for (int r = 41; r <= 100; ++r) {
            if (sar[r + 1][0] == kNoKd || sar[r + 1][1] == kNoKd) break;
            const float up = sar[r][0], dn = sar[r][1];
            const bool down_line = (up == 0 && dn > 0) || (up > 0 && dn > 0 && sar[r - 1][1] > 0);
            const bool up_line = (dn == 0 && up > 0) || (up > 0 && dn > 0 && !(sar[r - 1][1] > 0));
            if (down_line) pm.line(x(r - 1), y(sar[r - 1][1]), x(r), y(dn), magenta);
            else if (up_line) pm.line(x(r - 1), y(sar[r - 1][0]), x(r), y(up), magenta);
        }
    }

    // KD pane.
    ui::Canvas& pk = *sl.P_kd;
    const double k_h = pk.scale_height();
    const double vs = V > 0 ? (k_h * 0.5) / V : 0;
    for (int r = 41; r <= 100 && kd[r][0] != kNoKd; ++r) {
        pk.filled_box(x(r) - b / 2, k_h - vs * bars[r][col_qty] - 50, x(r) + b / 2, k_h - 50, ui::colors::light_pink);
        pk.line(x(r - 1), 1150 - 11 * kd[r - 1][0], x(r), 1150 - 11 * kd[r][0], ui::colors::red);
        pk.line(x(r - 1), 1150 - 11 * kd[r - 1][1], x(r), 1150 - 11 * kd[r][1], ui::colors::dark_green);
        sl.L_k->set_caption("K:" + common::format_number(kd[r][0], "#0.00"));
        sl.L_d->set_caption("D:" + common::format_number(kd[r][1], "#0.00"));
        sl.L_kd->set_fore_color(kd[r][0] >= kd[r][1] ? ui::colors::red : ui::colors::dark_green);
        sl.L_kd->set_caption(common::format_number(kd[r][0] - kd[r][1], "#0.00"));
    }

    // MACD pane.
    double hi = -999, lo = 999;
    int mend = 41;
    for (; mend <= 100 && macd[mend][0] != kNoMacd; ++mend) {
        hi = std::max({hi, static_cast<double>(macd[mend][0]), static_cast<double>(macd[mend][1])});
        lo = std::min({lo, static_cast<double>(macd[mend][0]), static_cast<double>(macd[mend][1])});
        sl.L_dif->set_caption("D:" + common::format_number(macd[mend][0], "#0.00"));
        sl.L_m->set_caption("M:" + common::format_number(macd[mend][1], "#0.00"));
        sl.L_dm->set_fore_color(macd[mend][0] >= macd[mend][1] ? ui::colors::red : ui::colors::dark_green);
        sl.L_dm->set_caption(common::format_number(macd[mend][0] - macd[mend][1], "#0.00"));
    }
    hi = std::max(hi, 0.4);
    lo = std::min(lo, -0.4);
    ui::Canvas& pc = *sl.P_macd;
    const double m_h = pc.scale_height();
    const double m_base = lo - (hi - lo) * 0.05, m_scale = m_h / ((hi - lo) * 1.1);
    auto my = [&](double v) { return m_h - (v - m_base) * m_scale; };
    for (int r = 41; r < mend; ++r) {
        const float dif = macd[r][0], sig = macd[r][1];
        if (dif != sig)
            pc.filled_box(x(r) - b / 2, my(dif - sig), x(r) + b / 2, my(0),
                          dif > sig ? ui::RGB(250, 177, 69) : ui::RGB(150, 200, 255));
        pc.line(x(r - 1), my(macd[r - 1][0]), x(r), my(dif), ui::colors::red);
        pc.line(x(r - 1), my(macd[r - 1][1]), x(r), my(sig), ui::colors::dark_green);
    }

    // The newest day.
    const auto& nd = bars[100];
    const float prev = nd[col_c] - nd[col_diff];
    sl.L_title->set_caption(kClsIndices[cls_index].name);
    sl.L_date->set_caption(cls_date);
    const std::array<std::pair<ui::Label*, int>, 4> prices{
        {{sl.L_o.get(), col_o}, {sl.L_h.get(), col_h}, {sl.L_l.get(), col_l}, {sl.L_c.get(), col_c}}};
    for (auto [l, col] : prices) {
        l->set_caption(plain(nd[col]));
        l->set_fore_color(by_sign(nd[col], prev));
    }
    sl.L_diff->set_caption(plain(nd[col_diff]));
    sl.L_diff->set_fore_color(by_sign(nd[col_c], prev));
    sl.L_qty->set_caption(common::format_number(nd[col_qty], "###0.0"));
    sl.L_qty->set_fore_color(ui::colors::red);

    if (s >= 2)
        for (ui::Canvas* c : {sl.P_m.get(), sl.P_kd.get(), sl.P_macd.get()})
            c->filled_box(0, 0, 25, c->scale_height(), ui::colors::navy);
    cls_ready = false;
    Cb_cls[s]->set_list_index(cls_index);
}

}  // namespace reports::broker
