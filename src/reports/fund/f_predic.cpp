#include "reports/fund/f_predic.h"

#include <algorithm>

#include "common/format.h"
#include "common/numbers.h"
#include "reports/fund/fund_queries.h"

namespace reports::fund {

namespace {

constexpr const char* kAmount = "###,###,###,##0";

const FrameLayout kLayout{
    .label1 = {240, 180, 1215, 255},
    .t_stk = {1440, 120, 975, 330},
    .c_find = {2400, 120, 375, 375},
    .c_start = {2880, 540, 1575, 375},
    .band = {240, 900, 4215, 375},
    .l_stk = {360, 930, 3135, 315},
    .l_stk_centred = false,
};

struct Line {
    const char* caption;
    const char* pattern;
};
// Rows 1..11: fld_2 .. fld_12.
const Line kLines[] = {{"營業收入", kAmount},          {"營業毛利", kAmount},       {"營業損益", kAmount},
                       {"營業外收入", kAmount},        {"營業外支出", kAmount},     {"稅前損益", kAmount},
                       {"預計每股稅後盈餘", "##0.00"}, {"第一季稅前純益", kAmount}, {"第二季稅前純益", kAmount},
                       {"第三季稅前純益", kAmount},    {"第四季稅前純益", kAmount}};

}  // namespace

F_predic::F_predic()
    : FundPage("F_predic", "財務預測", 4665, 6105, kLayout),
      Label3{*this, "Label3", "年度", {240, 600, 495, 255}},
      T_year{*this, "T_year", {720, 540, 495, 330}},
      Label4{*this, "Label4", "版本", {1440, 600, 495, 255}},
      Cb_ver{*this, "Cb_ver", {1920, 540, 735, 330}, ui::ComboStyle::dropdown_list},
      Label2{*this, "Label2", "單位:千元", {3600, 1020, 855, 255}} {
    Label2.set_transparent(true);
    Label2.set_fore_color(ui::colors::white);
    T_year.on_key_press = [this](int& key_ascii) {
        if (key_ascii == 13) C_start_Click();
    };

    Sh.resize(12);
    Lb.resize(12);
    // The design gives each label's top; its box starts 120 above it.
    auto cell = [this](std::size_t r, double left, double top, double width, const std::string& text, CellKind kind) {
        const std::string n = std::to_string(r);
        add_cell(Sh[r], "Sh" + n, Lb[r], "Lb" + n, {left, top - 120, width, 375}, text, kind,
                 ui::colors::window_background);
    };
    cell(0, 240, 1380, 2295, "年度", CellKind::caption);
    cell(0, 2520, 1380, 1935, "-", CellKind::key);
    cell(0, 240, 1740, 2295, "版本", CellKind::caption);
    cell(0, 2520, 1740, 1935, "-", CellKind::key);
    for (std::size_t r = 1; r <= 11; ++r) {
        const double top = 2100 + 360.0 * static_cast<double>(r - 1);
        cell(r, 240, top, 2295, kLines[r - 1].caption, CellKind::caption);
        cell(r, 2520, top, 1815, "-", CellKind::figure);
    }
}

bool F_predic::query(db::Connection& c) {
    const auto f = query_forecast(c, T_stk.text(), T_year.text());
    if (!f || f->versions.empty()) return false;
    // The highest version, unless one was picked in the list and the query
    // found the same company and year again.
    std::size_t shown = f->versions.size() - 1;
    if (Cb_ver.list_index() >= 0 && f->code == shown_code_ && f->year == shown_year_) {
        const auto it = std::find(f->versions.begin(), f->versions.end(), common::val(Cb_ver.text()));
        if (it != f->versions.end()) shown = static_cast<std::size_t>(it - f->versions.begin());
    }
    shown_code_ = f->code;
    shown_year_ = f->year;

    L_stk.set_caption(f->code + " " + f->name);
    Lb[0][1]->set_caption(f->year + "年度");
    T_year.set_text(f->year);
    Cb_ver.clear();
    for (double v : f->versions) Cb_ver.add_item(common::number_text(v));
    Cb_ver.set_list_index(static_cast<int>(shown));
    Lb[0][3]->set_caption(common::number_text(f->versions[shown]));
    for (std::size_t r = 1; r <= 11; ++r)
        Lb[r][1]->set_caption(figure_text(f->figures[shown][r + 1], kLines[r - 1].pattern));
    return true;
}

}  // namespace reports::fund
